// A NetworkManager profile's settings, as its D-Bus dictionary (a{sa{sv}}) in GVariant's
// serialized form: who may use it, whose mark it carries, the security it joins with, and the
// program's own profile made over it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/host/NetworkManagerProfiles.h"

using namespace machine::host;

namespace {

const ProfileUser kUser{1000, "alice", "wlan2"};

bool in(std::uint32_t value, std::initializer_list<std::uint32_t> values)
{
    for (std::uint32_t each : values)
        if (each == value)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    gpointer bytes = g_memdup2(data, size);
    GVariant* settings =
        g_variant_ref_sink(g_variant_new_from_data(G_VARIANT_TYPE("a{sa{sv}}"), bytes, size, FALSE, g_free, bytes));
    GObjectPtr<NMConnection> profile(nm_simple_connection_new());
    // Read as the client reads a profile it is sent: what fails to parse is left out.
    nm_connection_replace_settings(profile.get(), settings, nullptr);
    g_variant_unref(settings);

    NMConnection* one = profile.get();
    const std::string ssid = profile_ssid(one);
    NMConnection* known = known_profile({&one, 1}, ssid, kUser);
    if (known != nullptr && profile_owner(known).has_value())
        __builtin_trap();  // the program's own profile taken for the user's
    for (NMConnection* own : own_profiles({&one, 1}, kUser))
        if (profile_owner(own) != kUser.id)
            __builtin_trap();
    if (std::optional<LinkSecurity> security = profile_security(one))
        if (!in(security->encryption, {0, 1, 4, 6}) || !in(security->authentication, {0, 1, 3, 4}))
            __builtin_trap();

    machine::StationSettings page;
    page.ssid = ssid;
    page.wep_enabled = size % 2 == 1;
    page.keys[0] = machine::WepKey(data, data + std::min<std::size_t>(size, 13));
    OwnProfile made = build_own_profile(page, kUser, one);
    if (made.profile != nullptr && profile_owner(made.profile.get()) != kUser.id)
        __builtin_trap();
    return 0;
}
