#pragma once
// iwd's objects as its object manager at "/" tells them: the answer to GetManagedObjects
// (a{oa{sa{sv}}}), kept current by its InterfacesAdded and InterfacesRemoved and by the
// objects' PropertiesChanged; and what the program reads of them: the devices with their
// stations, and the networks each station sees.

#include <glib.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace machine::host {

struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

inline constexpr char kIwdDevice[] = "net.connman.iwd.Device";
inline constexpr char kIwdStation[] = "net.connman.iwd.Station";
inline constexpr char kIwdNetwork[] = "net.connman.iwd.Network";

struct IwdDevice {
    std::string path;
    std::string name;               // the interface
    bool station = false;           // it is a station now (iwd gives a powered station's device one)
    std::string state;              // the station's State: "connected", "disconnected", ...
    std::string connected_network;  // the station's ConnectedNetwork; empty: none
    bool scanning = false;

    bool operator==(const IwdDevice&) const = default;
};

struct IwdNetwork {
    std::string path;
    std::string name;    // the SSID
    std::string type;    // "open", "wep", "psk", "8021x"
    std::string device;  // the station that sees it
    bool connected = false;
    bool known = false;  // iwd keeps its settings (it has a KnownNetwork)

    bool operator==(const IwdNetwork&) const = default;
};

struct IwdObjects {
    std::vector<IwdDevice> devices;
    std::vector<IwdNetwork> networks;

    // The station whose interface is `interface`; null when there is none.
    const IwdDevice* station_named(std::string_view interface) const;
    const IwdNetwork* network_at(std::string_view path) const;

    bool operator==(const IwdObjects&) const = default;
};

// Reads an a{oa{sa{sv}}}; a value of another type reads as no objects, a property of another
// type as absent.
IwdObjects read_iwd_objects(GVariant* managed);

class IwdObjectStore {
public:
    // What GetManagedObjects answered (a{oa{sa{sv}}}), in place of everything kept.
    void replace(GVariant* managed);
    // The object manager's signals: (oa{sa{sv}}) and (oas).
    void interfaces_added(GVariant* parameters);
    void interfaces_removed(GVariant* parameters);
    // An object's (sa{sv}as); an interface the object does not have is not made.
    void properties_changed(std::string_view path, GVariant* parameters);
    void clear() { m_objects.clear(); }
    // Everything kept, as GetManagedObjects would answer it.
    VariantPtr managed() const;

private:
    using Properties = std::map<std::string, VariantPtr, std::less<>>;
    using Interfaces = std::map<std::string, Properties, std::less<>>;
    void add(std::string_view path, GVariant* interfaces);  // a{sa{sv}}

    std::map<std::string, Interfaces, std::less<>> m_objects;
};

}  // namespace machine::host
