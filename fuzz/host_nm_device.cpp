// NetworkManager's properties of a device (org.freedesktop.NetworkManager.Device's GetAll
// reply, a{sv}) in GVariant's serialized form: whether they are a managed Wi-Fi device's.
#include <cstddef>
#include <cstdint>

#include <NetworkManager.h>

#include "machine/host/NetworkManagerBus.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    gpointer bytes = g_memdup2(data, size);
    GVariant* properties =
        g_variant_ref_sink(g_variant_new_from_data(G_VARIANT_TYPE_VARDICT, bytes, size, FALSE, g_free, bytes));
    const bool manages = machine::host::properties_manage(properties);
    // Managed only where the device says it is a Wi-Fi one.
    GVariant* type = g_variant_lookup_value(properties, "DeviceType", G_VARIANT_TYPE_UINT32);
    if (manages && (type == nullptr || g_variant_get_uint32(type) != NM_DEVICE_TYPE_WIFI))
        __builtin_trap();
    if (type != nullptr)
        g_variant_unref(type);
    g_variant_unref(properties);
    return 0;
}
