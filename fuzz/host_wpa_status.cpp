// wpa_supplicant's STATUS reply: key=value lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/host/WpaReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto values = machine::host::parse_key_values(text);
    // Each parsed pair needs a non-empty key, and neither key nor value may hold a newline, since
    // a pair comes from one line; otherwise the run traps.
    for (const auto& [key, value] : values)
        if (key.empty() || key.find('\n') != std::string::npos || value.find('\n') != std::string::npos)
            __builtin_trap();
    return 0;
}
