// The kernel's routing table, /proc/net/route.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/host/HostText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The bytes are viewed as text, NULs included; the parser's result is dropped, so only a crash
    // fails the run.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)machine::host::parse_default_gateways(text);
    return 0;
}
