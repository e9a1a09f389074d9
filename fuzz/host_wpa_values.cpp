// wpa_supplicant's one-line replies: a network id or number, OK, a quoted value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/host/WpaReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)machine::host::parse_number_reply(text);
    (void)machine::host::is_ok_reply(text);
    if (const auto value = machine::host::parse_quoted_reply(text); value && value->size() + 2 > text.size())
        __builtin_trap();
    return 0;
}
