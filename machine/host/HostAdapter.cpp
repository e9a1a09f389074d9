/*
 * Answers queries by filling the caller's span from kernel scan and station data, sysfs files,
 * driver information queries and the Wi-Fi manager. It returns false when the span is too small or
 * the oid is unknown. A set goes first through set_station_setting against the stored settings: a
 * changed network name joins at once, power mode and rates go to the kernel or the manager, and
 * the rest waits for apply_settings(). The connection's security is cached and is dropped by
 * look() and by every changed setting.
 */
#include "machine/host/HostAdapter.h"

#include <algorithm>
#include <array>
#include <utility>

#include "machine/adapter/BssidListWriter.h"
#include "machine/adapter/ByteFields.h"
#include "machine/adapter/DriverParameters.h"
#include "machine/adapter/Identifiers.h"
#include "machine/adapter/StationSets.h"
#include "machine/adapter/TrafficCounters.h"
#include "machine/host/HostText.h"
#include "machine/host/StatusText.h"
#include "machine/host/SysNet.h"

namespace machine::host {

namespace {

// A 4-byte length at offset 0, then the name from offset 4, with room for the 32 bytes an SSID may
// hold.
constexpr std::size_t kSsidRecordSize = 36;
// Three 16-bit fields go at offsets 0, 2 and 4; the rest of the record is left as the caller gave
// it.
constexpr std::size_t kVersionRecordSize = 12;
constexpr std::size_t kDesiredRatesSize = 8;
// Reported as the signal when there is no station or it has no signal value.
constexpr int kNoSignalDbm = -100;
// Compared with the kernel's interface type when no joined BSS decides the mode.
constexpr std::uint32_t kIftypeAdhoc = 1;

// The 802.11b rates of the mask's bits, in 500 kbit/s units: 1, 2, 5.5 and 11 Mbps.
constexpr std::array<std::uint8_t, 4> kMaskRates = {2, 4, 11, 22};

bool fits(std::span<const std::uint8_t> data, std::size_t needed) { return data.size() >= needed; }

}  // namespace

HostAdapter::HostAdapter(std::string interface, WirelessKernel* kernel, WifiManager& manager,
                         InterfaceQueries& queries, const HostFiles& files, std::chrono::milliseconds join_slice,
                         MessageSink& log)
    : m_interface(std::move(interface)), m_kernel(kernel), m_manager(manager), m_queries(queries), m_files(files),
      m_log(log), m_join_slice(join_slice)
{
}

void HostAdapter::tell_once(const std::string& what)
{
    // std::exchange stores true and returns the old flag; the map's default of false lets only the
    // first call for each text reach the log.
    if (!std::exchange(m_told[what], true))
        m_log.say("zephra: " + m_interface + ": " + what);
}

std::optional<ScannedBss> HostAdapter::current_bss()
{
    // Takes the first scan result marked associated or IBSS-joined; with no kernel, or no such
    // result, there is nothing.
    if (m_kernel == nullptr)
        return std::nullopt;
    for (ScannedBss& bss : m_kernel->scan_results(m_ifindex))
        if (bss.status == BssStatus::Associated || bss.status == BssStatus::IbssJoined)
            return std::move(bss);
    return std::nullopt;
}

LinkSecurity HostAdapter::security()
{
    // Built once until reset: the manager's answer wins, and the settings' WEP flag and
    // authentication stand in when it has none.
    if (!m_security) {
        const LinkSecurity settings{m_settings.wep_enabled ? oid::kWepEnabled : oid::kWepDisabled,
                                    m_settings.authentication};
        m_security = m_manager.security(m_settings).value_or(settings);
    }
    return *m_security;
}

std::uint32_t HostAdapter::power_mode()
{
    // The kernel's state overrides the stored mode: unknown gives the stored mode, off gives 0, on
    // gives the stored mode or 1 when that is 0 (stored 2 and on gives 2; stored 0 and on gives
    // 1).
    const auto on = m_kernel != nullptr ? m_kernel->power_save(m_ifindex) : std::nullopt;
    if (!on)
        return m_settings.power_mode;
    if (!*on)
        return 0;
    return m_settings.power_mode != 0 ? m_settings.power_mode : 1;
}

// The versions read as "a.bc" on the Version page, each where the driver's text parses.
bool HostAdapter::write_version(std::uint32_t oid, std::span<std::uint8_t> data)
{
    // A span under 12 bytes is refused; missing driver information still succeeds and leaves the
    // record untouched.
    if (!fits(data, kVersionRecordSize))
        return false;
    const auto info = m_queries.driver_info(m_interface);
    if (!info)
        return true;
    const std::string& text = oid == oid::kFirmwareVersion ? info->firmware
                              : oid == oid::kDriverVersion ? info->version
                                                           : info->expansion_rom;
    // Text that does not parse gives zeros; resize pads a short result with zeros and cuts a long
    // one to three numbers.
    auto numbers = version_numbers(text).value_or(std::vector<std::uint8_t>{});
    numbers.resize(3, 0);
    // The firmware's text starts with its second field.
    const std::array<std::uint8_t, 3> fields = oid == oid::kFirmwareVersion
                                                   ? std::array<std::uint8_t, 3>{numbers[2], numbers[0], numbers[1]}
                                                   : std::array<std::uint8_t, 3>{numbers[0], numbers[1], numbers[2]};
    // Firmware numbers parsed as {5, 6, 7} go out as 7, 5, 6; the other versions keep their order.
    for (std::size_t i = 0; i < fields.size(); ++i)
        put_u16(data, 2 * i, fields[i]);
    return true;
}

void HostAdapter::follow_interface(std::uint32_t ifindex)
{
    m_ifindex = ifindex;
    // The carrier file is reopened for the interface as it is now; KeptFile's move assignment
    // closes the old descriptor.
    m_carrier = sys_carrier(m_files, m_interface);
}

bool HostAdapter::query(std::uint32_t oid, std::span<std::uint8_t> data)
{
    return answer(oid, data);
}

bool HostAdapter::answer(std::uint32_t oid, std::span<std::uint8_t> data)
{
    const auto needs = [&](std::size_t size) { return fits(data, size); };
    switch (oid) {
    case oid::kPermanentAddress:
    case oid::kCurrentAddress: {
        if (!needs(6))
            return false;
        // Only the permanent-address oid asks the driver; the current address, and a missing or
        // all-zero permanent one, come from sysfs.
        auto address = oid == oid::kPermanentAddress ? m_queries.permanent_address(m_interface) : std::nullopt;
        // A driver that keeps no permanent address reports zeros: the current one stands in.
        if (!address || *address == MacAddress{})
            address = mac_text(m_files.read_line("/sys/class/net/" + m_interface + "/address").value_or(""));
        // An address that cannot be read still succeeds, leaving the span as it was given.
        if (address)
            put_bytes(data, 0, *address);
        return true;
    }
    case oid::kLinkState:
        if (!needs(4))
            return false;
        // The link is up only when nl80211 is there and the carrier file reads as on; only the
        // first byte is written.
        data[0] = m_kernel != nullptr && sys_flag_on(m_carrier) ? 1 : 0;
        return true;
    case oid::kRssi: {
        if (!needs(4))
            return false;
        const auto station = m_kernel != nullptr ? m_kernel->link_station(m_ifindex) : std::nullopt;
        // With no station or no signal, -100 dBm is written, stored as its two's-complement 32-bit
        // value.
        put_u32(data, 0, static_cast<std::uint32_t>(station && station->signal_dbm ? *station->signal_dbm : kNoSignalDbm));
        return true;
    }
    case oid::kBssid: {
        if (!needs(6))
            return false;
        // With no station this still succeeds and leaves the span untouched.
        if (const auto station = m_kernel != nullptr ? m_kernel->link_station(m_ifindex) : std::nullopt)
            put_bytes(data, 0, station->bssid);
        return true;
    }
    case oid::kSsid:
        if (!needs(kSsidRecordSize))
            return false;
        // When nothing is joined the record stays as the caller gave it.
        if (const auto bss = current_bss()) {
            put_u32(data, 0, static_cast<std::uint32_t>(bss->ssid.size()));
            put_text(data, 4, bss->ssid);
        }
        return true;
    case oid::kChannel:
        if (!needs(4))
            return false;
        // Only the low byte carries the channel.
        if (const auto bss = current_bss())
            data[0] = static_cast<std::uint8_t>(channel_of_frequency(bss->frequency_mhz));
        return true;
    case oid::kInfrastructureMode: {
        if (!needs(4))
            return false;
        bool adhoc = false;
        // A joined BSS decides by its IBSS status or flag; otherwise the kernel's interface type
        // decides; with neither the mode is infrastructure.
        if (const auto bss = current_bss())
            adhoc = bss->status == BssStatus::IbssJoined || bss->ibss;
        else if (const auto info = m_kernel != nullptr ? m_kernel->interface_info(m_ifindex) : std::nullopt)
            adhoc = info->iftype == kIftypeAdhoc;
        put_u32(data, 0, static_cast<std::uint32_t>(adhoc ? InfrastructureMode::AdHoc : InfrastructureMode::Infrastructure));
        return true;
    }
    case oid::kWepStatus:
        if (!needs(4))
            return false;
        put_u32(data, 0, security().encryption);
        return true;
    case oid::kAuthenticationMode:
        if (!needs(4))
            return false;
        put_u32(data, 0, security().authentication);
        return true;
    case oid::kPowerMode:
        if (!needs(4))
            return false;
        put_u32(data, 0, power_mode());
        return true;
    case oid::kDesiredRates:
        if (!needs(kDesiredRatesSize))
            return false;
        // Only the first of the eight bytes carries the mask.
        data[0] = m_settings.rate_mask;
        return true;
    case oid::kBssidList: {
        std::vector<ScanRecord> records;
        // With no kernel the writer gets an empty list.
        for (const ScannedBss& bss : m_kernel != nullptr ? m_kernel->scan_results(m_ifindex) : std::vector<ScannedBss>{}) {
            ScanRecord record;
            record.bssid = bss.bssid;
            record.ssid = bss.ssid;
            record.privacy = bss.privacy;
            record.rssi_dbm = bss.signal_dbm;
            record.channel = channel_of_frequency(bss.frequency_mhz);
            record.frequency_khz = bss.frequency_mhz * 1000;
            record.mode = bss.ibss ? InfrastructureMode::AdHoc : InfrastructureMode::Infrastructure;
            records.push_back(std::move(record));
        }
        // Strongest signal first; stable_sort keeps the kernel's order among equal signals.
        std::stable_sort(records.begin(), records.end(),
                         [](const ScanRecord& a, const ScanRecord& b) { return a.rssi_dbm > b.rssi_dbm; });
        // The writer decides whether the span holds the list.
        return BssidListWriter::write(data, records);
    }
    case oid::kFirmwareVersion:
    case oid::kDriverVersion:
    case oid::kEepromVersion:
        return write_version(oid, data);
    case oid::kTrafficCounters: {
        if (!needs(TrafficCounters::kRecordSize))
            return false;
        // Each 64-bit count is cut to its low 32 bits: 2^32 + 5 bytes is reported as 5.
        const SysCounters counters = read_sys_counters(m_files, m_interface);
        const std::uint64_t values[] = {counters.tx_packets, counters.tx_bytes, counters.tx_errors,
                                        counters.rx_packets, counters.rx_bytes, counters.rx_errors};
        // The design's counters are 32 bits wide and wrap.
        for (std::size_t i = 0; i < std::size(values); ++i)
            put_u32(data, 4 * i, static_cast<std::uint32_t>(values[i]));
        return true;
    }
    default:
        return false;
    }
}

bool HostAdapter::set(std::uint32_t oid, std::span<const std::uint8_t> data)
{
    // Refused rejects the set, Changed falls into the reactions below, and NotASetting leaves only
    // the scan request to handle.
    switch (set_station_setting(m_settings, oid, data)) {
    case SetOutcome::Refused:
        return false;
    case SetOutcome::Changed:
        // Any changed setting can change the security reported, so the cache is dropped.
        m_security.reset();
        // The network name connects with the settings made before it; power saving and rates go
        // to the stack at once; the rest waits for the next connect.
        if (oid == oid::kSsid) {
            join();
            return true;
        }
        if (oid == oid::kPowerMode)
            return apply_power_mode();
        if (oid == oid::kDesiredRates)
            return apply_rates();
        return true;
    case SetOutcome::NotASetting:
        break;
    }
    // Of the oids that are not settings, only the scan request is accepted, and the manager
    // carries it out.
    if (oid != oid::kBssidListScan)
        return false;
    return m_manager.request_scan();
}

bool HostAdapter::apply_power_mode()
{
    const bool on = m_settings.power_mode != 0;
    // The kernel is tried first, and a zero return means success.
    if (m_kernel != nullptr && m_kernel->set_power_save(m_ifindex, on) == 0)
        return true;
    // Changing power saving needs the network administrator's right; the manager may have it.
    if (m_manager.set_power_save(on, m_settings))
        return true;
    // Reported once, after both the kernel and the manager have refused.
    tell_once("power saving could not be changed (refused by the kernel and by " +
              std::string(wifi_manager_name(m_manager.kind())) + ")");
    return false;
}

bool HostAdapter::apply_rates()
{
    std::vector<std::uint8_t> rates;
    // All four rates: the driver's own choice, which keeps its faster rates too.
    if (m_settings.rate_mask == kAllRates && !m_rates_restricted)
        return true;
    // A partial mask becomes rates bit by bit: 0b0101 gives {2, 11}, which is 1 and 5.5 Mbps. A
    // full mask after a restriction sends an empty list to lift it.
    if (m_settings.rate_mask != kAllRates)
        for (std::size_t bit = 0; bit < kMaskRates.size(); ++bit)
            if (m_settings.rate_mask & (1u << bit))
                rates.push_back(kMaskRates[bit]);
    // With no kernel the rates count as refused.
    const int error = m_kernel != nullptr ? m_kernel->set_legacy_rates(m_ifindex, rates) : -1;
    if (error != 0) {
        tell_once("the driver refused the transmit rates; they stay as they were");
        return false;
    }
    // Sending an empty list lifts the restriction, so the flag follows whether any rates were
    // sent.
    m_rates_restricted = !rates.empty();
    return true;
}

void HostAdapter::restart(const std::map<std::string, std::string>& parameters)
{
    // Empty parameters leave the settings as they are.
    if (!parameters.empty())
        m_settings = apply_driver_parameters(m_settings, parameters);
}

void HostAdapter::apply_settings()
{
    // Power saving and rates go to the stack first; the join follows only when a network name is
    // stored.
    apply_power_mode();
    apply_rates();
    if (!m_settings.ssid.empty())
        join();
}

void HostAdapter::join()
{
    m_manager.join(m_settings);
    // The join is handed over first, then one slice of waiting for it is taken at once.
    m_manager.advance_join(m_join_slice);
}

void HostAdapter::look()
{
    // Drops the cached security so that the next query asks the manager again.
    m_security.reset();
    m_manager.advance_join(m_join_slice);
}

}  // namespace machine::host
