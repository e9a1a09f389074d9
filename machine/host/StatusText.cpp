/*
 * Turns wpa_supplicant's STATUS texts and a /sys address line into the adapter's values. Each
 * function stands alone and keeps no state.
 */
#include "machine/host/StatusText.h"

#include <charconv>

#include "machine/adapter/Identifiers.h"

namespace machine::host {

std::uint32_t encryption_of(const std::string& cipher, bool wep_setting)
{
    if (cipher.starts_with("WEP"))
        return oid::kWepEnabled;
    if (cipher == "NONE")
        return oid::kWepDisabled;
    if (cipher == "TKIP")
        return oid::kEncryptionTkip;
    // Tested after the exact NONE and TKIP, and by substring, so a suite such as "CCMP-256" or
    // "GCMP" reads as AES; any other text falls to the WEP setting.
    if (cipher.find("CCMP") != std::string::npos || cipher.find("GCMP") != std::string::npos)
        return oid::kEncryptionAes;
    return wep_setting ? oid::kWepEnabled : oid::kWepDisabled;
}

std::optional<std::uint32_t> authentication_of(const std::string& key_management)
{
    // PSK and SAE are tested before EAP, so a list naming both, such as "WPA-PSK WPA-EAP", reads
    // as a passphrase.
    if (key_management.find("PSK") != std::string::npos || key_management.find("SAE") != std::string::npos)
        return oid::kAuthWpaPsk;
    if (key_management.find("EAP") != std::string::npos || key_management.find("802.1X") != std::string::npos)
        return oid::kAuthWpa;
    if (key_management == "WPA-NONE")
        return oid::kAuthWpaNone;
    return std::nullopt;
}

std::optional<MacAddress> mac_text(const std::string& text)
{
    MacAddress address{};
    // Six bytes take 17 characters, two digits each plus five colons; this check lets the loop
    // read pair + 2 without passing the end.
    if (text.size() != 3 * address.size() - 1)
        return std::nullopt;
    for (std::size_t i = 0; i < address.size(); ++i) {
        const char* pair = text.data() + 3 * i;
        if (i > 0 && pair[-1] != ':')
            return std::nullopt;
        // The end must be pair + 2, so a single hex digit followed by a colon is refused.
        const auto [end, error] = std::from_chars(pair, pair + 2, address[i], 16);
        if (error != std::errc() || end != pair + 2)
            return std::nullopt;
    }
    return address;
}

}  // namespace machine::host
