#include "machine/host/InotifyRecords.h"

#include <cstring>
#include <sys/inotify.h>

namespace machine::host {

bool inotify_watch_ended(std::span<const char> bytes, int watch)
{
    bool ended = false;
    std::size_t at = 0;
    while (bytes.size() - at >= sizeof(inotify_event)) {
        // Copied out: the records need not be aligned where they lie.
        inotify_event event{};
        std::memcpy(&event, bytes.data() + at, sizeof event);
        if (event.len > bytes.size() - at - sizeof event)
            break;
        if ((event.mask & IN_IGNORED) != 0 && event.wd == watch)
            ended = true;
        at += sizeof event + event.len;
    }
    return ended;
}

}  // namespace machine::host
