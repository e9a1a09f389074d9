// A scan dump entry of nl80211: a network, its information elements, capability and status,
// and the channel of its frequency.
// The bytes are an attribute stream as the kernel sends it; the readers check each
// attribute against its policy before reading it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "machine/host/Nl80211Attributes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> attributes(data, size);
    (void)machine::host::parse_bss(attributes);
    if (const auto bss = machine::host::parse_bss(attributes)) {
        // The scan list reports each network's channel from its frequency.
        const int channel = machine::host::channel_of_frequency(bss->frequency_mhz);
        if (bss->ssid.size() > 32 || channel < 0 || channel > 233)
            __builtin_trap();
    }
    (void)machine::host::ssid_from_elements(attributes);
    // The same bytes off a 4-byte boundary, as inside a larger buffer.
    std::vector<std::uint8_t> shifted(size + 1);
    if (size > 0)
        std::memcpy(shifted.data() + 1, data, size);
    (void)machine::host::parse_bss(std::span<const std::uint8_t>(shifted).subspan(1));
    return 0;
}
