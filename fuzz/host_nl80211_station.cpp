// A station dump entry of nl80211: the associated access point, its signal and bytes.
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
    (void)machine::host::parse_station(attributes);
    // The same bytes off a 4-byte boundary, as inside a larger buffer.
    std::vector<std::uint8_t> shifted(size + 1);
    if (size > 0)
        std::memcpy(shifted.data() + 1, data, size);
    (void)machine::host::parse_station(std::span<const std::uint8_t>(shifted).subspan(1));
    return 0;
}
