// A station dump entry of nl80211: the associated access point, its signal and bytes.
// The bytes are an attribute stream as the kernel sends it; the readers check each
// attribute against its policy before reading it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "machine/host/Nl80211Attributes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> attributes(data, size);
    (void)machine::host::parse_station(attributes);
    return 0;
}
