// The records one read of an inotify descriptor gives, walked for the end of a watch.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "machine/host/InotifyRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const char> bytes(reinterpret_cast<const char*>(data), size);
    const bool ended = machine::host::inotify_watch_ended(bytes, 1);
    // The same bytes off their alignment, as inside a larger buffer, read the same.
    std::vector<char> shifted(size + 1);
    if (size > 0)
        std::memcpy(shifted.data() + 1, data, size);
    if (machine::host::inotify_watch_ended(std::span<const char>(shifted).subspan(1), 1) != ended)
        __builtin_trap();
    return 0;
}
