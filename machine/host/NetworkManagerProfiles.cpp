/*
 * Builds and reads NetworkManager connection profiles through libnm for the interface's station
 * settings. Profiles built here carry the user's numeric id under kOwnerKey in a user setting, and
 * profile_owner reads it back; known_profile chooses only among unmarked profiles and own_profiles
 * returns only marked ones. build_own_profile adds the connection, wireless, optional WEP, address
 * and mark settings in turn, then normalizes and verifies the result. profile_security and
 * active_security turn a profile back into the encryption and authentication values used
 * elsewhere.
 */
#include "machine/host/NetworkManagerProfiles.h"

#include <charconv>
#include <cstdio>

#include "machine/adapter/Identifiers.h"

namespace machine::host {

namespace {

// The design's ad hoc cell: 2412 MHz.
constexpr guint kAdHocChannel = 1;

bool has_string(std::span<const char* const> words, std::string_view word)
{
    // Null entries are skipped rather than compared.
    for (const char* each : words)
        if (each != nullptr && word == each)
            return true;
    return false;
}

std::vector<const char*> pairwise_ciphers(NMSettingWirelessSecurity* security)
{
    std::vector<const char*> ciphers;
    // Collects each entry by index up to the setting's count; an empty result means the profile
    // lists none.
    for (guint i = 0; i < nm_setting_wireless_security_get_num_pairwise(security); ++i)
        ciphers.push_back(nm_setting_wireless_security_get_pairwise(security, i));
    return ciphers;
}

std::vector<const char*> protocols(NMSettingWirelessSecurity* security)
{
    std::vector<const char*> words;
    for (guint i = 0; i < nm_setting_wireless_security_get_num_protos(security); ++i)
        words.push_back(nm_setting_wireless_security_get_proto(security, i));
    return words;
}

// A WPA profile names the ciphers it allows, or none for any. Only one that allows TKIP alone
// (or WPA's first version alone, whose access points offer TKIP) joins with TKIP.
std::uint32_t wpa_encryption(NMSettingWirelessSecurity* security)
{
    // Worked through: ciphers "tkip" alone give TKIP, and "tkip" with "ccmp" give AES. With no
    // ciphers, protocols "wpa" alone give TKIP, while "wpa" with "rsn", or no protocols at all,
    // give AES.
    std::vector<const char*> ciphers = pairwise_ciphers(security);
    if (!ciphers.empty())
        return has_string(ciphers, "ccmp") || has_string(ciphers, "gcmp") ? oid::kEncryptionAes : oid::kEncryptionTkip;
    std::vector<const char*> words = protocols(security);
    return words.size() == 1 && has_string(words, "wpa") ? oid::kEncryptionTkip : oid::kEncryptionAes;
}

bool is_station_profile(NMConnection* profile)
{
    NMSettingWireless* wireless = nm_connection_get_setting_wireless(profile);
    if (wireless == nullptr || !nm_connection_is_type(profile, NM_SETTING_WIRELESS_SETTING_NAME))
        return false;
    const char* mode = nm_setting_wireless_get_mode(wireless);
    // A profile without a mode counts as a station profile, like those in infrastructure or ad hoc
    // mode; every other mode is left out.
    return mode == nullptr || std::string_view(mode) == NM_SETTING_WIRELESS_MODE_INFRA ||
           std::string_view(mode) == NM_SETTING_WIRELESS_MODE_ADHOC;
}

bool on_interface(NMConnection* profile, std::string_view interface)
{
    const char* bound = nm_connection_get_interface_name(profile);
    // A profile bound to no interface, by a null or empty name, fits any interface.
    return bound == nullptr || *bound == '\0' || interface == bound;
}

bool user_may_use(NMConnection* profile, const std::string& user_name)
{
    NMSettingConnection* connection = nm_connection_get_setting_connection(profile);
    // Without a connection setting there are no permissions to check, so the user may not use the
    // profile.
    return connection != nullptr && nm_setting_connection_permissions_user_allowed(connection, user_name.c_str());
}

guint64 last_used(NMConnection* profile)
{
    NMSettingConnection* connection = nm_connection_get_setting_connection(profile);
    // A missing connection setting counts as timestamp 0, the oldest.
    return connection != nullptr ? nm_setting_connection_get_timestamp(connection) : 0;
}

std::string hex_of(const WepKey& key)
{
    std::string text;
    char pair[3];
    // Two lowercase hex digits per byte, in order: bytes 0x0a and 0xff give "0aff".
    for (std::uint8_t byte : key) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

std::string new_uuid()
{
    char* made = nm_utils_uuid_generate();
    std::string uuid = made;
    // The generated text is copied, then libnm's allocation is freed.
    g_free(made);
    return uuid;
}

void add_connection_setting(NMConnection* profile, const StationSettings& settings, const ProfileUser& user,
                            NMConnection* earlier)
{
    NMSetting* connection = nm_setting_connection_new();
    NMSettingConnection* before = earlier != nullptr ? nm_connection_get_setting_connection(earlier) : nullptr;
    const char* uuid = before != nullptr ? nm_setting_connection_get_uuid(before) : nullptr;
    const std::string id = "Zephra " + readable_ssid(settings.ssid);
    // An earlier profile's UUID is kept, so the rebuilt profile stands for the same connection;
    // without an earlier profile, or with one lacking a UUID, a new UUID is generated.
    const std::string own_uuid = uuid != nullptr ? uuid : new_uuid();
    // Autoconnect is off, so NetworkManager never joins this profile on its own, and the
    // permission added below limits it to the user.
    g_object_set(connection, NM_SETTING_CONNECTION_ID, id.c_str(), NM_SETTING_CONNECTION_UUID, own_uuid.c_str(),
                 NM_SETTING_CONNECTION_TYPE, NM_SETTING_WIRELESS_SETTING_NAME, NM_SETTING_CONNECTION_INTERFACE_NAME,
                 user.interface.c_str(), NM_SETTING_CONNECTION_AUTOCONNECT, FALSE, nullptr);
    nm_setting_connection_add_permission(NM_SETTING_CONNECTION(connection), "user", user.name.c_str(), nullptr);
    nm_connection_add_setting(profile, connection);
}

void add_wireless_setting(NMConnection* profile, const StationSettings& settings)
{
    NMSetting* wireless = nm_setting_wireless_new();
    // The SSID goes in as raw bytes with its size, so embedded zero bytes are kept; the local
    // reference is dropped once the setting holds the bytes.
    GBytes* ssid = g_bytes_new(settings.ssid.data(), settings.ssid.size());
    const bool ad_hoc = settings.mode == InfrastructureMode::AdHoc;
    // NetworkManager sets the interface's power saving when it joins: the settings' own.
    const auto power_save =
        settings.power_mode != 0 ? NM_SETTING_WIRELESS_POWERSAVE_ENABLE : NM_SETTING_WIRELESS_POWERSAVE_DISABLE;
    g_object_set(wireless, NM_SETTING_WIRELESS_SSID, ssid, NM_SETTING_WIRELESS_MODE,
                 ad_hoc ? NM_SETTING_WIRELESS_MODE_ADHOC : NM_SETTING_WIRELESS_MODE_INFRA, NM_SETTING_WIRELESS_POWERSAVE,
                 static_cast<guint>(power_save), nullptr);
    g_bytes_unref(ssid);
    if (ad_hoc)
        g_object_set(wireless, NM_SETTING_WIRELESS_BAND, "bg", NM_SETTING_WIRELESS_CHANNEL, kAdHocChannel, nullptr);
    else
        // Probed by name, so that a network that hides its name is found, as the page allows.
        g_object_set(wireless, NM_SETTING_WIRELESS_HIDDEN, TRUE, nullptr);
    nm_connection_add_setting(profile, wireless);
}

// NetworkManager's profile holds one authentication algorithm. For the page's "automatic" it
// holds open system: every WEP access point that is not set to shared key alone accepts it, and
// shared key authentication shows a listener key stream of the WEP key.
void add_wep_setting(NMConnection* profile, const StationSettings& settings)
{
    NMSetting* security = nm_setting_wireless_security_new();
    // Keys are given as hex (NM_WEP_KEY_TYPE_KEY), matching hex_of. Any authentication but shared
    // key, the page's automatic included, is stored as open.
    g_object_set(security, NM_SETTING_WIRELESS_SECURITY_KEY_MGMT, "none", NM_SETTING_WIRELESS_SECURITY_WEP_KEY_TYPE,
                 NM_WEP_KEY_TYPE_KEY, NM_SETTING_WIRELESS_SECURITY_WEP_TX_KEYIDX,
                 static_cast<guint>(settings.transmit_key), NM_SETTING_WIRELESS_SECURITY_AUTH_ALG,
                 settings.authentication == oid::kAuthSharedKey ? "shared" : "open", nullptr);
    // Only filled slots are set, each under its own index, so a key in slot 2 stays in slot 2 and
    // the transmit index still points at it.
    for (std::size_t slot = 0; slot < settings.keys.size(); ++slot)
        if (!settings.keys[slot].empty())
            nm_setting_wireless_security_set_wep_key(NM_SETTING_WIRELESS_SECURITY(security), static_cast<guint32>(slot),
                                                     hex_of(settings.keys[slot]).c_str());
    nm_connection_add_setting(profile, security);
}

void add_address_settings(NMConnection* profile, const StationSettings& settings)
{
    // An ad hoc cell has no DHCP server as a rule: an address of the link's own.
    NMSetting* ipv4 = nm_setting_ip4_config_new();
    g_object_set(ipv4, NM_SETTING_IP_CONFIG_METHOD,
                 settings.mode == InfrastructureMode::AdHoc ? NM_SETTING_IP4_CONFIG_METHOD_LINK_LOCAL
                                                            : NM_SETTING_IP4_CONFIG_METHOD_AUTO,
                 nullptr);
    nm_connection_add_setting(profile, ipv4);
    NMSetting* ipv6 = nm_setting_ip6_config_new();
    g_object_set(ipv6, NM_SETTING_IP_CONFIG_METHOD, NM_SETTING_IP6_CONFIG_METHOD_AUTO, nullptr);
    nm_connection_add_setting(profile, ipv6);
}

void add_mark(NMConnection* profile, const ProfileUser& user)
{
    NMSetting* mark = nm_setting_user_new();
    // The user's id in decimal, which profile_owner parses back; this mark separates the profiles
    // built here from the user's other profiles.
    nm_setting_user_set_data(NM_SETTING_USER(mark), kOwnerKey, std::to_string(user.id).c_str(), nullptr);
    nm_connection_add_setting(profile, mark);
}

}  // namespace

std::optional<unsigned> profile_owner(NMConnection* profile)
{
    NMSetting* user = nm_connection_get_setting(profile, NM_TYPE_SETTING_USER);
    if (user == nullptr)
        return std::nullopt;
    const char* value = nm_setting_user_get_data(NM_SETTING_USER(user), kOwnerKey);
    if (value == nullptr)
        return std::nullopt;
    std::string_view text(value);
    unsigned id = 0;
    // The whole value must be digits that fit an unsigned: "1000" gives 1000, while "12x", "-1",
    // an empty value or one too large give nothing.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return id;
}

std::string readable_ssid(std::string_view ssid)
{
    // The conversion returns a new string or null; null becomes empty, and the string is freed
    // after the copy.
    char* readable = nm_utils_ssid_to_utf8(reinterpret_cast<const guint8*>(ssid.data()), ssid.size());
    std::string text = readable != nullptr ? readable : "";
    g_free(readable);
    return text;
}

std::string profile_ssid(NMConnection* profile)
{
    NMSettingWireless* wireless = nm_connection_get_setting_wireless(profile);
    GBytes* ssid = wireless != nullptr ? nm_setting_wireless_get_ssid(wireless) : nullptr;
    if (ssid == nullptr)
        return {};
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(ssid, &size));
    // Built from the pointer and the size, so an SSID holding zero bytes is compared in full; a
    // profile with no SSID gives an empty string.
    return std::string(bytes != nullptr ? bytes : "", bytes != nullptr ? size : 0);
}

NMConnection* known_profile(std::span<NMConnection* const> profiles, std::string_view ssid, const ProfileUser& user)
{
    NMConnection* chosen = nullptr;
    for (NMConnection* profile : profiles) {
        // Skipped: profiles that are not station profiles, other SSIDs, any marked profile,
        // profiles bound to another interface, and profiles the user may not use.
        if (!is_station_profile(profile) || profile_ssid(profile) != ssid || profile_owner(profile).has_value() ||
            !on_interface(profile, user.interface) || !user_may_use(profile, user.name))
            continue;
        // The most recently used profile wins, and on equal timestamps the first one stays:
        // timestamps 0, 50 and 50 choose the second profile.
        if (chosen == nullptr || last_used(profile) > last_used(chosen))
            chosen = profile;
    }
    return chosen;
}

std::vector<NMConnection*> own_profiles(std::span<NMConnection* const> profiles, const ProfileUser& user)
{
    std::vector<NMConnection*> own;
    for (NMConnection* profile : profiles)
        if (profile_owner(profile) == user.id)
            own.push_back(profile);
    return own;
}

std::optional<LinkSecurity> profile_security(NMConnection* profile)
{
    NMSettingWirelessSecurity* security = nm_connection_get_setting_wireless_security(profile);
    const char* management = security != nullptr ? nm_setting_wireless_security_get_key_mgmt(security) : nullptr;
    // No security setting, or one without key management, means an open network without WEP.
    if (management == nullptr)
        return LinkSecurity{oid::kWepDisabled, oid::kAuthOpenSystem};
    const std::string_view word(management);
    // Static WEP ("none") and dynamic WEP ("ieee8021x") both report WEP enabled, with shared key
    // only when the profile names it.
    if (word == "none" || word == "ieee8021x") {
        const char* algorithm = nm_setting_wireless_security_get_auth_alg(security);
        const bool shared = algorithm != nullptr && std::string_view(algorithm) == "shared";
        return LinkSecurity{oid::kWepEnabled, shared ? oid::kAuthSharedKey : oid::kAuthOpenSystem};
    }
    if (word == "wpa-psk" || word == "sae")
        return LinkSecurity{wpa_encryption(security), oid::kAuthWpaPsk};
    if (word == "wpa-eap" || word == "wpa-eap-suite-b-192")
        return LinkSecurity{wpa_encryption(security), oid::kAuthWpa};
    // Opportunistic wireless encryption: open system, its traffic encrypted with AES.
    if (word == "owe")
        return LinkSecurity{oid::kEncryptionAes, oid::kAuthOpenSystem};
    // Any other key management gives nothing.
    return std::nullopt;
}

std::optional<LinkSecurity> active_security(NMConnection* profile, const StationSettings& settings,
                                            const ProfileUser& user)
{
    // For the user's own profile the settings answer instead: the profile stores automatic
    // authentication as open, and reading the profile back would lose that.
    if (profile_owner(profile) == user.id)
        return LinkSecurity{settings.wep_enabled ? oid::kWepEnabled : oid::kWepDisabled, settings.authentication};
    return profile_security(profile);
}

OwnProfile build_own_profile(const StationSettings& settings, const ProfileUser& user, NMConnection* earlier)
{
    GObjectPtr<NMConnection> profile(nm_simple_connection_new());
    add_connection_setting(profile.get(), settings, user, earlier);
    add_wireless_setting(profile.get(), settings);
    if (settings.wep_enabled)
        add_wep_setting(profile.get(), settings);
    add_address_settings(profile.get(), settings);
    add_mark(profile.get(), user);
    // Checked as NetworkManager checks it, with what it would add itself added; the keys are
    // checked apart from the rest.
    GError* error = nullptr;
    if (!nm_connection_normalize(profile.get(), nullptr, nullptr, &error) ||
        !nm_connection_verify_secrets(profile.get(), &error)) {
        // The error's message, or a fixed text when there is none, is returned with no profile.
        OwnProfile refused{nullptr, error != nullptr ? error->message : "not a valid profile"};
        g_clear_error(&error);
        return refused;
    }
    return OwnProfile{std::move(profile), {}};
}

bool device_is_managed(std::uint32_t state, bool managed)
{
    // A managed device counts only in states above UNAVAILABLE up to FAILED: unknown, unmanaged
    // and unavailable give false, while disconnected and activated give true.
    return managed && state > NM_DEVICE_STATE_UNAVAILABLE && state <= NM_DEVICE_STATE_FAILED;
}

}  // namespace machine::host
