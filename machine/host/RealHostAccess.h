#pragma once
// The real computer behind the host machine: files under "/", nl80211, libwpa_client,
// getifaddrs and ethtool, and the desktop's Wi-Fi managers on the system bus.

#include <memory>
#include <string>

#include "machine/host/HostMachine.h"

namespace machine::host {

HostAccess real_host_access();

// NetworkManager and iwd through the module file `module` in the running program's folder,
// loaded when first asked for. A module that cannot be loaded is said once; no manager opens
// then.
std::unique_ptr<WifiManagers> desktop_managers(const std::string& module);

}  // namespace machine::host
