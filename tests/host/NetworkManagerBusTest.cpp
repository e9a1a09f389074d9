// NetworkManager looked for on a system bus of the test's own, where it does not run but could
// be started on demand: the bus would start it for any message sent to its name.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "machine/Clock.h"
#include "machine/host/NetworkManagerWifi.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using machine::CapturingSink;
using machine::VirtualClock;
using namespace machine::host;

class NetworkManagerBus : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/zephra-nm-bus-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::create_directory(folder / "services");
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
        for (int i = 0; i < 200 && !fs::exists(folder / "bus"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(fs::exists(folder / "bus"));
        setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + (folder / "bus").string()).c_str(), 1);
    }
    static void TearDownTestSuite()
    {
        if (daemon > 0) {
            kill(daemon, SIGTERM);
            waitpid(daemon, nullptr, 0);
        }
        fs::remove_all(folder);
    }

    const WifiManagerPlace place{"wlan2", 1000, "alice", std::chrono::milliseconds(500)};
    VirtualClock clock;
    CapturingSink log;

    static inline fs::path folder;
    static inline pid_t daemon = 0;
};

TEST_F(NetworkManagerBus, NotRunningIsNoManagerAndIsNeverStarted)
{
    EXPECT_EQ(open_networkmanager(place, false, clock, log), nullptr);
    EXPECT_EQ(log.text(), "");
    EXPECT_FALSE(fs::exists(folder / "started"));
}

TEST_F(NetworkManagerBus, ForcedItIsKeptUnboundAndSaidOnceUntilItComes)
{
    std::unique_ptr<WifiManager> manager = open_networkmanager(place, true, clock, log);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->kind(), WifiManagerKind::NetworkManager);
    EXPECT_FALSE(manager->refresh());
    EXPECT_FALSE(manager->refresh());
    EXPECT_EQ(log.text(), "zephra: NetworkManager: not running\n");
    // Nothing to ask it.
    EXPECT_FALSE(manager->request_scan());
    EXPECT_FALSE(manager->security(machine::StationSettings{}).has_value());
    manager.reset();
    EXPECT_FALSE(fs::exists(folder / "started"));
}

}  // namespace
