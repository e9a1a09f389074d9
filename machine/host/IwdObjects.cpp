/*
 * Reads iwd's object-manager data in two ways. read_iwd_objects walks a GetManagedObjects-shaped
 * value once into flat device and network records. IwdObjectStore keeps a map from path to
 * interface to property, holding owned variants; replace fills it, and the three signal handlers
 * update it. managed() rebuilds the same a{oa{sa{sv}}} shape from the store, so read_iwd_objects
 * can read the store's contents. Every entry point checks the variant's type first, and a value of
 * the wrong shape is ignored.
 */
#include "machine/host/IwdObjects.h"

#include <algorithm>

namespace machine::host {
namespace {

// Object path, then interface name, then property name, then any value.
constexpr char kManagedType[] = "a{oa{sa{sv}}}";

// A null value counts as not of the type, so a missing reply reads like a malformed one.
bool is(GVariant* value, const char* type) { return value != nullptr && g_variant_is_of_type(value, G_VARIANT_TYPE(type)); }

// One interface's properties (a{sv}) or null.
VariantPtr interface_of(GVariant* interfaces, const char* name)
{
    // The lookup gives a new reference, or null when the key is missing or its value is not a{sv}.
    return VariantPtr(g_variant_lookup_value(interfaces, name, G_VARIANT_TYPE("a{sv}")));
}

// Pass "o" for object paths; g_variant_get_string reads both s and o. The string is copied into
// the result before `value` is unreffed, and a missing or mistyped property gives "".
std::string text(GVariant* properties, const char* name, const char* type = "s")
{
    const VariantPtr value(g_variant_lookup_value(properties, name, G_VARIANT_TYPE(type)));
    return value ? g_variant_get_string(value.get(), nullptr) : "";
}

// Absent or non-boolean reads as false.
bool flag(GVariant* properties, const char* name)
{
    const VariantPtr value(g_variant_lookup_value(properties, name, G_VARIANT_TYPE_BOOLEAN));
    return value && g_variant_get_boolean(value.get());
}

// Any type counts: KnownNetwork's presence alone marks a network as known.
bool has(GVariant* properties, const char* name)
{
    return VariantPtr(g_variant_lookup_value(properties, name, nullptr)) != nullptr;
}

}  // namespace

// Devices without a Station interface are skipped even when their name matches.
const IwdDevice* IwdObjects::station_named(std::string_view interface) const
{
    const auto found = std::find_if(devices.begin(), devices.end(),
                                    [&](const IwdDevice& device) { return device.station && device.name == interface; });
    return found == devices.end() ? nullptr : &*found;
}

const IwdNetwork* IwdObjects::network_at(std::string_view path) const
{
    const auto found = std::find_if(networks.begin(), networks.end(),
                                    [&](const IwdNetwork& network) { return network.path == path; });
    return found == networks.end() ? nullptr : &*found;
}

IwdObjects read_iwd_objects(GVariant* managed)
{
    IwdObjects objects;
    // Null or another type gives empty objects, not an error.
    if (!is(managed, kManagedType))
        return objects;
    GVariantIter iter;
    g_variant_iter_init(&iter, managed);
    const char* path = nullptr;
    GVariant* interfaces = nullptr;
    // "&o" borrows the path from `managed`; "@" hands over a new reference to interfaces, which
    // `owned` releases at the end of each turn.
    while (g_variant_iter_next(&iter, "{&o@a{sa{sv}}}", &path, &interfaces)) {
        const VariantPtr owned(interfaces);
        // The Device and Network checks are independent; a Device without Station is kept, with
        // station false and empty station fields.
        if (const VariantPtr device = interface_of(interfaces, kIwdDevice)) {
            IwdDevice read;
            read.path = path;
            read.name = text(device.get(), "Name");
            if (const VariantPtr station = interface_of(interfaces, kIwdStation)) {
                read.station = true;
                read.state = text(station.get(), "State");
                read.connected_network = text(station.get(), "ConnectedNetwork", "o");
                read.scanning = flag(station.get(), "Scanning");
            }
            objects.devices.push_back(std::move(read));
        }
        if (const VariantPtr network = interface_of(interfaces, kIwdNetwork)) {
            // Properties that are missing or of the wrong type become "" or false.
            objects.networks.push_back(IwdNetwork{.path = path,
                                                  .name = text(network.get(), "Name"),
                                                  .type = text(network.get(), "Type"),
                                                  .device = text(network.get(), "Device", "o"),
                                                  .connected = flag(network.get(), "Connected"),
                                                  .known = has(network.get(), "KnownNetwork")});
        }
    }
    return objects;
}

void IwdObjectStore::replace(GVariant* managed)
{
    // The store is cleared before the type check, so a malformed reply leaves it empty rather than
    // stale.
    m_objects.clear();
    if (!is(managed, kManagedType))
        return;
    GVariantIter iter;
    g_variant_iter_init(&iter, managed);
    const char* path = nullptr;
    GVariant* interfaces = nullptr;
    while (g_variant_iter_next(&iter, "{&o@a{sa{sv}}}", &path, &interfaces)) {
        const VariantPtr owned(interfaces);
        add(path, interfaces);
    }
}

void IwdObjectStore::add(std::string_view path, GVariant* interfaces)
{
    // try_emplace keeps the path's other interfaces, so InterfacesAdded for one more interface
    // merges into the known object.
    auto& object = m_objects.try_emplace(std::string(path)).first->second;
    GVariantIter iter;
    g_variant_iter_init(&iter, interfaces);
    const char* name = nullptr;
    GVariant* properties = nullptr;
    while (g_variant_iter_next(&iter, "{&s@a{sv}}", &name, &properties)) {
        const VariantPtr owned(properties);
        // An interface added again starts again from what it now announces.
        Properties& kept = object[name];
        kept.clear();
        GVariantIter each;
        g_variant_iter_init(&each, properties);
        const char* key = nullptr;
        GVariant* value = nullptr;
        while (g_variant_iter_next(&each, "{&sv}", &key, &value))
            kept[key] = VariantPtr(value);
    }
}

void IwdObjectStore::interfaces_added(GVariant* parameters)
{
    if (!is(parameters, "(oa{sa{sv}})"))
        return;
    const char* path = nullptr;
    GVariant* interfaces = nullptr;
    g_variant_get(parameters, "(&o@a{sa{sv}})", &path, &interfaces);
    const VariantPtr owned(interfaces);
    add(path, interfaces);
}

void IwdObjectStore::interfaces_removed(GVariant* parameters)
{
    if (!is(parameters, "(oas)"))
        return;
    const char* path = nullptr;
    GVariantIter* names = nullptr;
    g_variant_get(parameters, "(&oas)", &path, &names);
    // The transparent std::less<> lets the lookup take a string_view without building a string.
    const auto object = m_objects.find(std::string_view(path));
    const char* name = nullptr;
    // The names are still walked when the path is unknown, and then nothing is erased.
    while (g_variant_iter_next(names, "&s", &name))
        if (object != m_objects.end())
            object->second.erase(name);
    g_variant_iter_free(names);
    // An object left with no interfaces is dropped, so managed() does not list it.
    if (object != m_objects.end() && object->second.empty())
        m_objects.erase(object);
}

void IwdObjectStore::properties_changed(std::string_view path, GVariant* parameters)
{
    if (!is(parameters, "(sa{sv}as)"))
        return;
    const char* name = nullptr;
    GVariantIter* changed = nullptr;
    GVariantIter* invalidated = nullptr;
    g_variant_get(parameters, "(&sa{sv}as)", &name, &changed, &invalidated);
    // kept stays null for an unknown path or interface, and those changes are dropped.
    Properties* kept = nullptr;
    if (const auto object = m_objects.find(path); object != m_objects.end())
        if (const auto interface = object->second.find(std::string_view(name)); interface != object->second.end())
            kept = &interface->second;
    const char* key = nullptr;
    GVariant* value = nullptr;
    // Each value is a new reference: it is either stored or unreffed here, so none leaks.
    while (g_variant_iter_next(changed, "{&sv}", &key, &value))
        if (kept != nullptr)
            (*kept)[key] = VariantPtr(value);
        else
            g_variant_unref(value);
    // An invalidated key is removed; read_iwd_objects then sees it as absent.
    while (g_variant_iter_next(invalidated, "&s", &key))
        if (kept != nullptr)
            kept->erase(key);
    // Iterators from the "a{sv}" and "as" parts of g_variant_get must be freed here.
    g_variant_iter_free(changed);
    g_variant_iter_free(invalidated);
}

VariantPtr IwdObjectStore::managed() const
{
    GVariantBuilder objects;
    g_variant_builder_init(&objects, G_VARIANT_TYPE(kManagedType));
    // std::map yields paths, and then interface names, in sorted order, so read_iwd_objects lists
    // devices and networks by path.
    for (const auto& [path, interfaces] : m_objects) {
        // Each open is matched by a close, first the a{sa{sv}} array and then this entry.
        g_variant_builder_open(&objects, G_VARIANT_TYPE("{oa{sa{sv}}}"));
        g_variant_builder_add(&objects, "o", path.c_str());
        g_variant_builder_open(&objects, G_VARIANT_TYPE("a{sa{sv}}"));
        for (const auto& [name, properties] : interfaces) {
            g_variant_builder_open(&objects, G_VARIANT_TYPE("{sa{sv}}"));
            g_variant_builder_add(&objects, "s", name.c_str());
            g_variant_builder_open(&objects, G_VARIANT_TYPE("a{sv}"));
            for (const auto& [key, value] : properties)
                g_variant_builder_add(&objects, "{sv}", key.c_str(), value.get());
            g_variant_builder_close(&objects);
            g_variant_builder_close(&objects);
        }
        g_variant_builder_close(&objects);
        g_variant_builder_close(&objects);
    }
    // The builder's result is floating; ref_sink makes it owned by the VariantPtr. An empty store
    // gives an empty array, which reads as no objects.
    return VariantPtr(g_variant_ref_sink(g_variant_builder_end(&objects)));
}

}  // namespace machine::host
