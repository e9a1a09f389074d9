// The kernel's module list, modules.dep, searched for a module's file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/host/HostText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)machine::host::module_path_in_dep(text, "mac80211_hwsim");
    (void)machine::host::module_path_in_dep(text, "iwl-wifi");
    return 0;
}
