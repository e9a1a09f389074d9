#pragma once
// iwd as the Wi-Fi manager of the interface, over the system bus: its objects (the station
// for the interface, the networks it sees) kept current from its signals, its own calls for a
// scan and a join. The kernel still tells the link and the signal.

#include <memory>
#include <string>

#include "common/MessageSink.h"
#include "machine/Clock.h"
#include "machine/host/WifiManager.h"

namespace machine::host {

// iwd on the system bus, or null when it does not run or has no station for the interface
// (unless `forced`: then the manager is kept, unbound until iwd runs and has the station).
// Waits at most `place.deadline` for the bus's and iwd's first answers; never starts iwd.
std::unique_ptr<WifiManager> open_iwd(const WifiManagerPlace& place, bool forced, Clock& clock, MessageSink& log);

// The same on the bus at `address` (a D-Bus address).
std::unique_ptr<WifiManager> open_iwd_at(const std::string& address, const WifiManagerPlace& place, bool forced,
                                         Clock& clock, MessageSink& log);

}  // namespace machine::host
