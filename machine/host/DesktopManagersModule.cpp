// The module's export: the desktop's managers on the system bus.
#include "machine/host/DesktopManagers.h"
#include "machine/host/IwdWifi.h"
#include "machine/host/NetworkManagerWifi.h"

namespace machine::host {
namespace {

// Gives out Wi-Fi manager clients by kind, only for the kinds that this module can open on the
// system bus.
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
        // wpa_supplicant and Automatic fall out of the switch to the nullptr return, as does any
        // value not listed.
        case WifiManagerKind::WpaSupplicant:
        case WifiManagerKind::Automatic:
            break;
        }
        return nullptr;
    }
};

}  // namespace
}  // namespace machine::host

// An unmangled, exported entry point; the object is made with new and nothing here keeps it, so
// whoever calls this owns it.
extern "C" __attribute__((visibility("default"))) machine::host::WifiManagers* zephra_desktop_managers()
{
    return new machine::host::SystemBusManagers;
}
