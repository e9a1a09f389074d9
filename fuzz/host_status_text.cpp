// wpa_supplicant's STATUS reply as the adapter reads it (the current network's pairwise cipher
// and key management), and an address as /sys shows it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "machine/host/StatusText.h"
#include "machine/host/WpaReplies.h"

namespace {

// An address read back is the text it was read from, but for the case of its letters.
void check_address(const std::string& text)
{
    const auto address = machine::host::mac_text(text);
    if (!address)
        return;
    char written[18];
    std::snprintf(written, sizeof written, "%02x:%02x:%02x:%02x:%02x:%02x", (*address)[0], (*address)[1],
                  (*address)[2], (*address)[3], (*address)[4], (*address)[5]);
    if (text.size() != 17)
        __builtin_trap();
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((text[i] | 0x20) != written[i])
            __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& [key, value] : machine::host::parse_key_values(text)) {
        for (const bool wep : {false, true}) {
            const std::uint32_t encryption = machine::host::encryption_of(value, wep);
            // WEP on, WEP off, TKIP, AES.
            if (encryption != 0 && encryption != 1 && encryption != 4 && encryption != 6)
                __builtin_trap();
        }
        // WPA, WPA PSK, WPA-NONE.
        if (const auto mode = machine::host::authentication_of(value); mode && (*mode < 3 || *mode > 5))
            __builtin_trap();
        check_address(value);
    }
    check_address(text);
    return 0;
}
