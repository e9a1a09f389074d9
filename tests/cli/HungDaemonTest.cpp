// The program on this computer's own machine, with a wpa_supplicant that takes commands and never
// answers them: its pictures of every page are taken as quickly as without a daemon, since no
// request waits longer than its deadline, and it says once, in one line, that the daemon does
// not answer.
#include <gtest/gtest.h>

#include <cstring>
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
#include "tests/support/ScopedTempFolder.h"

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

// A folder for one run: the program's runtime folder `run/zephra` with `runtime_mode`, and in
// `control` the daemon's socket, bound and never read.
class HungDaemon {
public:
    // A folder of its own: the suite's tests run side by side.
    HungDaemon(const std::string& interface, fs::perms runtime_mode)
        : m_temp("zephra-hung-daemon"), m_folder(m_temp.path())
    {
        if (m_folder.empty())
            return;
        fs::create_directories(m_folder / "run" / "zephra");
        fs::create_directories(m_folder / "control");
        fs::permissions(m_folder / "run", fs::perms::owner_all);
        fs::permissions(m_folder / "run" / "zephra", runtime_mode);
        const std::string socket_path = (m_folder / "control" / interface).string();
        m_daemon = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (socket_path.size() < sizeof address.sun_path) {
            socket_path.copy(address.sun_path, socket_path.size());
            m_bound = ::bind(m_daemon, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        }
    }
    ~HungDaemon()
    {
        ::close(m_daemon);
    }
    bool bound() const { return m_bound; }
    std::string folder() const { return m_folder.string(); }
    // Where the first command the daemon was sent came from; "" when none came.
    std::string first_sender() const
    {
        char command[4096];
        sockaddr_un sender{};
        socklen_t size = sizeof sender;
        if (::recvfrom(m_daemon, command, sizeof command, 0, reinterpret_cast<sockaddr*>(&sender), &size) < 0)
            return "";
        return std::string(sender.sun_path, ::strnlen(sender.sun_path, sizeof sender.sun_path));
    }

private:
    zephra_test::ScopedTempFolder m_temp;
    const fs::path m_folder;
    int m_daemon = -1;
    bool m_bound = false;
};

cli_test::Outcome TakePictures(const HungDaemon& daemon, const std::string& interface)
{
    return cli_test::RunProgram(daemon.folder(), "zephra",
                                {"--host", "--interface", interface, "--wpa-ctrl-dir", "control", "--snapshot", "pictures"},
                                kTimeoutSeconds);
}

int LinesWith(const std::string& text, const std::string& part)
{
    int count = 0;
    for (const std::string& line : cli_test::Lines(text))
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

TEST(HungDaemon, EveryPagesPictureIsTakenAndTheDaemonIsToldNotAnsweringOnce)
{
    const std::string interface = AnInterface();
    if (interface.empty())
        GTEST_SKIP() << "no network interface but the loopback";
    const HungDaemon daemon(interface, fs::perms::owner_all);
    ASSERT_TRUE(daemon.bound());
    const cli_test::Outcome run = TakePictures(daemon, interface);
    ASSERT_TRUE(WIFEXITED(run.status)) << run.errors;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.errors;
    EXPECT_EQ(LinesWith(run.errors, "/" + interface + ": not answering (no reply within"), 1) << run.errors;
    EXPECT_FALSE(fs::is_empty(fs::path(daemon.folder()) / "pictures"));
    EXPECT_EQ(fs::path(daemon.first_sender()).parent_path(), fs::path(daemon.folder()) / "run" / "zephra");
}

// Without a runtime folder of the user's alone, the client's socket is bound in a private
// folder of the program's own, never in the shared /tmp where another user could take its name.
TEST(HungDaemon, ARefusedRuntimeFolderIsSaidOnceAndTheRepliesComeToAPrivateFolder)
{
    const std::string interface = AnInterface();
    if (interface.empty())
        GTEST_SKIP() << "no network interface but the loopback";
    const HungDaemon daemon(interface, fs::perms::all);
    ASSERT_TRUE(daemon.bound());
    const cli_test::Outcome run = TakePictures(daemon, interface);
    ASSERT_TRUE(WIFEXITED(run.status)) << run.errors;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.errors;
    EXPECT_EQ(LinesWith(run.errors, "/run/zephra: "), 1) << run.errors;
    const fs::path client_folder = fs::path(daemon.first_sender()).parent_path();
    EXPECT_NE(client_folder, fs::temp_directory_path());
    EXPECT_EQ(client_folder.parent_path(), fs::temp_directory_path());
    EXPECT_FALSE(fs::exists(client_folder)) << "the private folder is removed at the end";
}

}  // namespace
