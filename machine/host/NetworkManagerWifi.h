#pragma once
// NetworkManager as the Wi-Fi manager of the interface, through libnm: its client keeps
// NetworkManager's objects (the device, the active connection, the profiles) current from the
// daemon's signals, taken on the program's own GLib main context when the program looks.

#include <memory>

#include "machine/host/WifiManager.h"

namespace machine::host {

// NetworkManager for `place`, when it runs on the system bus and manages the interface as a
// Wi-Fi device; null otherwise unless `forced`. Waits at most `place.deadline` for its first
// answers, and never starts NetworkManager.
std::unique_ptr<WifiManager> open_networkmanager(const WifiManagerPlace& place, bool forced, Clock& clock,
                                                 MessageSink& log);

}  // namespace machine::host
