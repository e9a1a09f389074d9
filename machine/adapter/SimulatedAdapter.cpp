/*
 * Runs a simulated station lazily; nothing happens between calls. Each public call takes the mutex
 * and catches the station up to the clock, stepping through world events and scan ends in time
 * order. Only then does it answer, apply a set or restart. m_updated_ms records how far the world,
 * association, counters and scan have been carried. hold tells another reader how long an answer
 * stays valid and how its moving part follows the clock.
 */
#include "machine/adapter/SimulatedAdapter.h"

#include <algorithm>

#include "machine/adapter/BssidListWriter.h"
#include "machine/adapter/ByteFields.h"
#include "machine/adapter/DriverParameters.h"
#include "machine/adapter/Identifiers.h"
#include "machine/adapter/StationSets.h"

namespace machine {

namespace {

constexpr std::size_t kSsidRecordSize = 36;
constexpr std::size_t kVersionRecordSize = 12;
constexpr std::size_t kDesiredRatesSize = 8;

bool fits(std::span<const std::uint8_t> data, std::size_t needed) { return data.size() >= needed; }

void write_version(std::span<std::uint8_t> data, const VersionFields& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        put_u16(data, 2 * i, fields[i]);
}

}  // namespace

// Several members read m_scenario after it is moved in. This works only because m_scenario is
// declared before them; reordering the fields would make them read a moved-from scenario.
SimulatedAdapter::SimulatedAdapter(WirelessScenario scenario, Clock& clock)
    : m_clock(clock),
      m_scenario(std::move(scenario)),
      m_settings(m_scenario.station),
      m_world(m_scenario),
      m_counters(m_scenario.traffic, m_scenario.seed),
      m_updated_ms(clock.now_ms())
{
    // Events already due at the clock's start are applied first, so the first join and the first
    // scan see the world as it stands then.
    m_world.apply_events_until(m_updated_ms);
    m_association.join(m_settings, m_world, m_updated_ms);
    start_scan();
}

// The scan end counts from m_updated_ms, which every caller has just brought to the present. With
// scan_time_ms 2000, a scan asked for at 5000 ends at 7000.
void SimulatedAdapter::start_scan()
{
    // A request while a scan runs joins that scan.
    if (!m_scan_done_ms)
        m_scan_done_ms = m_updated_ms + m_scenario.scan_time_ms;
}

void SimulatedAdapter::advance_to(std::uint64_t t)
{
    // Counters grow over [m_updated_ms, t) only if the station is joined at its start.
    // bring_up_to_date stops at every event, so the link cannot change inside the interval.
    if (joined())
        m_counters.accumulate(m_updated_ms, t);
    m_updated_ms = t;
    m_world.apply_events_until(t);
    if (m_scan_done_ms && *m_scan_done_ms <= t) {
        // The scan result is replaced only when the scan completes, and it samples the world at
        // the end time.
        m_scan_result = m_world.scan(t);
        m_scan_done_ms.reset();
    }
    m_association.follow(m_settings, m_world, t);
}

void SimulatedAdapter::bring_up_to_date()
{
    const std::uint64_t now = std::max(m_clock.now_ms(), m_updated_ms);
    // Step through every event and scan end on the way, so that traffic stops when the link
    // dropped and a scan sees the world as it was when it finished.
    for (;;) {
        std::optional<std::uint64_t> next = m_world.next_event_ms();
        // A scan ending before the next event is taken first. When both fall at the same time, the
        // event is applied first, and the scan in that same step sees it.
        if (m_scan_done_ms && (!next || *m_scan_done_ms < *next))
            next = m_scan_done_ms;
        if (!next || *next > now)
            break;
        advance_to(std::max(*next, m_updated_ms));
    }
    advance_to(now);
}

bool SimulatedAdapter::query(std::uint32_t oid, std::span<std::uint8_t> data)
{
    std::lock_guard lock(m_mutex);
    bring_up_to_date();
    return answer(oid, data);
}

bool SimulatedAdapter::set(std::uint32_t oid, std::span<const std::uint8_t> data)
{
    std::lock_guard lock(m_mutex);
    bring_up_to_date();
    return apply(oid, data);
}

std::optional<AnswerHold> SimulatedAdapter::hold(std::uint32_t oid)
{
    std::lock_guard lock(m_mutex);
    AnswerHold hold;
    // The station's state moves by itself only at the world's events and a scan's end; between
    // them only the signal's noise and the traffic counters move, and both are functions of time.
    std::optional<std::uint64_t> next = m_world.next_event_ms();
    // until_ms is the earlier of the next event and the scan's end. With neither pending, it stays
    // kForever.
    if (m_scan_done_ms && (!next || *m_scan_done_ms < *next))
        next = m_scan_done_ms;
    if (next)
        hold.until_ms = *next;
    // Only RSSI and traffic move, and only while joined. When not joined, RSSI is the constant
    // no-signal value and the counters stand still, so Motion::None is enough.
    if (joined() && oid == oid::kRssi) {
        hold.motion = AnswerHold::Motion::Signal;
        hold.signal = m_world.signal_motion(*joined());
    } else if (joined() && oid == oid::kTrafficCounters) {
        hold.motion = AnswerHold::Motion::Traffic;
        // hold does not catch up first. It hands over the counters as of m_updated_ms together
        // with that time, and the reader counts forward from there just as accumulate would.
        hold.from_ms = m_updated_ms;
        hold.traffic = m_counters.state();
    }
    return hold;
}

bool SimulatedAdapter::answer(std::uint32_t oid, std::span<std::uint8_t> data)
{
    const auto needs = [&](std::size_t size) { return fits(data, size); };
    switch (oid) {
    case oid::kPermanentAddress:
    case oid::kCurrentAddress:
        if (!needs(6))
            return false;
        put_bytes(data, 0, m_scenario.station_address);
        return true;
    case oid::kBssid:
        if (!needs(6))
            return false;
        if (joined())
            put_bytes(data, 0, m_world.network(*joined()).bssid);
        return true;
    case oid::kSsid:
        if (!needs(kSsidRecordSize))
            return false;
        if (joined()) {
            const std::string& ssid = m_world.network(*joined()).ssid;
            put_u32(data, 0, static_cast<std::uint32_t>(ssid.size()));
            put_text(data, 4, ssid);
        }
        return true;
    case oid::kInfrastructureMode:
        if (!needs(4))
            return false;
        put_u32(data, 0, static_cast<std::uint32_t>(m_settings.mode));
        return true;
    case oid::kWepStatus:
        if (!needs(4))
            return false;
        put_u32(data, 0, m_settings.wep_enabled ? oid::kWepEnabled : oid::kWepDisabled);
        return true;
    case oid::kAuthenticationMode:
        if (!needs(4))
            return false;
        put_u32(data, 0, m_settings.authentication);
        return true;
    case oid::kPowerMode:
        if (!needs(4))
            return false;
        put_u32(data, 0, m_settings.power_mode);
        return true;
    case oid::kRssi:
        if (!needs(4))
            return false;
        // Gives kNoSignalDbm when not joined. Otherwise the signal is sampled at m_updated_ms,
        // which the query has just brought to now.
        put_u32(data, 0, static_cast<std::uint32_t>(joined() ? m_world.signal_dbm(*joined(), m_updated_ms) : kNoSignalDbm));
        return true;
    case oid::kDesiredRates:
        if (!needs(kDesiredRatesSize))
            return false;
        data[0] = m_settings.rate_mask;
        return true;
    case oid::kBssidList:
        // The list comes from the last completed scan and is empty until the first scan ends. A
        // buffer too small for every entry gets fewer entries; the query fails only below 4 bytes.
        return BssidListWriter::write(data, m_scan_result);
    case oid::kChannel:
        if (!needs(4))
            return false;
        data[0] = static_cast<std::uint8_t>(joined() ? m_world.network(*joined()).channel : 0);
        return true;
    case oid::kLinkState:
        if (!needs(4))
            return false;
        data[0] = joined() ? 1 : 0;
        return true;
    case oid::kFirmwareVersion:
    case oid::kDriverVersion:
    case oid::kEepromVersion:
        if (!needs(kVersionRecordSize))
            return false;
        write_version(data, oid == oid::kFirmwareVersion ? m_scenario.firmware_version
                            : oid == oid::kDriverVersion ? m_scenario.driver_version
                                                         : m_scenario.eeprom_version);
        return true;
    case oid::kTrafficCounters:
        if (!needs(TrafficCounters::kRecordSize))
            return false;
        m_counters.write(data);
        return true;
    default:
        return false;
    }
}

bool SimulatedAdapter::apply(std::uint32_t oid, std::span<const std::uint8_t> data)
{
    // Settings are decoded by set_station_setting. Here only what is not a setting is handled, and
    // a scan request is the only such set accepted.
    switch (set_station_setting(m_settings, oid, data)) {
    case SetOutcome::Refused:
        return false;
    case SetOutcome::Changed:
        // A new network name is joined at once; the other settings wait for it.
        if (oid == oid::kSsid)
            m_association.join(m_settings, m_world, m_updated_ms);
        return true;
    case SetOutcome::NotASetting:
        break;
    }
    if (oid != oid::kBssidListScan)
        return false;
    start_scan();
    return true;
}

void SimulatedAdapter::restart(const std::map<std::string, std::string>& parameters)
{
    std::lock_guard lock(m_mutex);
    bring_up_to_date();
    // Empty parameters keep the current settings. Otherwise the settings are rebuilt from the
    // scenario's station with the parameters applied, replacing those set since.
    if (!parameters.empty())
        m_settings = apply_driver_parameters(m_scenario.station, parameters);
    // A restarted miniport has forgotten its link and its last scan, and looks again.
    m_association.join(m_settings, m_world, m_updated_ms);
    m_scan_result.clear();
    // Clearing the pending scan before start_scan makes a new scan start now, instead of joining
    // the one already running.
    m_scan_done_ms.reset();
    start_scan();
}

bool SimulatedAdapter::link_up()
{
    std::lock_guard lock(m_mutex);
    bring_up_to_date();
    return joined().has_value();
}

std::string SimulatedAdapter::associated_ssid()
{
    std::lock_guard lock(m_mutex);
    bring_up_to_date();
    return joined() ? m_world.network(*joined()).ssid : std::string();
}

StationSettings SimulatedAdapter::settings()
{
    std::lock_guard lock(m_mutex);
    return m_settings;
}

}  // namespace machine
