// A driver's or firmware's version text from ethtool.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/host/HostText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A version text that parses must give one to three numbers; an empty list or more than three
    // traps, while no result at all passes.
    if (const auto numbers = machine::host::version_numbers(text); numbers && (numbers->empty() || numbers->size() > 3))
        __builtin_trap();
    return 0;
}
