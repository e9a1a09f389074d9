/*
 * Checks the registry a machine starts with. It covers class keys holding driver values for each
 * class device, keys the scenario adds, built-in keys kept beside them, and the Windows 98 layout.
 * It also checks that scenario JSON can remove built-in keys, and that bad JSON fails with an
 * error naming the field. Values are read back as raw bytes with their type.
 */
#include <gtest/gtest.h>

#include "machine/Clock.h"
#include "machine/Machine.h"
#include "machine/registry/InitialRegistry.h"

namespace {

using machine::RegistryRoot;

constexpr const char* kNtClass = "System\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}";

// Returns the bytes as text, including the NUL that ends a string value.
std::string Text(const machine::RegistryData& data)
{
    return std::string(data.bytes.begin(), data.bytes.end());
}

}  // namespace

TEST(InitialRegistry, DriverKeysPerClassDeviceAndTheScenariosOwnKeys)
{
    machine::Scenario s = machine::default_scenario();
    // The parameter is set as Duplex and read back as duplex, so value names match regardless of
    // case.
    s.class_devices[0].driver_parameters = {{"Duplex", "full"}};
    // A string, a number and a binary entry. The number comes back as a four-byte little-endian
    // DWORD, and the hex text as its bytes.
    s.registry["HKLM\\Software\\Norvel\\KX710\\Profiles\\Lakeside"] = {
        {"ESSID", "Lakeside"}, {"WepAuto", 1}, {"Blob", {{"binary", "00ff10"}}}};
    machine::VirtualClock clock;
    machine::Machine m(s, clock);
    machine::MachineRegistry& r = m.registry();

    // Subkeys 0000 and 0001 follow the order of the class devices: wired first, wireless second.
    const std::string ethernet = std::string(kNtClass) + "\\0000";
    const std::string wireless = std::string(kNtClass) + "\\0001";
    EXPECT_EQ(Text(r.query_value(RegistryRoot::LocalMachine, ethernet, "DriverDesc")),
              std::string("Fast Ethernet Controller") + '\0');
    EXPECT_EQ(Text(r.query_value(RegistryRoot::LocalMachine, ethernet, "duplex")), std::string("full") + '\0');
    EXPECT_EQ(Text(r.query_value(RegistryRoot::LocalMachine, wireless, "DriverDesc")),
              std::string("Norvel WLAN 802.11B KX710") + '\0');
    // The two class devices make exactly two subkeys.
    EXPECT_EQ(r.key_info(RegistryRoot::LocalMachine, kNtClass).sub_keys, 2u);

    // Key names also match regardless of case. The HKLM prefix written in the scenario is given
    // here as the root argument instead.
    const std::string profile = "SOFTWARE\\norvel\\kx710\\PROFILES\\lakeside";
    machine::RegistryData auto_keys = r.query_value(RegistryRoot::LocalMachine, profile, "WepAuto");
    EXPECT_EQ(auto_keys.type, machine::kRegDword);
    EXPECT_EQ(auto_keys.bytes, (std::vector<std::uint8_t>{1, 0, 0, 0}));
    machine::RegistryData blob = r.query_value(RegistryRoot::LocalMachine, profile, "Blob");
    EXPECT_EQ(blob.type, machine::kRegBinary);
    EXPECT_EQ(blob.bytes, (std::vector<std::uint8_t>{0, 0xFF, 0x10}));
    // An enumerated subkey keeps the case the scenario wrote.
    EXPECT_EQ(r.sub_key_name(RegistryRoot::LocalMachine, "Software\\Norvel\\KX710\\Profiles", 0).name, "Lakeside");
    // The built-in association stays beside the scenario's keys.
    EXPECT_EQ(Text(r.query_value(RegistryRoot::ClassesRoot, ".htm", "")), std::string("htmlfile") + '\0');
    // The driver reads its key as texts.
    EXPECT_EQ(m.wireless_driver_parameters().at("TransmitRate"), "15");
}

TEST(InitialRegistry, OnWindows98TheDriverKeysLieUnderTheNetClass)
{
    // The hive is built from default_scenario("98") alone, without a Machine.
    machine::RegistryHive hive = machine::initial_registry(machine::default_scenario("98"));
    EXPECT_NE(hive.find(RegistryRoot::LocalMachine, "System\\CurrentControlSet\\Services\\Class\\Net\\0001"), nullptr);
    EXPECT_EQ(hive.find(RegistryRoot::LocalMachine, kNtClass), nullptr);
}

TEST(InitialRegistry, ScenarioKeysMergeOverTheBuiltInOnesAndBadOnesAreNamed)
{
    // A null value removes the built-in .htm key, while other built-in keys stay. limited_user is
    // read alongside the registry.
    auto loaded = machine::parse_scenario(R"({"registry": {"HKEY_CLASSES_ROOT\\.htm": null,
        "HKEY_CURRENT_USER\\Software\\Test": {"Name": "x"}}, "limited_user": true})");
    ASSERT_TRUE(loaded.scenario) << loaded.error;
    EXPECT_FALSE(loaded.scenario->registry.contains("HKEY_CLASSES_ROOT\\.htm"));
    EXPECT_TRUE(loaded.scenario->registry.contains("HKEY_CLASSES_ROOT\\htmlfile\\shell\\open\\command"));
    EXPECT_TRUE(loaded.scenario->limited_user);

    struct Row {
        const char* json;
        const char* error;
    };
    // -1 is rejected as not a string, and 4294967296, one past the DWORD maximum, as out of range.
    // "0g" is not valid hex.
    const Row rows[] = {
        {R"({"registry": []})", "registry: expected an object"},
        {R"({"registry": {"Software\\X": {}}})", "registry.Software\\X: the key path begins with no root"},
        {R"({"registry": {"HKLM\\A\\\\B": {}}})", "registry.HKLM\\A\\\\B: empty key name"},
        {R"({"registry": {"HKLM\\A": {"V": -1}}})", "registry.HKLM\\A.V: expected a string"},
        {R"({"registry": {"HKLM\\A": {"V": 4294967296}}})", "registry.HKLM\\A.V: number out of range"},
        {R"({"registry": {"HKLM\\A": {"V": {"binary": "0g"}}}})", "registry.HKLM\\A.V: binary: expected pairs"},
        {R"({"class_devices": [{"driver_parameters": {"ESSID": 5}}]})",
         "class_devices[0].driver_parameters.ESSID: expected a string"},
        {R"({"limited_user": 1})", "limited_user: expected true or false"},
    };
    // Each expected error only has to appear somewhere in the full message.
    for (const Row& row : rows) {
        auto bad = machine::parse_scenario(row.json);
        EXPECT_FALSE(bad.scenario) << row.json;
        EXPECT_NE(bad.error.find(row.error), std::string::npos) << row.json << " gave: " << bad.error;
    }
}
