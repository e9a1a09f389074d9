#pragma once
// wpa_supplicant on its own as the interface's manager: its control socket, opened by the
// user (group netdev). Its requests wait at most the link's deadline; a join writes the
// program's own network into it (OwnNetworkConnect).

#include <memory>
#include <string>

#include "machine/host/OwnNetwork.h"
#include "machine/host/WifiManager.h"
#include "machine/host/WpaLink.h"

namespace machine::host {

class WpaSupplicantManager final : public WifiManager {
public:
    // `tag` marks the user's own networks in the daemon (own_network_tag).
    WpaSupplicantManager(std::unique_ptr<WpaConnector> connector, WpaPlace place, std::chrono::milliseconds deadline,
                         Clock& clock, MessageSink& log, std::string tag);

    WifiManagerKind kind() const override { return WifiManagerKind::WpaSupplicant; }
    // While the socket can be opened, whether or not the daemon answers: a daemon that is not
    // answering usually keeps its association, and the kernel still tells the link truly.
    bool refresh() override { return m_link.refresh(); }
    std::optional<LinkSecurity> security(const StationSettings& settings) override;
    bool request_scan() override;
    bool set_power_save(bool on, const StationSettings& settings) override;
    void join(const StationSettings& settings) override;
    void advance_join(std::chrono::milliseconds slice) override;
    bool joining() const override { return m_join != nullptr; }

    const std::string& socket_path() const { return m_link.socket_path(); }

private:
    WpaLink m_link;
    std::string m_tag;
    std::unique_ptr<OwnNetworkConnect> m_join;  // the join under way
};

}  // namespace machine::host
