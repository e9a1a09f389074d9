/*
 * Checks the functions that pick, read and build NetworkManager connection profiles for the
 * program, with every profile made in memory through libnm so no NetworkManager runs. Make turns a
 * Fields row into a profile holding only what the row sets; Profiles keeps the built profiles
 * alive and hands them on as a plain pointer list. The program's mark is a user setting under
 * kOwnerKey holding the user's id as decimal text, and the tests check that the user's own
 * profiles (unmarked) and the program's (marked for this id) are told apart. Security results are
 * compared in the adapter's encryption and authentication values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "machine/adapter/Identifiers.h"
#include "machine/host/NetworkManagerProfiles.h"

namespace {

using machine::InfrastructureMode;
using machine::StationSettings;
using namespace machine::host;

// Id 1000, a user name and wlan2; an owner mark counts only when its text is exactly "1000".
const ProfileUser kUser{1000, "alice", "wlan2"};

StationSettings Settings(const std::string& ssid, InfrastructureMode mode = InfrastructureMode::Infrastructure)
{
    StationSettings settings;
    settings.ssid = ssid;
    settings.mode = mode;
    return settings;
}

// Rows use 0, 1 and 2 for authentication; 2 is the automatic choice (see the test of
// active_security).
StationSettings WepSettings(const std::string& ssid, std::uint32_t authentication, int transmit_key)
{
    StationSettings settings = Settings(ssid);
    settings.wep_enabled = true;
    settings.authentication = authentication;
    settings.transmit_key = transmit_key;
    return settings;
}

// A profile as NetworkManager would hold it; only what a row sets is in it.
struct Fields {
    std::string id{};
    std::string ssid{};
    std::string key_mgmt{};                  // empty: no security setting
    std::string auth_alg{};
    std::vector<std::string> pairwise{};
    std::vector<std::string> protocols{};
    std::vector<std::string> permitted{};    // user names; empty: everyone
    std::optional<std::string> owner{};      // the program's mark
    std::string interface{};
    std::string mode = "infrastructure";
    // The connection's timestamp, which decides among several usable profiles.
    guint64 last_used = 0;
    // Any type other than Wi-Fi gets no wireless setting at all.
    const char* type = NM_SETTING_WIRELESS_SETTING_NAME;
};

// The connection setting is always added, the wireless setting only for the Wi-Fi type, the
// security setting only when key_mgmt is set, and the user setting with the mark only when owner
// is set. Each setting added belongs to the connection afterwards; the GBytes is released once the
// wireless setting holds the SSID.
GObjectPtr<NMConnection> Make(const Fields& fields)
{
    GObjectPtr<NMConnection> profile(nm_simple_connection_new());
    NMSetting* connection = nm_setting_connection_new();
    g_object_set(connection, NM_SETTING_CONNECTION_ID, fields.id.c_str(), NM_SETTING_CONNECTION_TYPE, fields.type,
                 NM_SETTING_CONNECTION_TIMESTAMP, fields.last_used, nullptr);
    if (!fields.interface.empty())
        g_object_set(connection, NM_SETTING_CONNECTION_INTERFACE_NAME, fields.interface.c_str(), nullptr);
    for (const std::string& name : fields.permitted)
        nm_setting_connection_add_permission(NM_SETTING_CONNECTION(connection), "user", name.c_str(), nullptr);
    nm_connection_add_setting(profile.get(), connection);
    if (std::string(fields.type) == NM_SETTING_WIRELESS_SETTING_NAME) {
        NMSetting* wireless = nm_setting_wireless_new();
        GBytes* ssid = g_bytes_new(fields.ssid.data(), fields.ssid.size());
        g_object_set(wireless, NM_SETTING_WIRELESS_SSID, ssid, NM_SETTING_WIRELESS_MODE, fields.mode.c_str(), nullptr);
        g_bytes_unref(ssid);
        nm_connection_add_setting(profile.get(), wireless);
    }
    if (!fields.key_mgmt.empty()) {
        NMSetting* security = nm_setting_wireless_security_new();
        g_object_set(security, NM_SETTING_WIRELESS_SECURITY_KEY_MGMT, fields.key_mgmt.c_str(), nullptr);
        if (!fields.auth_alg.empty())
            g_object_set(security, NM_SETTING_WIRELESS_SECURITY_AUTH_ALG, fields.auth_alg.c_str(), nullptr);
        for (const std::string& cipher : fields.pairwise)
            nm_setting_wireless_security_add_pairwise(NM_SETTING_WIRELESS_SECURITY(security), cipher.c_str());
        for (const std::string& protocol : fields.protocols)
            nm_setting_wireless_security_add_proto(NM_SETTING_WIRELESS_SECURITY(security), protocol.c_str());
        nm_connection_add_setting(profile.get(), security);
    }
    if (fields.owner) {
        NMSetting* user = nm_setting_user_new();
        // A mark that could not be set fails the test instead of leaving the row quietly unmarked.
        EXPECT_TRUE(nm_setting_user_set_data(NM_SETTING_USER(user), kOwnerKey, fields.owner->c_str(), nullptr));
        nm_connection_add_setting(profile.get(), user);
    }
    return profile;
}

// held owns the profiles and pointers borrows them in the same order, so pointers is valid only
// while the Profiles object lives.
struct Profiles {
    explicit Profiles(const std::vector<Fields>& rows)
    {
        for (const Fields& fields : rows)
            held.push_back(Make(fields));
        for (auto& profile : held)
            pointers.push_back(profile.get());
    }
    std::vector<GObjectPtr<NMConnection>> held;
    std::vector<NMConnection*> pointers;
};

// A null choice reads "(none)", so rows can state "no profile" as an id.
std::string IdOf(NMConnection* profile) { return profile != nullptr ? nm_connection_get_id(profile) : "(none)"; }

struct KnownRow {
    const char* name;
    std::vector<Fields> profiles;
    std::string chosen;  // the id, "(none)" for none
};

void PrintTo(const KnownRow& row, std::ostream* out) { *out << row.name; }

class KnownProfile : public testing::TestWithParam<KnownRow> {};

TEST_P(KnownProfile, IsTheUsersOwnProfileForTheNetworkOnTheInterface)
{
    Profiles profiles(GetParam().profiles);
    // The rows show that a profile counts when it is Wi-Fi, its SSID is exactly Castle, it carries
    // no owner mark, its permissions are empty or name the user, its interface is empty or wlan2
    // and its mode is not ap. Among those, the largest last_used wins: in the last row two
    // profiles used at 900 are ruled out, so the one used at 1 is chosen.
    EXPECT_EQ(IdOf(known_profile(profiles.pointers, "Castle", kUser)), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KnownProfile,
    testing::Values(
        KnownRow{"for everyone", {{.id = "a", .ssid = "Castle", .key_mgmt = "wpa-psk"}}, "a"},
        KnownRow{"for the user", {{.id = "a", .ssid = "Castle", .permitted = {"bob", "alice"}}}, "a"},
        KnownRow{"for another user", {{.id = "a", .ssid = "Castle", .permitted = {"bob"}}}, "(none)"},
        KnownRow{"another network", {{.id = "a", .ssid = "Castle2"}, {.id = "b", .ssid = "Castl"}}, "(none)"},
        KnownRow{"the program's", {{.id = "a", .ssid = "Castle", .owner = "1000"}}, "(none)"},
        KnownRow{"another user's program's", {{.id = "a", .ssid = "Castle", .owner = "1001"}}, "(none)"},
        KnownRow{"on this interface", {{.id = "a", .ssid = "Castle", .interface = "wlan2"}}, "a"},
        KnownRow{"on another interface", {{.id = "a", .ssid = "Castle", .interface = "wlan0"}}, "(none)"},
        KnownRow{"an access point", {{.id = "a", .ssid = "Castle", .mode = "ap"}}, "(none)"},
        KnownRow{"ad hoc", {{.id = "a", .ssid = "Castle", .mode = "adhoc"}}, "a"},
        KnownRow{"not Wi-Fi", {{.id = "a", .type = NM_SETTING_WIRED_SETTING_NAME}}, "(none)"},
        KnownRow{"the one used last",
                 {{.id = "old", .ssid = "Castle", .last_used = 100},
                  {.id = "new", .ssid = "Castle", .last_used = 300},
                  {.id = "mid", .ssid = "Castle", .last_used = 200}},
                 "new"},
        KnownRow{"the usable one among others",
                 {{.id = "bob's", .ssid = "Castle", .permitted = {"bob"}, .last_used = 900},
                  {.id = "own", .ssid = "Castle", .owner = "1000", .last_used = 900},
                  {.id = "alice's", .ssid = "Castle", .last_used = 1}},
                 "alice's"}));

TEST(OwnProfiles, AreThoseMarkedWithTheUsersIdAlone)
{
    Profiles profiles({{.id = "mine", .ssid = "x", .owner = "1000"},
                       {.id = "user's", .ssid = "x"},
                       {.id = "bob's", .ssid = "x", .owner = "1001"},
                       {.id = "prefix", .ssid = "x", .owner = "10000"},
                       {.id = "junk", .ssid = "x", .owner = "1000x"},
                       {.id = "empty", .ssid = "x", .owner = ""},
                       {.id = "negative", .ssid = "x", .owner = "-1000"},
                       {.id = "mine too", .ssid = "y", .owner = "1000"}});
    std::vector<std::string> ids;
    for (NMConnection* profile : own_profiles(profiles.pointers, kUser))
        ids.push_back(IdOf(profile));
    EXPECT_EQ(ids, (std::vector<std::string>{"mine", "mine too"}));
}

constexpr std::uint32_t kOn = machine::oid::kWepEnabled;
constexpr std::uint32_t kOff = machine::oid::kWepDisabled;

struct SecurityRow {
    Fields profile;
    // nullopt: a key management the adapter's values cannot express, as wpa-none in the last row.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> security;  // encryption, authentication
};

void PrintTo(const SecurityRow& row, std::ostream* out)
{
    *out << '"' << row.profile.key_mgmt << "\" " << row.profile.auth_alg;
}

class ProfileSecurity : public testing::TestWithParam<SecurityRow> {};

TEST_P(ProfileSecurity, IsInTheAdaptersValues)
{
    Profiles profiles({GetParam().profile});
    std::optional<LinkSecurity> security = profile_security(profiles.pointers[0]);
    ASSERT_EQ(security.has_value(), GetParam().security.has_value());
    if (security) {
        EXPECT_EQ(security->encryption, GetParam().security->first);
        EXPECT_EQ(security->authentication, GetParam().security->second);
    }
}

// The rows show: no security setting gives WEP disabled with 0; "none" and "ieee8021x" give WEP
// enabled, with 1 only for the shared algorithm; wpa-psk and sae give (6, 4), both wpa-eap forms
// (6, 3), owe (6, 0); a tkip-only pairwise list or a wpa-only protocol list lowers encryption to
// 4, while tkip with ccmp, or rsn, keeps 6.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProfileSecurity,
    testing::Values(SecurityRow{{.ssid = "x"}, std::pair{kOff, 0u}},
                    SecurityRow{{.ssid = "x", .key_mgmt = "none"}, std::pair{kOn, 0u}},
                    SecurityRow{{.ssid = "x", .key_mgmt = "none", .auth_alg = "open"}, std::pair{kOn, 0u}},
                    SecurityRow{{.ssid = "x", .key_mgmt = "none", .auth_alg = "shared"}, std::pair{kOn, 1u}},
                    SecurityRow{{.ssid = "x", .key_mgmt = "ieee8021x"}, std::pair{kOn, 0u}},
                    SecurityRow{{.ssid = "x", .key_mgmt = "wpa-psk"}, std::pair{6u, 4u}},
                    SecurityRow{{.ssid = "x", .key_mgmt = "wpa-psk", .pairwise = {"tkip"}}, std::pair{4u, 4u}},
                    SecurityRow{{.ssid = "x", .key_mgmt = "wpa-psk", .pairwise = {"tkip", "ccmp"}}, std::pair{6u, 4u}},
                    SecurityRow{{.ssid = "x", .key_mgmt = "wpa-psk", .protocols = {"wpa"}}, std::pair{4u, 4u}},
                    SecurityRow{{.ssid = "x", .key_mgmt = "wpa-psk", .protocols = {"rsn"}}, std::pair{6u, 4u}},
                    SecurityRow{{.ssid = "x", .key_mgmt = "sae"}, std::pair{6u, 4u}},
                    SecurityRow{{.ssid = "x", .key_mgmt = "wpa-eap"}, std::pair{6u, 3u}},
                    SecurityRow{{.ssid = "x", .key_mgmt = "wpa-eap", .pairwise = {"tkip"}}, std::pair{4u, 3u}},
                    SecurityRow{{.ssid = "x", .key_mgmt = "wpa-eap-suite-b-192"}, std::pair{6u, 3u}},
                    SecurityRow{{.ssid = "x", .key_mgmt = "owe"}, std::pair{6u, 0u}},
                    SecurityRow{{.ssid = "x", .key_mgmt = "wpa-none"}, std::nullopt}));

// For the profile marked with this user's id the authentication comes from the settings (2), not
// from the profile's open algorithm; the profile marked for id 1001 is read from the profile alone
// and gives 0.
TEST(ActiveSecurity, OfTheProgramsProfileIsTheSettingsAuthentication)
{
    // The profile holds open system where the page said automatic (2).
    StationSettings settings = WepSettings("Lighthouse", 2, 0);
    Profiles profiles({{.ssid = "Lighthouse", .key_mgmt = "none", .auth_alg = "open", .owner = "1000"},
                       {.ssid = "Lighthouse", .key_mgmt = "none", .auth_alg = "open", .owner = "1001"}});
    std::optional<LinkSecurity> own = active_security(profiles.pointers[0], settings, kUser);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->encryption, kOn);
    EXPECT_EQ(own->authentication, 2u);
    std::optional<LinkSecurity> others = active_security(profiles.pointers[1], settings, kUser);
    ASSERT_TRUE(others);
    EXPECT_EQ(others->authentication, 0u);
}

// g_object_get hands over a copy of a string property that must be freed; an unset one reads
// "(null)" so it still compares as text.
std::string StringProperty(gpointer setting, const char* name)
{
    gchar* value = nullptr;
    g_object_get(setting, name, &value, nullptr);
    std::string text = value != nullptr ? value : "(null)";
    g_free(value);
    return text;
}

guint UintProperty(gpointer setting, const char* name)
{
    guint value = 0;
    g_object_get(setting, name, &value, nullptr);
    return value;
}

// Key(5, 0xa0) holds a0 a1 a2 a3 a4, which is the hex text the first WEP row expects; Key(13,
// 0xa0) runs to ac.
machine::WepKey Key(std::size_t size, std::uint8_t first)
{
    machine::WepKey key(size);
    for (std::size_t i = 0; i < size; ++i)
        key[i] = static_cast<std::uint8_t>(first + i);
    return key;
}

TEST(OwnProfile, IsMarkedForTheUserAloneAndNeverJoinedOnItsOwn)
{
    // nullptr: no profile is replaced. The checks show the built profile carries the user's mark,
    // an id of a fixed prefix and the SSID, autoconnect off, the interface, a permission for the
    // user alone, no security setting, infrastructure mode, powersave disabled under the default
    // power mode and automatic IPv4.
    OwnProfile made = build_own_profile(Settings("Harbour"), kUser, nullptr);
    ASSERT_NE(made.profile, nullptr) << made.problem;
    NMConnection* profile = made.profile.get();
    EXPECT_EQ(profile_owner(profile), 1000u);
    EXPECT_EQ(profile_ssid(profile), "Harbour");
    EXPECT_EQ(IdOf(profile), "Zephra Harbour");
    NMSettingConnection* connection = nm_connection_get_setting_connection(profile);
    EXPECT_FALSE(nm_setting_connection_get_autoconnect(connection));
    EXPECT_STREQ(nm_setting_connection_get_interface_name(connection), "wlan2");
    ASSERT_EQ(nm_setting_connection_get_num_permissions(connection), 1u);
    EXPECT_TRUE(nm_setting_connection_permissions_user_allowed(connection, "alice"));
    EXPECT_FALSE(nm_setting_connection_permissions_user_allowed(connection, "bob"));
    EXPECT_EQ(nm_connection_get_setting_wireless_security(profile), nullptr);
    EXPECT_STREQ(nm_setting_wireless_get_mode(nm_connection_get_setting_wireless(profile)), "infrastructure");
    EXPECT_EQ(nm_setting_wireless_get_powersave(nm_connection_get_setting_wireless(profile)),
              static_cast<guint32>(NM_SETTING_WIRELESS_POWERSAVE_DISABLE));
    EXPECT_STREQ(nm_setting_ip_config_get_method(NM_SETTING_IP_CONFIG(nm_connection_get_setting_ip4_config(profile))),
                 "auto");
    // Found as the program's, never as one of the user's own.
    std::vector<NMConnection*> all{profile};
    EXPECT_EQ(own_profiles(all, kUser).size(), 1u);
    EXPECT_EQ(known_profile(all, "Harbour", kUser), nullptr);
    EXPECT_EQ(own_profiles(all, ProfileUser{1001, "bob", "wlan2"}).size(), 0u);
}

TEST(OwnProfile, SavesPowerInEitherSavingMode)
{
    // Power modes 1 and 2 both enable powersave, where the default settings of the test above
    // disable it.
    for (std::uint32_t mode : {1u, 2u}) {
        StationSettings settings = Settings("Harbour");
        settings.power_mode = mode;
        OwnProfile made = build_own_profile(settings, kUser, nullptr);
        ASSERT_NE(made.profile, nullptr) << made.problem;
        EXPECT_EQ(nm_setting_wireless_get_powersave(nm_connection_get_setting_wireless(made.profile.get())),
                  static_cast<guint32>(NM_SETTING_WIRELESS_POWERSAVE_ENABLE));
    }
}

TEST(OwnProfile, KeepsTheIdentityOfTheProfileItReplaces)
{
    OwnProfile first = build_own_profile(Settings("Harbour"), kUser, nullptr);
    // Passing the first profile as the one replaced keeps its UUID while the id follows the new
    // SSID; a profile built without one gets a UUID of its own.
    OwnProfile second = build_own_profile(Settings("Lighthouse"), kUser, first.profile.get());
    OwnProfile other = build_own_profile(Settings("Harbour"), kUser, nullptr);
    ASSERT_TRUE(first.profile && second.profile && other.profile);
    EXPECT_STREQ(nm_connection_get_uuid(second.profile.get()), nm_connection_get_uuid(first.profile.get()));
    EXPECT_STRNE(nm_connection_get_uuid(other.profile.get()), nm_connection_get_uuid(first.profile.get()));
    EXPECT_EQ(IdOf(second.profile.get()), "Zephra Lighthouse");
}

struct WepRow {
    std::uint32_t authentication;
    int transmit_key;
    std::size_t key_size;
    std::string auth_alg;
    std::string key_hex;  // the transmit key as the profile holds it; empty: refused
};

void PrintTo(const WepRow& row, std::ostream* out)
{
    *out << "authentication " << row.authentication << ", key " << row.transmit_key << " of " << row.key_size;
}

class OwnWepProfile : public testing::TestWithParam<WepRow> {};

// The key is placed at the transmit index. Rows show 5- and 13-byte keys stored as hex at that
// index, with authentication 0 and 2 giving the open algorithm and 1 the shared one; 16- and
// 7-byte keys are refused with a null profile and a stated problem.
TEST_P(OwnWepProfile, HoldsTheKeysAsHexAndOneAuthentication)
{
    const WepRow& row = GetParam();
    StationSettings settings = WepSettings("Lighthouse", row.authentication, row.transmit_key);
    settings.keys[static_cast<std::size_t>(row.transmit_key)] = Key(row.key_size, 0xa0);
    OwnProfile made = build_own_profile(settings, kUser, nullptr);
    if (row.key_hex.empty()) {
        EXPECT_EQ(made.profile, nullptr);
        EXPECT_FALSE(made.problem.empty());
        return;
    }
    ASSERT_NE(made.profile, nullptr) << made.problem;
    NMSettingWirelessSecurity* security = nm_connection_get_setting_wireless_security(made.profile.get());
    ASSERT_NE(security, nullptr);
    EXPECT_STREQ(nm_setting_wireless_security_get_key_mgmt(security), "none");
    EXPECT_EQ(nm_setting_wireless_security_get_wep_key_type(security), NM_WEP_KEY_TYPE_KEY);
    EXPECT_EQ(nm_setting_wireless_security_get_wep_tx_keyidx(security), static_cast<guint32>(row.transmit_key));
    EXPECT_EQ(StringProperty(security, NM_SETTING_WIRELESS_SECURITY_AUTH_ALG), row.auth_alg);
    EXPECT_STREQ(nm_setting_wireless_security_get_wep_key(security, static_cast<guint32>(row.transmit_key)),
                 row.key_hex.c_str());
}

INSTANTIATE_TEST_SUITE_P(Rows, OwnWepProfile,
                         testing::Values(WepRow{0, 0, 5, "open", "a0a1a2a3a4"},
                                         WepRow{1, 2, 13, "shared", "a0a1a2a3a4a5a6a7a8a9aaabac"},
                                         WepRow{2, 3, 5, "open", "a0a1a2a3a4"},  // automatic
                                         WepRow{0, 1, 16, "", ""},                // a length WEP has not
                                         WepRow{0, 0, 7, "", ""}));

// Ad hoc gets adhoc mode, band bg, channel 1 and link-local IPv4 instead of automatic addressing.
TEST(OwnProfile, AdHocIsTheDesignsCellWithAnAddressOfTheLinksOwn)
{
    OwnProfile made = build_own_profile(Settings("Cell", InfrastructureMode::AdHoc), kUser, nullptr);
    ASSERT_NE(made.profile, nullptr) << made.problem;
    NMSettingWireless* wireless = nm_connection_get_setting_wireless(made.profile.get());
    EXPECT_STREQ(nm_setting_wireless_get_mode(wireless), "adhoc");
    EXPECT_STREQ(nm_setting_wireless_get_band(wireless), "bg");
    EXPECT_EQ(UintProperty(wireless, NM_SETTING_WIRELESS_CHANNEL), 1u);
    EXPECT_STREQ(nm_setting_ip_config_get_method(
                     NM_SETTING_IP_CONFIG(nm_connection_get_setting_ip4_config(made.profile.get()))),
                 "link-local");
}

struct DeviceRow {
    std::uint32_t state;
    bool managed;
    bool expected;
};

class DeviceManaged : public testing::TestWithParam<DeviceRow> {};

// The rows cover the ends of the states counted as available, disconnected through failed, the
// managed flag set false within them, and values before that range, just past failed and far past
// it.
TEST_P(DeviceManaged, OnlyWhenManagedAndAvailable)
{
    EXPECT_EQ(device_is_managed(GetParam().state, GetParam().managed), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, DeviceManaged,
                         testing::Values(DeviceRow{NM_DEVICE_STATE_UNKNOWN, true, false},
                                         DeviceRow{NM_DEVICE_STATE_UNMANAGED, false, false},
                                         DeviceRow{NM_DEVICE_STATE_UNAVAILABLE, true, false},
                                         DeviceRow{NM_DEVICE_STATE_DISCONNECTED, true, true},
                                         DeviceRow{NM_DEVICE_STATE_ACTIVATED, true, true},
                                         DeviceRow{NM_DEVICE_STATE_ACTIVATED, false, false},
                                         DeviceRow{NM_DEVICE_STATE_FAILED, true, true},
                                         DeviceRow{NM_DEVICE_STATE_FAILED + 1, true, false},
                                         DeviceRow{4194500708u, true, false}));

}  // namespace
