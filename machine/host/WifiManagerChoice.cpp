/*
 * Maps --wifi-manager words to manager kinds and names, and picks the manager for an interface.
 * NetworkManager and then iwd are tried on the system bus, unless wpa_supplicant is asked for.
 * When none of them opens, the interface falls back to wpa_supplicant's control socket. The choice
 * is told on the log in one line.
 */
#include "machine/host/WifiManagerChoice.h"

#include <array>
#include <utility>

#include "machine/LoginName.h"
#include "machine/host/OwnNetwork.h"
#include "machine/host/WpaSupplicantManager.h"

namespace machine::host {

namespace {

struct ManagerWord {
    WifiManagerKind kind;
    std::string_view word;  // as --wifi-manager takes it
    std::string_view name;  // as users know it
};
// One table serves both directions, word to kind and kind to name. Automatic has no entry, so its
// name is the generic text below.
constexpr std::array<ManagerWord, 3> kManagers = {{
    {WifiManagerKind::NetworkManager, "networkmanager", "NetworkManager"},
    {WifiManagerKind::Iwd, "iwd", "iwd"},
    {WifiManagerKind::WpaSupplicant, "wpa_supplicant", "wpa_supplicant"},
}};

}  // namespace

std::string_view wifi_manager_name(WifiManagerKind kind)
{
    for (const ManagerWord& manager : kManagers)
        if (manager.kind == kind)
            return manager.name;
    return "the Wi-Fi manager";
}

std::optional<WifiManagerKind> wifi_manager_named(std::string_view word)
{
    for (const ManagerWord& manager : kManagers)
        if (manager.word == word)
            return manager.kind;
    return std::nullopt;
}

std::unique_ptr<WifiManager> choose_wifi_manager(HostAccess& access, const HostChoice& choice, Clock& clock,
                                                 MessageSink& log)
{
    const std::string prefix = "zephra: " + choice.interface + ": ";
    // Any kind but Automatic is forced: only that kind is tried, and it is opened with forced set.
    const bool forced = choice.manager != WifiManagerKind::Automatic;
    // Without desktop managers, or with wpa_supplicant asked for, the bus is skipped entirely.
    if (access.managers && choice.manager != WifiManagerKind::WpaSupplicant) {
        const WifiManagerPlace place{choice.interface, choice.user,
                                     login_name(choice.user).value_or(""),
                                     choice.reply_deadline};
        // NetworkManager is asked first, so where both would manage the interface, it wins.
        for (const WifiManagerKind kind : {WifiManagerKind::NetworkManager, WifiManagerKind::Iwd}) {
            if (forced && kind != choice.manager)
                continue;
            if (auto manager = access.managers->open(kind, place, forced, clock, log)) {
                log.say(prefix + "managed by " + std::string(wifi_manager_name(kind)) +
                        (forced ? " (as --wifi-manager asks)" : "") + "; joins and scans go through it");
                return manager;
            }
        }
    }
    // For example, a control folder of /run/wpa_supplicant and an interface of wlan0 give the
    // socket /run/wpa_supplicant/wlan0.
    const std::string socket = choice.control_folder + "/" + choice.interface;
    log.say(prefix + "managed through wpa_supplicant's control socket " + socket +
            (forced ? " (as --wifi-manager asks)" : " (neither NetworkManager nor iwd manages it)"));
    return std::make_unique<WpaSupplicantManager>(std::move(access.wpa), WpaPlace{socket, choice.client_folder},
                                                  choice.reply_deadline, clock, log, own_network_tag(choice.user));
}

}  // namespace machine::host
