#pragma once
// Which Wi-Fi manager the host machine uses for its interface, said in one line.

#include <memory>

#include "machine/host/HostMachine.h"

namespace machine::host {

// The manager `choice` names, or, left to the program, the one that owns the interface:
// NetworkManager where it manages it, else iwd where it has a station for it, else
// wpa_supplicant's control socket. Says which on `log`, in one line.
std::unique_ptr<WifiManager> choose_wifi_manager(HostAccess& access, const HostChoice& choice, Clock& clock,
                                                 MessageSink& log);

}  // namespace machine::host
