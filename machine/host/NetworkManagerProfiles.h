#pragma once
// NetworkManager's profiles as the program reads and writes them: which profile of the user's
// joins a network, which one is the program's own, the security a profile joins with, and the
// program's own profile made from the page's settings. Profile objects only: no daemon.

#include <NetworkManager.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/adapter/StationSettings.h"
#include "machine/host/WifiManager.h"

namespace machine::host {

// The key of the program's mark in a profile's user setting; its value is the owner's user id.
inline constexpr char kOwnerKey[] = "zephra.owner";

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Whose the profiles are looked at for, and the interface they join on.
struct ProfileUser {
    unsigned id = 0;
    std::string name;
    std::string interface;
};

// The user id the program's mark names; nothing for a profile without a mark that reads as one.
std::optional<unsigned> profile_owner(NMConnection* profile);
// The network name of a Wi-Fi profile, as bytes; empty for any other profile.
std::string profile_ssid(NMConnection* profile);

// A network name as text (its bytes as UTF-8 where they are, else escaped).
std::string readable_ssid(std::string_view ssid);

// The user's own profile that joins `ssid` on the interface: a Wi-Fi profile for a station
// (infrastructure or ad hoc) on that network, for any interface or this one, that the user may
// use (no permissions, or permissions naming the user), without the program's mark. The one
// used last when several do; null when none does.
NMConnection* known_profile(std::span<NMConnection* const> profiles, std::string_view ssid, const ProfileUser& user);
// The profiles that carry this user's mark, in the order given.
std::vector<NMConnection*> own_profiles(std::span<NMConnection* const> profiles, const ProfileUser& user);

// The security a profile joins with, in the adapter's values; nothing for a key management the
// adapter has no value for.
std::optional<LinkSecurity> profile_security(NMConnection* profile);
// The security of the active profile: the settings' own for the program's profile (which holds
// one authentication where the settings may say "automatic"), else the profile's.
std::optional<LinkSecurity> active_security(NMConnection* profile, const StationSettings& settings,
                                            const ProfileUser& user);

struct OwnProfile {
    GObjectPtr<NMConnection> profile;  // null when NetworkManager would refuse it
    std::string problem;               // why, in NetworkManager's words
};
// The program's profile for the settings' network: marked as the user's, usable only by the
// user, bound to the interface, never joined by NetworkManager on its own, with the settings'
// power saving. `earlier` (the program's profile being updated, or null) gives its identity.
OwnProfile build_own_profile(const StationSettings& settings, const ProfileUser& user, NMConnection* earlier);

// Whether NetworkManager manages a device in this state (NMDeviceState's value, as the bus
// gives it): it must manage it and have it available (a radio switched off or a missing
// wpa_supplicant makes it unavailable); a state it does not name counts as not.
bool device_is_managed(std::uint32_t state, bool managed);

}  // namespace machine::host
