// A resolver list, /etc/resolv.conf.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/host/HostText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto list = machine::host::parse_resolv_conf(text);
    // rfind from position 0 is a prefix test: a list marked local_stub_only whose first server
    // does not start with "127." traps; an empty server list passes.
    if (list.local_stub_only && !list.servers.empty() && list.servers.front().rfind("127.", 0) != 0)
        __builtin_trap();
    return 0;
}
