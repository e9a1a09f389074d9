// A scan dump entry of nl80211: a network, its information elements, capability and status.
// The bytes are an attribute stream as the kernel sends it; the readers check each
// attribute against its policy before reading it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "machine/host/Nl80211Attributes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> attributes(data, size);
    (void)machine::host::parse_bss(attributes);
    if (const auto bss = machine::host::parse_bss(attributes); bss && bss->ssid.size() > 32)
        __builtin_trap();
    (void)machine::host::ssid_from_elements(attributes);
    return 0;
}
