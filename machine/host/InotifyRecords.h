#pragma once
// The records one read of an inotify descriptor gives: each an inotify_event and the name
// that follows it.

#include <span>

namespace machine::host {

// Whether the records in `bytes` say that watch `watch` has ended (its folder was removed, or
// the watch was taken off). The walk stops at a record cut short.
bool inotify_watch_ended(std::span<const char> bytes, int watch);

}  // namespace machine::host
