/*
 * Checks how iwd's D-Bus objects are read into IwdObjects and kept current by IwdObjectStore.
 * Input is written in GVariant's text format and parsed with GLib; read_iwd_objects takes a
 * managed-objects value of type a{oa{sa{sv}}}. The store is filled by replace with such a value,
 * then changed by InterfacesAdded, InterfacesRemoved and PropertiesChanged parameters, and its
 * managed() value is read back and compared. The PrintTo overloads sit in machine::host so that
 * gtest finds them by argument-dependent lookup and prints whole objects when a comparison fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "IwdSamples.h"
#include "machine/host/IwdObjects.h"

namespace machine::host {

void PrintTo(const IwdDevice& device, std::ostream* out)
{
    *out << "{" << device.path << " " << device.name << (device.station ? " station " : " ") << device.state << " "
         << device.connected_network << (device.scanning ? " scanning}" : "}");
}

void PrintTo(const IwdNetwork& network, std::ostream* out)
{
    *out << "{" << network.path << " " << network.name << " " << network.type << " " << network.device
         << (network.connected ? " connected" : "") << (network.known ? " known}" : "}");
}

void PrintTo(const IwdObjects& objects, std::ostream* out)
{
    for (const IwdDevice& device : objects.devices)
        PrintTo(device, out);
    for (const IwdNetwork& network : objects.networks)
        PrintTo(network, out);
}

}  // namespace machine::host

namespace {

using machine::host::IwdDevice;
using machine::host::IwdNetwork;
using machine::host::IwdObjects;
using machine::host::IwdObjectStore;
using machine::host::read_iwd_objects;
using machine::host::VariantPtr;

// Values in GVariant's text format, as `gdbus call` prints iwd's answers.
VariantPtr Parse(const char* type, const std::string& text)
{
    GError* error = nullptr;
    // The type is fixed up front, so text that parses only as another type fails here too. The
    // failure is reported, but the test goes on with a null VariantPtr.
    GVariant* value = g_variant_parse(G_VARIANT_TYPE(type), text.c_str(), nullptr, nullptr, &error);
    EXPECT_NE(value, nullptr) << text << ": " << (error != nullptr ? error->message : "");
    if (error != nullptr)
        g_error_free(error);
    return VariantPtr(value);
}

// The objects in the order of their paths, as the store keeps them.
IwdObjects Sorted(IwdObjects objects)
{
    // Only the expected rows are sorted, so a row may list objects in any order while the store's
    // own output is compared as it comes.
    std::sort(objects.devices.begin(), objects.devices.end(), [](auto& a, auto& b) { return a.path < b.path; });
    std::sort(objects.networks.begin(), objects.networks.end(), [](auto& a, auto& b) { return a.path < b.path; });
    return objects;
}

IwdObjects Read(const std::string& managed) { return read_iwd_objects(Parse("a{oa{sa{sv}}}", managed).get()); }

using namespace host_test;
const std::string kConnected = ConnectedText();
const std::string kDevice = kDeviceText;
const std::string kCastle = kCastleText;

// The sample objects as read from ConnectedText. wlan2 is a station connected to Harbour; Harbour
// is connected but not known, and Castle is known but not connected.
const IwdDevice kWlan2{kStationPath, "wlan2", true, "connected", kHarbourPath, false};
const IwdNetwork kHarbourNetwork{kHarbourPath, "Harbour", "open", kStationPath, true, false};
const IwdNetwork kCastleNetwork{kCastlePath, "Castle", "psk", kStationPath, false, true};

struct ReadRow {
    const char* name;
    std::string managed;
    IwdObjects objects;
};

void PrintTo(const ReadRow& row, std::ostream* out) { *out << row.name; }

class IwdObjectsRead : public testing::TestWithParam<ReadRow> {};

TEST_P(IwdObjectsRead, TakesTheStationsAndTheirNetworksAndLeavesWhatIsOfAnotherType)
{
    EXPECT_EQ(Read(GetParam().managed), GetParam().objects);
}

// A Device without a Station interface reads with station false and an empty state. Properties of
// the wrong GVariant type (a number for Name, a string for ConnectedNetwork or Scanning) read as
// empty or false, while the well-typed State is kept. Objects carrying none of iwd's Device,
// Station or Network interfaces give nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, IwdObjectsRead,
    testing::Values(
        ReadRow{"connected", kConnected, {{kWlan2}, {kHarbourNetwork, kCastleNetwork}}},
        // A device without a station: powered off, or in another mode.
        ReadRow{"no station",
                "{objectpath '/net/connman/iwd/0/5': {'net.connman.iwd.Device': {'Name': <'wlan3'>, 'Mode': <'ap'>}}}",
                {{{"/net/connman/iwd/0/5", "wlan3", false, "", "", false}}, {}}},
        ReadRow{"other types are absent",
                "{objectpath '" + kStationPath + "': {'net.connman.iwd.Device': {'Name': <7>}, " +
                    "'net.connman.iwd.Station': {'State': <'disconnected'>, 'ConnectedNetwork': <'" + kHarbourPath +
                    "'>, 'Scanning': <'yes'>}}}",
                {{{kStationPath, "", true, "disconnected", "", false}}, {}}},
        ReadRow{"objects without iwd's interfaces",
                "{objectpath '/net/connman/iwd': {'net.connman.iwd.AgentManager': {}}, "
                "objectpath '/net/connman/iwd/0': {'net.connman.iwd.Adapter': {'Powered': <true>}}}",
                {}},
        ReadRow{"none", "@a{oa{sa{sv}}} {}", {}}));

TEST(IwdObjectsReadOther, AValueOfAnotherTypeReadsAsNoObjects)
{
    // Anything but a managed-objects value, null included, reads as an empty IwdObjects rather
    // than failing.
    EXPECT_EQ(read_iwd_objects(Parse("a{sv}", "{'Name': <'wlan2'>}").get()), IwdObjects{});
    EXPECT_EQ(read_iwd_objects(nullptr), IwdObjects{});
}

TEST(IwdObjectsFind, FindsTheStationByItsInterfaceAndANetworkByItsPath)
{
    const IwdObjects objects = Read(kConnected);
    // station_named matches the interface name exactly, so wlan20 finds nothing. network_at with
    // an empty path also finds nothing.
    ASSERT_NE(objects.station_named("wlan2"), nullptr);
    EXPECT_EQ(objects.station_named("wlan2")->path, kStationPath);
    EXPECT_EQ(objects.station_named("wlan20"), nullptr);
    ASSERT_NE(objects.network_at(kCastlePath), nullptr);
    EXPECT_EQ(objects.network_at(kCastlePath)->name, "Castle");
    EXPECT_EQ(objects.network_at(""), nullptr);
    // A device that is not a station is not the interface's station.
    EXPECT_EQ(Read("{objectpath '/d': {" + kDevice + "}}").station_named("wlan2"), nullptr);
}

// One of iwd's signals, applied to the store that holds kConnected.
enum class Signal { Added, Removed, Changed };

struct SignalRow {
    const char* name;
    Signal signal;
    std::string path;        // PropertiesChanged: the object's path
    std::string parameters;  // the signal's parameters
    IwdObjects objects;      // what is read afterwards
};

void PrintTo(const SignalRow& row, std::ostream* out) { *out << row.name; }

class IwdObjectsSignals : public testing::TestWithParam<SignalRow> {};

TEST_P(IwdObjectsSignals, KeepTheObjectsAsIwdHasThem)
{
    const SignalRow& row = GetParam();
    IwdObjectStore store;
    // Every row starts from the same store filled with kConnected, so each expectation is that
    // state changed by exactly one signal.
    store.replace(Parse("a{oa{sa{sv}}}", kConnected).get());
    switch (row.signal) {
    case Signal::Added:
        // These parse types are the D-Bus signals' parameter shapes. InterfacesAdded carries a
        // path with its interfaces and properties, and InterfacesRemoved a path with interface
        // names. PropertiesChanged carries an interface, its changed properties and its
        // invalidated names.
        store.interfaces_added(Parse("(oa{sa{sv}})", row.parameters).get());
        break;
    case Signal::Removed:
        store.interfaces_removed(Parse("(oas)", row.parameters).get());
        break;
    case Signal::Changed:
        store.properties_changed(row.path, Parse("(sa{sv}as)", row.parameters).get());
        break;
    }
    EXPECT_EQ(read_iwd_objects(store.managed().get()), Sorted(row.objects));
}

IwdDevice Disconnected()
{
    IwdDevice device = kWlan2;
    device.state = "disconnected";
    device.connected_network.clear();
    return device;
}

IwdDevice NoStation() { return IwdDevice{kStationPath, "wlan2", false, "", "", false}; }

IwdNetwork HarbourKnown()
{
    IwdNetwork network = kHarbourNetwork;
    network.known = true;
    return network;
}

// A network absent from kConnected, brought in by the network-seen row.
const IwdNetwork kLighthouse{kStationPath + "/4c69676874686f757365_wep", "Lighthouse", "wep", kStationPath, false, false};

// A property listed as invalidated is cleared, as ConnectedNetwork is here, and a KnownNetwork
// property marks a network known. Changes for an interface the object lacks, or for an unknown
// path, are ignored. Removing Station keeps the device and its name but drops its station state.
// Adding Station back brings only the announced State, not the old connected network. Removing
// both interfaces drops the device, while its networks stay.
INSTANTIATE_TEST_SUITE_P(
    Rows, IwdObjectsSignals,
    testing::Values(
        SignalRow{"disconnected", Signal::Changed, kStationPath,
                  "('net.connman.iwd.Station', {'State': <'disconnected'>}, ['ConnectedNetwork'])",
                  {{Disconnected()}, {kHarbourNetwork, kCastleNetwork}}},
        SignalRow{"known after a connect", Signal::Changed, kHarbourPath,
                  "('net.connman.iwd.Network', {'KnownNetwork': <objectpath '/net/connman/iwd/486172626f7572_open'>}, "
                  "@as [])",
                  {{kWlan2}, {HarbourKnown(), kCastleNetwork}}},
        // An interface the object does not have is not made by a change of its properties.
        SignalRow{"change of an interface not there", Signal::Changed, kHarbourPath,
                  "('net.connman.iwd.Device', {'Name': <'wlan9'>}, @as [])",
                  {{kWlan2}, {kHarbourNetwork, kCastleNetwork}}},
        SignalRow{"change of an object not there", Signal::Changed, "/net/connman/iwd/0/9",
                  "('net.connman.iwd.Device', {'Name': <'wlan9'>}, @as [])",
                  {{kWlan2}, {kHarbourNetwork, kCastleNetwork}}},
        SignalRow{"network seen", Signal::Added, "",
                  "(objectpath '" + kLighthouse.path + "', {'net.connman.iwd.Network': {'Name': <'Lighthouse'>, " +
                      "'Type': <'wep'>, 'Device': <objectpath '" + kStationPath + "'>, 'Connected': <false>}})",
                  {{kWlan2}, {kHarbourNetwork, kCastleNetwork, kLighthouse}}},
        SignalRow{"network gone", Signal::Removed, "",
                  "(objectpath '" + kCastlePath + "', ['net.connman.iwd.Network'])", {{kWlan2}, {kHarbourNetwork}}},
        // Powered off: the station goes, the device stays.
        SignalRow{"station gone", Signal::Removed, "",
                  "(objectpath '" + kStationPath + "', ['net.connman.iwd.Station'])",
                  {{NoStation()}, {kHarbourNetwork, kCastleNetwork}}},
        // Added again, an interface has only what it now announces.
        SignalRow{"station back", Signal::Added, "",
                  "(objectpath '" + kStationPath + "', {'net.connman.iwd.Station': {'State': <'disconnected'>}})",
                  {{Disconnected()}, {kHarbourNetwork, kCastleNetwork}}},
        SignalRow{"device gone", Signal::Removed, "",
                  "(objectpath '" + kStationPath + "', ['net.connman.iwd.Device', 'net.connman.iwd.Station'])",
                  {{}, {kHarbourNetwork, kCastleNetwork}}}));

TEST(IwdObjectsStore, AnAnswerReplacesEverythingAndSignalsOfAnotherTypeChangeNothing)
{
    IwdObjectStore store;
    store.replace(Parse("a{oa{sa{sv}}}", kConnected).get());
    // Each signal here has the wrong parameter type: a string for the path, a single interface
    // name instead of a list, or no invalidated array. Each one is ignored.
    store.interfaces_added(Parse("(sa{sv})", "('x', {'Name': <'wlan9'>})").get());
    store.interfaces_removed(Parse("(os)", "(objectpath '" + kStationPath + "', 'net.connman.iwd.Station')").get());
    store.properties_changed(kStationPath, Parse("(sa{sv})", "('net.connman.iwd.Station', {'State': <'x'>})").get());
    EXPECT_EQ(read_iwd_objects(store.managed().get()), Sorted(Read(kConnected)));

    // replace drops everything held before, so only Castle remains; clear then leaves managed()
    // reading as no objects.
    store.replace(Parse("a{oa{sa{sv}}}", "{" + kCastle + "}").get());
    EXPECT_EQ(read_iwd_objects(store.managed().get()), (IwdObjects{{}, {kCastleNetwork}}));
    store.clear();
    EXPECT_EQ(read_iwd_objects(store.managed().get()), IwdObjects{});
}

}  // namespace
