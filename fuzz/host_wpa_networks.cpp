// wpa_supplicant's LIST_NETWORKS reply.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/host/WpaReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Every network parsed must have a non-negative id and an SSID without a tab; either failing
    // traps the run.
    for (const auto& network : machine::host::parse_network_list(text))
        if (network.id < 0 || network.ssid.find('\t') != std::string::npos)
            __builtin_trap();
    return 0;
}
