// The program on this computer's own machine, with a wpa_supplicant that takes commands and never
// answers them: its pictures of every page are taken as quickly as without a daemon, since no
// request waits longer than its deadline, and it says once, in one line, that the daemon does
// not answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/cli/RunProgram.h"
#include "tests/cli/TextLines.h"

namespace {

namespace fs = std::filesystem;

// Far beyond what the pictures take with a deadline of the program's own, and far below the
// 10 s a request waits in libwpa_client.
constexpr int kTimeoutSeconds = 5;

// An interface of this computer's that is up, other than the loopback, which the program does not
// take for an adapter; empty when there is none.
std::string AnInterface()
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/sys/class/net", error)) {
        unsigned long flags = 0;
        std::ifstream(entry.path() / "flags") >> std::hex >> flags;
        if (entry.path().filename() != "lo" && (flags & 1) != 0)
            return entry.path().filename().string();
    }
    return "";
}

TEST(HungDaemon, EveryPagesPictureIsTakenAndTheDaemonIsToldNotAnsweringOnce)
{
    const std::string interface = AnInterface();
    if (interface.empty())
        GTEST_SKIP() << "no network interface but the loopback";
    const fs::path folder = fs::path(testing::TempDir()) / "zephra-hung-daemon";
    fs::remove_all(folder);
    fs::create_directories(folder / "run");
    fs::create_directories(folder / "control");
    fs::permissions(folder / "run", fs::perms::owner_all);
    // The daemon's socket: bound, and never read.
    const std::string socket_path = (folder / "control" / interface).string();
    const int daemon = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    socket_path.copy(address.sun_path, socket_path.size());
    ASSERT_EQ(::bind(daemon, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const cli_test::Outcome run = cli_test::RunProgram(
        folder.string(), "zephra", {"--host", "--interface", interface, "--wpa-ctrl-dir", "control", "--snapshot", "pictures"},
        kTimeoutSeconds);
    ::close(daemon);
    ASSERT_TRUE(WIFEXITED(run.status)) << run.errors;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.errors;
    int said = 0;
    for (const std::string& line : cli_test::Lines(run.errors))
        said += line.find("/" + interface + ": not answering (no reply within") != std::string::npos ? 1 : 0;
    EXPECT_EQ(said, 1) << run.errors;
    EXPECT_FALSE(fs::is_empty(folder / "pictures"));
    fs::remove_all(folder);
}

}  // namespace
