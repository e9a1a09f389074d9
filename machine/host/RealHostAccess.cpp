#include "machine/host/RealHostAccess.h"

#include <dlfcn.h>

#include <memory>
#include <string>
#include <utility>

#include "machine/SystemDrive.h"
#include "machine/host/DesktopManagers.h"

namespace machine::host {

namespace {

// The desktop's managers, from their module, loaded when first asked for.
class LoadedDesktopManagers final : public WifiManagers {
public:
    explicit LoadedDesktopManagers(std::string module) : m_module(std::move(module)) {}

    std::unique_ptr<WifiManager> open(WifiManagerKind kind, const WifiManagerPlace& place, bool forced, Clock& clock,
                                      MessageSink& log) override
    {
        WifiManagers* managers = loaded(log);
        return managers != nullptr ? managers->open(kind, place, forced, clock, log) : nullptr;
    }

private:
    // Null, said once, when the module cannot be loaded: the program then goes on with
    // wpa_supplicant's control socket.
    WifiManagers* loaded(MessageSink& log)
    {
        if (m_tried)
            return m_managers.get();
        m_tried = true;
        // By its path beside the program, where programs and libraries are installed and built
        // together: a name would have dlopen search the caller's run path, and a sanitizer's
        // dlopen is called from its own library. Never unloaded: the managers' code is the
        // module's.
        void* module = dlopen((ProgramFolder() / m_module).c_str(), RTLD_NOW | RTLD_LOCAL);
        const auto entry = module != nullptr
                               ? reinterpret_cast<DesktopManagersEntry>(dlsym(module, kDesktopManagersEntry))
                               : nullptr;
        if (entry == nullptr) {
            const char* reason = dlerror();
            log.say(std::string("zephra: NetworkManager and iwd cannot be reached: ") +
                    (reason != nullptr ? reason : m_module));
            return nullptr;
        }
        m_managers.reset(entry());
        return m_managers.get();
    }

    std::string m_module;
    bool m_tried = false;
    std::unique_ptr<WifiManagers> m_managers;
};

}  // namespace

std::unique_ptr<WifiManagers> desktop_managers(const std::string& module)
{
    return std::make_unique<LoadedDesktopManagers>(module);
}

HostAccess real_host_access()
{
    return {HostFiles("/"), make_nl80211_kernel(), make_wpa_connector(), make_interface_queries(),
            desktop_managers(kDesktopManagersModule)};
}

}  // namespace machine::host
