#pragma once
// The wireless adapter's miniport on this computer: answers the driver's identifiers from
// the kernel (nl80211, sysfs, ethtool) and wpa_supplicant, and applies the sets to them.
// The link and the signal come from the kernel alone, so that a tray tick wakes no process.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "machine/Adapter.h"
#include "common/MessageSink.h"
#include "machine/adapter/StationSettings.h"
#include "machine/host/HostFiles.h"
#include "machine/host/InterfaceQueries.h"
#include "machine/host/OwnNetwork.h"
#include "machine/host/WirelessKernel.h"
#include "machine/host/WpaLink.h"

namespace machine::host {

class HostAdapter final : public Adapter {
public:
    // `kernel` may be null (no nl80211): the adapter then reports no link. `network_tag` marks
    // the networks in wpa_supplicant that are the user's through this program.
    HostAdapter(std::string interface, WirelessKernel* kernel, WpaLink& wpa, InterfaceQueries& queries,
                const HostFiles& files, std::string network_tag, MessageSink& log);

    bool query(std::uint32_t oid, std::span<std::uint8_t> data) override;
    bool set(std::uint32_t oid, std::span<const std::uint8_t> data) override;
    // The driver key's parameters become the settings; the stack is changed by apply_settings().
    void restart(const std::map<std::string, std::string>& parameters) override;

    // The class installer restarted the device: power saving, rates and the stored network
    // and keys go to the stack, as a miniport takes its key when it starts.
    void apply_settings();
    // The kernel announced a change of the interfaces: the interface may have been made again,
    // under a new index and with new files.
    void follow_interface(std::uint32_t ifindex);
    // Takes the connect under way a slice further: the network name is accepted at once and
    // the association follows, as a join does.
    void advance_connect();
    bool connecting() const { return m_connect != nullptr; }
    const StationSettings& settings() const { return m_settings; }

private:
    bool answer(std::uint32_t oid, std::span<std::uint8_t> data);
    std::optional<ScannedBss> current_bss();
    std::uint32_t wep_status();
    std::uint32_t authentication_mode();
    std::uint32_t power_mode();
    bool write_version(std::uint32_t oid, std::span<std::uint8_t> data);
    bool apply_power_mode();
    bool apply_rates();
    void connect();
    // Says `what` on the log the first time only.
    void tell_once(const std::string& what);

    std::string m_interface;
    std::uint32_t m_ifindex = 0;
    // The interface's carrier, which the kernel raises on association (or joining a cell) and
    // drops when the link is lost: the link state costs one read, not an nl80211 request.
    KeptFile m_carrier;
    WirelessKernel* m_kernel;
    WpaLink& m_wpa;
    InterfaceQueries& m_queries;
    const HostFiles& m_files;
    MessageSink& m_log;
    StationSettings m_settings;
    bool m_rates_restricted = false;  // a mask of ours is in force
    std::map<std::string, bool> m_told;
    std::string m_network_tag;
    std::unique_ptr<OwnNetworkConnect> m_connect;  // the connect under way
};

}  // namespace machine::host
