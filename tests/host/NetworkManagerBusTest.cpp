// NetworkManager looked for on a system bus of the test's own, where it does not run but could
// be started on demand: the bus would start it for any message sent to its name.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <NetworkManager.h>

#include "machine/Clock.h"
#include "machine/host/DesktopManagers.h"
#include "machine/host/NetworkManagerBus.h"
#include "machine/host/NetworkManagerWifi.h"
#include "machine/host/RealHostAccess.h"

// posix_spawnp is given the test's environment so dbus-daemon inherits it.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using machine::CapturingSink;
using machine::VirtualClock;
using namespace machine::host;

class NetworkManagerBus : public testing::Test {
protected:
    // Runs once for the suite: a dbus-daemon with the configuration below listens on a socket in a
    // fresh temporary folder, and the system bus address is pointed at it so every open in these
    // tests reaches this bus.
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/zephra-nm-bus-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::create_directory(folder / "services");
        // The policy lets any client send to any name and own any name, so lookups behave as on an
        // open bus; servicedir lets the bus activate the NetworkManager name from nm.service.
        std::ofstream(folder / "bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:path="
            << (folder / "bus").string() << "</listen><servicedir>" << (folder / "services").string()
            << "</servicedir><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
               "<allow eavesdrop=\"true\"/><allow own=\"*\"/>"
               "</policy></busconfig>\n";
        // Started, it would only leave a mark: the test fails if it is ever started.
        std::ofstream(folder / "services" / "nm.service")
            << "[D-BUS Service]\nName=org.freedesktop.NetworkManager\nExec=/usr/bin/touch "
            << (folder / "started").string() << "\n";
        const std::string config = "--config-file=" + (folder / "bus.conf").string();
        char* arguments[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>(config.c_str()),
                             const_cast<char*>("--nofork"), nullptr};
        ASSERT_EQ(posix_spawnp(&daemon, "dbus-daemon", nullptr, nullptr, arguments, environ), 0);
        // dbus-daemon starts on its own, so the socket file is polled for up to 200 times 5 ms
        // before the suite gives up.
        for (int i = 0; i < 200 && !fs::exists(folder / "bus"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(fs::exists(folder / "bus"));
        // The last argument 1 overwrites any system bus address already set.
        setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + (folder / "bus").string()).c_str(), 1);
    }
    static void TearDownTestSuite()
    {
        // daemon stays 0 when spawning failed, and then there is nothing to stop.
        if (daemon > 0) {
            kill(daemon, SIGTERM);
            waitpid(daemon, nullptr, 0);
        }
        fs::remove_all(folder);
    }

    // wlan2 is the interface, 500 ms the deadline; the other two fields are passed as they stand.
    const WifiManagerPlace place{"wlan2", 1000, "alice", std::chrono::milliseconds(500)};
    VirtualClock clock;
    CapturingSink log;

    static inline fs::path folder;
    static inline pid_t daemon = 0;
};

TEST_F(NetworkManagerBus, NotRunningIsNoManagerAndIsNeverStarted)
{
    // Unforced, a missing NetworkManager gives nullptr with nothing logged, and the absent
    // "started" mark shows the lookup did not activate it.
    EXPECT_EQ(open_networkmanager(place, false, clock, log), nullptr);
    EXPECT_EQ(log.text(), "");
    EXPECT_FALSE(fs::exists(folder / "started"));
}

// As the program reaches it: through the module it loads on demand.
TEST_F(NetworkManagerBus, TheProgramsModuleLoadsAndLooksForItTheSameWay)
{
    // desktop_managers loads the module by name; unforced open gives nullptr, forced open a
    // manager that logs "not running" once, still without activating the service.
    std::unique_ptr<WifiManagers> managers = desktop_managers(kDesktopManagersModule);
    EXPECT_EQ(managers->open(WifiManagerKind::NetworkManager, place, false, clock, log), nullptr);
    std::unique_ptr<WifiManager> forced = managers->open(WifiManagerKind::NetworkManager, place, true, clock, log);
    ASSERT_NE(forced, nullptr) << log.text();
    EXPECT_FALSE(forced->refresh());
    EXPECT_EQ(log.text(), "zephra: NetworkManager: not running\n");
    EXPECT_FALSE(fs::exists(folder / "started"));
}

TEST_F(NetworkManagerBus, AModuleThatCannotBeLoadedIsSaidOnceAndOpensNoManager)
{
    // A library that cannot be loaded: each open, for both kinds, returns nullptr, while the log
    // holds exactly one line that starts with the fixed text and names the library.
    std::unique_ptr<WifiManagers> managers = desktop_managers("libzephra_no_such_module.so");
    for (const WifiManagerKind kind : {WifiManagerKind::NetworkManager, WifiManagerKind::Iwd})
        EXPECT_EQ(managers->open(kind, place, true, clock, log), nullptr);
    EXPECT_EQ(log.text().rfind("zephra: NetworkManager and iwd cannot be reached: ", 0), 0u) << log.text();
    EXPECT_NE(log.text().find("libzephra_no_such_module.so"), std::string::npos) << log.text();
    EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1);
}

