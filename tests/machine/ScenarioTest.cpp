/*
 * Checks reading scenarios from JSON. The default must survive being written and read back,
 * omitted fields keep built-in values, and the named system picks its built-in driver keys. Bad
 * input or a bad file gives an error naming the field or the file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "machine/Scenario.h"

using machine::parse_scenario;

TEST(Scenario, DefaultSurvivesWritingAndReadingBack)
{
    // Wireless settings and several faults are set away from the default, so the round trip has to
    // carry them.
    machine::Scenario original = machine::default_scenario();
    original.wireless["scan_time_ms"] = 2500;
    original.faults.failing_oids = {0x0D010102};
    original.faults.registry_read_only = true;
    original.faults.shell_error = 31;
    // The text dumped by scenario_to_json must parse back to an equal scenario.
    auto loaded = parse_scenario(machine::scenario_to_json(original).dump());
    ASSERT_TRUE(loaded.scenario) << loaded.error;
    EXPECT_EQ(*loaded.scenario, original);
    // wireless is compared again on its own, so a difference there is reported directly.
    EXPECT_EQ(loaded.scenario->wireless, original.wireless);
}

TEST(Scenario, DefaultDescribesAnXpMachineWithTheWirelessAdapterSecond)
{
    machine::Scenario s = machine::default_scenario();
    EXPECT_EQ(s.os, "xp");
    ASSERT_EQ(s.ip_adapters.size(), 2u);
    EXPECT_FALSE(s.ip_adapters[0].wireless);
    EXPECT_NE(s.ip_adapters[1].description.find("KX710"), std::string::npos);
    // rfind with position 0 checks that the service name begins with the given text.
    EXPECT_EQ(s.class_devices[1].service.rfind("QTND", 0), 0u);
    EXPECT_EQ(s.class_devices[1].driver_key, "{4D36E972-E325-11CE-BFC1-08002BE10318}\\0001");
    EXPECT_EQ(s.network.dns_servers.size(), 2u);
    EXPECT_FALSE(s.ip_adapters[1].gateways.empty());
}

TEST(Scenario, OmittedFieldsKeepTheBuiltInValues)
{
    // Only os and one fault are given; everything else must equal the built-in default.
    auto loaded = parse_scenario(R"({"os": "98", "faults": {"device_open_leaves_183": true}})");
    ASSERT_TRUE(loaded.scenario) << loaded.error;
    EXPECT_EQ(loaded.scenario->os, "98");
    EXPECT_TRUE(loaded.scenario->faults.device_open_leaves_183);
    EXPECT_EQ(loaded.scenario->ip_adapters, machine::default_scenario().ip_adapters);
}

// A scenario naming its system gets that system's machine; the devices it names are its own.
TEST(Scenario, TheSystemChoosesTheBuiltInDriverKeysUnlessTheScenarioNamesDevices)
{
    // 98 and me put the driver key under the Net class; 2000 and xp put it under the class GUID
    // key.
    const struct {
        const char* os;
        const char* driver_key;
    } rows[] = {{"98", "Net\\0001"},
                {"me", "Net\\0001"},
                {"2000", "{4D36E972-E325-11CE-BFC1-08002BE10318}\\0001"},
                {"xp", "{4D36E972-E325-11CE-BFC1-08002BE10318}\\0001"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.os);
        auto loaded = parse_scenario(std::string(R"({"os": ")") + row.os + R"("})");
        ASSERT_TRUE(loaded.scenario) << loaded.error;
        // A scenario that names only os equals the default scenario for that os.
        EXPECT_EQ(*loaded.scenario, machine::default_scenario(row.os));
        ASSERT_EQ(loaded.scenario->class_devices.size(), 2u);
        EXPECT_EQ(loaded.scenario->class_devices[1].driver_key, row.driver_key);
    }
    // Naming class_devices replaces the built-in list, so only the one device given remains, with
    // its own key.
    auto named = parse_scenario(
        R"({"os": "98", "class_devices": [{"description": "KX710 Wireless LAN", "driver_key": "Net\\0007"}]})");
    ASSERT_TRUE(named.scenario) << named.error;
    ASSERT_EQ(named.scenario->class_devices.size(), 1u);
    EXPECT_EQ(named.scenario->class_devices[0].driver_key, "Net\\0007");
}

TEST(Scenario, BadInputNamesTheField)
{
    struct Row {
        const char* json;
        const char* error;
    };
    // Each error gives the field's path, with array indices, then the reason.
    const Row rows[] = {
        {R"({"ip_adapters": [{"name": "a"}, {"name": 5}]})", "ip_adapters[1].name: expected a string"},
        {R"({"os": "vista"})", "os: unknown system"},
        {R"({"protocol_driver": {"service_start_pending_ms": -1}})", "protocol_driver.service_start_pending_ms: number out of range"},
        {R"({"default_language": 70000})", "default_language: number out of range"},
        {R"({"faults": {"open_fails": true}})", "faults.open_fails: unknown field"},
        {R"({"class_devices": [{"present": "yes"}]})", "class_devices[0].present: expected true or false"},
        {R"({"ip_adapters": [{"addresses": [{"mask": 24}]}]})", "ip_adapters[0].addresses[0].mask: expected a string"},
        {R"({"wireless": []})", "wireless: expected an object"},
        {R"({"wireless": {"networks": [{"bssid": "02:00:00:00:00:01", "ssid": "a", "channel": 0, "signal_dbm": -50}]}})",
         "scenario field wireless.networks[0].channel: expected an integer from 1 to 14"},
        {R"([1, 2])", "expected an object"},
        {R"({"os": )", "not valid JSON"},
    };
    for (const Row& row : rows) {
        auto loaded = parse_scenario(row.json);
        EXPECT_FALSE(loaded.scenario) << row.json;
        EXPECT_NE(loaded.error.find(row.error), std::string::npos) << row.json << " gave: " << loaded.error;
    }
}

TEST(Scenario, FileErrorsNameTheFile)
{
    // A file that cannot be opened gives an error naming its path.
    auto missing = machine::load_scenario_file("/nonexistent/zephra.json");
    EXPECT_FALSE(missing.scenario);
    EXPECT_NE(missing.error.find("/nonexistent/zephra.json"), std::string::npos);

    std::string path = testing::TempDir() + "zephra-bad-scenario.json";
    std::ofstream(path) << R"({"network": {"dns_servers": [1]}})";
    auto bad = machine::load_scenario_file(path);
    EXPECT_FALSE(bad.scenario);
    // An error inside a file still names the field with its index.
    EXPECT_NE(bad.error.find("network.dns_servers[0]"), std::string::npos) << bad.error;
    // The temporary file is removed only after the checks.
    std::remove(path.c_str());
}
