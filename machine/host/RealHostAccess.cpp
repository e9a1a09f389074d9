#include "machine/host/RealHostAccess.h"

#include "machine/host/IwdWifi.h"
#include "machine/host/NetworkManagerWifi.h"

namespace machine::host {

namespace {

// The desktop's managers on the system bus.
class SystemBusManagers final : public WifiManagers {
public:
    std::unique_ptr<WifiManager> open(WifiManagerKind kind, const WifiManagerPlace& place, bool forced, Clock& clock,
                                      MessageSink& log) override
    {
        switch (kind) {
        case WifiManagerKind::NetworkManager:
            return open_networkmanager(place, forced, clock, log);
        case WifiManagerKind::Iwd:
            return open_iwd(place, forced, clock, log);
        case WifiManagerKind::WpaSupplicant:
        case WifiManagerKind::Automatic:
            break;
        }
        return nullptr;
    }
};

}  // namespace

HostAccess real_host_access()
{
    return {HostFiles("/"), make_nl80211_kernel(), make_wpa_connector(), make_interface_queries(),
            std::make_unique<SystemBusManagers>()};
}

}  // namespace machine::host