TEST_F(NetworkManagerBus, ForcedItIsKeptUnboundAndSaidOnceUntilItComes)
{
    std::unique_ptr<WifiManager> manager = open_networkmanager(place, true, clock, log);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->kind(), WifiManagerKind::NetworkManager);
    // Two refreshes while it is missing still log a single line.
    EXPECT_FALSE(manager->refresh());
    EXPECT_FALSE(manager->refresh());
    EXPECT_EQ(log.text(), "zephra: NetworkManager: not running\n");
    // Nothing to ask it.
    EXPECT_FALSE(manager->request_scan());
    EXPECT_FALSE(manager->security(machine::StationSettings{}).has_value());
    manager.reset();
    EXPECT_FALSE(fs::exists(folder / "started"));
}

// name is printed as the row's label; properties builds a fresh variant the test releases; manages
// is what properties_manage must return.
struct DeviceRow {
    const char* name;
    GVariant* (*properties)();
    bool manages;
};

void PrintTo(const DeviceRow& row, std::ostream* out) { *out << row.name; }

// Builds an a{sv} like a device's properties with the Interface always wlan2; a null argument
// leaves that key out, which the rows use for missing keys. g_variant_ref_sink turns the floating
// reference into one the caller owns and drops with g_variant_unref.
GVariant* Device(GVariant* type, GVariant* state, GVariant* managed)
{
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&builder, "{sv}", "Interface", g_variant_new_string("wlan2"));
    if (type != nullptr)
        g_variant_builder_add(&builder, "{sv}", "DeviceType", type);
    if (state != nullptr)
        g_variant_builder_add(&builder, "{sv}", "State", state);
    if (managed != nullptr)
        g_variant_builder_add(&builder, "{sv}", "Managed", managed);
    return g_variant_ref_sink(g_variant_builder_end(&builder));
}
GVariant* Wifi(guint32 state, gboolean managed)
{
    return Device(g_variant_new_uint32(NM_DEVICE_TYPE_WIFI), g_variant_new_uint32(state), g_variant_new_boolean(managed));
}

class DeviceProperties : public testing::TestWithParam<DeviceRow> {};

// The rows give true only for a Wi-Fi DeviceType, a uint32 State that is activated or
// disconnected, and Managed true; an unavailable state, Managed false, a wired type, a missing
// key, a string State or a value that is not a dictionary all give false.
TEST_P(DeviceProperties, ManageOnlyAManagedAvailableWifiDevice)
{
    GVariant* properties = GetParam().properties();
    EXPECT_EQ(properties_manage(properties), GetParam().manages);
    g_variant_unref(properties);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DeviceProperties,
    testing::Values(
        DeviceRow{"connected", [] { return Wifi(NM_DEVICE_STATE_ACTIVATED, TRUE); }, true},
        DeviceRow{"disconnected", [] { return Wifi(NM_DEVICE_STATE_DISCONNECTED, TRUE); }, true},
        DeviceRow{"unavailable", [] { return Wifi(NM_DEVICE_STATE_UNAVAILABLE, TRUE); }, false},
        DeviceRow{"unmanaged", [] { return Wifi(NM_DEVICE_STATE_UNMANAGED, FALSE); }, false},
        DeviceRow{"not managed", [] { return Wifi(NM_DEVICE_STATE_ACTIVATED, FALSE); }, false},
        DeviceRow{"wired",
                  [] {
                      return Device(g_variant_new_uint32(NM_DEVICE_TYPE_ETHERNET),
                                    g_variant_new_uint32(NM_DEVICE_STATE_ACTIVATED), g_variant_new_boolean(TRUE));
                  },
                  false},
        DeviceRow{"no type",
                  [] { return Device(nullptr, g_variant_new_uint32(NM_DEVICE_STATE_ACTIVATED), g_variant_new_boolean(TRUE)); },
                  false},
        DeviceRow{"no managed",
                  [] {
                      return Device(g_variant_new_uint32(NM_DEVICE_TYPE_WIFI), g_variant_new_uint32(NM_DEVICE_STATE_ACTIVATED),
                                    nullptr);
                  },
                  false},
        DeviceRow{"state of another type",
                  [] {
                      return Device(g_variant_new_uint32(NM_DEVICE_TYPE_WIFI), g_variant_new_string("activated"),
                                    g_variant_new_boolean(TRUE));
                  },
                  false},
        DeviceRow{"not a dictionary", [] { return g_variant_ref_sink(g_variant_new_uint32(2)); }, false}));

}  // namespace
