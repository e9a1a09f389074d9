// iwd's objects as its object manager lists them (a{oa{sa{sv}}}) and its signals' parameters,
// from any bytes, read as GVariant reads serialised data it does not trust.
#include <glib.h>

#include <cstddef>
#include <cstdint>

#include "machine/host/IwdObjects.h"

using machine::host::IwdObjects;
using machine::host::IwdObjectStore;
using machine::host::read_iwd_objects;
using machine::host::VariantPtr;

namespace {

VariantPtr from(GBytes* bytes, const char* type)
{
    return VariantPtr(g_variant_ref_sink(g_variant_new_from_bytes(G_VARIANT_TYPE(type), bytes, FALSE)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GBytes* bytes = g_bytes_new(data, size);
    const VariantPtr managed = from(bytes, "a{oa{sa{sv}}}");
    const IwdObjects read = read_iwd_objects(managed.get());
    // Bytes not in normal form read as their normal form, which GLib makes of them, does.
    const VariantPtr normal(g_variant_get_normal_form(managed.get()));
    if (!g_variant_is_normal_form(normal.get()) || !(read_iwd_objects(normal.get()) == read))
        __builtin_trap();

    // The store keeps one object per path: never more than were read.
    IwdObjectStore store;
    store.replace(managed.get());
    const IwdObjects kept = read_iwd_objects(store.managed().get());
    if (kept.devices.size() > read.devices.size() || kept.networks.size() > read.networks.size())
        __builtin_trap();
    // The same bytes as each of iwd's signals, then read again.
    store.interfaces_added(from(bytes, "(oa{sa{sv}})").get());
    store.interfaces_removed(from(bytes, "(oas)").get());
    store.properties_changed("/net/connman/iwd/0/4", from(bytes, "(sa{sv}as)").get());
    read_iwd_objects(store.managed().get());
    g_bytes_unref(bytes);
    return 0;
}
