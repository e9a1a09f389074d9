#pragma once
// The real computer behind the host machine: files under "/", nl80211, libwpa_client,
// getifaddrs and ethtool.

#include "machine/host/HostMachine.h"

namespace machine::host {

HostAccess real_host_access();

}  // namespace machine::host
