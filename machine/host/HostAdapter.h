#pragma once
// The wireless adapter's miniport on this computer: answers the driver's identifiers from
// the kernel (nl80211, sysfs, ethtool) and the Wi-Fi manager that owns the interface, and
// applies the sets to them. The link and the signal come from the kernel alone, so that a
// tray tick wakes no process.

#include <cstdint>
#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "machine/Adapter.h"
#include "common/MessageSink.h"
#include "machine/adapter/StationSettings.h"
#include "machine/host/HostFiles.h"
#include "machine/host/InterfaceQueries.h"
#include "machine/host/WirelessKernel.h"
#include "machine/host/WifiManager.h"

namespace machine::host {

class HostAdapter final : public Adapter {
public:
    // `kernel` may be null (no nl80211): the adapter then reports no link. A join under way
    // waits at most `join_slice` for the manager at each look.
    HostAdapter(std::string interface, WirelessKernel* kernel, WifiManager& manager, InterfaceQueries& queries,
                const HostFiles& files, std::chrono::milliseconds join_slice, MessageSink& log);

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
    // A new look at the computer: the manager's answers are asked again, and a join under way
    // goes a slice further (the network name is accepted at once and the association follows).
    void look();
    const StationSettings& settings() const { return m_settings; }

private:
    bool answer(std::uint32_t oid, std::span<std::uint8_t> data);
    std::optional<ScannedBss> current_bss();
    // The current connection's security, asked of the manager once a look.
    LinkSecurity security();
    std::uint32_t power_mode();
    bool write_version(std::uint32_t oid, std::span<std::uint8_t> data);
    bool apply_power_mode();
    bool apply_rates();
    // Joins the settings' network: accepted at once, the first slice of it taken now.
    void join();
    // Says `what` on the log the first time only.
    void tell_once(const std::string& what);

    std::string m_interface;
    std::uint32_t m_ifindex = 0;
    // The interface's carrier, which the kernel raises on association (or joining a cell) and
    // drops when the link is lost: the link state costs one read, not an nl80211 request.
    KeptFile m_carrier;
    WirelessKernel* m_kernel;
    WifiManager& m_manager;
    InterfaceQueries& m_queries;
    const HostFiles& m_files;
    MessageSink& m_log;
    StationSettings m_settings;
    bool m_rates_restricted = false;  // a mask of ours is in force
    std::map<std::string, bool> m_told;
    std::chrono::milliseconds m_join_slice;
    std::optional<LinkSecurity> m_security;  // this look's
};

}  // namespace machine::host
