#include "machine/host/RealHostAccess.h"

namespace machine::host {

HostAccess real_host_access()
{
    return {HostFiles("/"), make_nl80211_kernel(), make_wpa_connector(), make_interface_queries(), nullptr};
}

}  // namespace machine::host
