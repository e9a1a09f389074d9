#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "machine/host/WpaControl.h"

namespace {

namespace fs = std::filesystem;

class SocketFolder : public testing::Test {
protected:
    SocketFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "zephra-wpa-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    ~SocketFolder() override
    {
        for (int held : fds)
            ::close(held);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // A datagram socket bound at `name` (in the folder, unless a full path), as
    // wpa_supplicant's control interface is.
    std::string Bind(const fs::path& name)
    {
        const std::string path = (folder / name).string();
        // The earlier one stays open: a file system may give a freed number to the next file.
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        fds.push_back(fd);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        ::unlink(path.c_str());
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return path;
    }

    fs::path folder;
    std::vector<int> fds;
    std::unique_ptr<machine::host::WpaConnector> connector = machine::host::make_wpa_connector();
};

TEST_F(SocketFolder, SaysWhyASocketCannotBeOpened)
{
    EXPECT_EQ(connector->open((folder / "wlan0").string()).problem, "missing");
    std::ofstream(folder / "file") << "x";
    EXPECT_EQ(connector->open((folder / "file").string()).problem, "not a socket");
}

struct FolderChange {
    const char* name;
    std::function<void(const fs::path&)> change;  // done to the control folder
    bool still_there;
};

TEST_F(SocketFolder, TheSocketOpenedIsThereUntilItIsReplacedOrGone)
{
    const FolderChange rows[] = {
        {"replaced by a restarted daemon", [this](const fs::path& run) { Bind(run / "wlan0"); }, false},
        {"removed", [](const fs::path& run) { fs::remove(run / "wlan0"); }, false},
        {"its folder made anew",
         [this](const fs::path& run) {
             fs::remove_all(run);
             fs::create_directory(run);
             Bind(run / "wlan0");
         },
         false},
        {"its folder renamed and another made",
         [this](const fs::path& run) {
             fs::rename(run, run.string() + "-old");
             fs::create_directory(run);
             Bind(run / "wlan0");
         },
         false},
        {"another interface's socket made", [this](const fs::path& run) { Bind(run / "wlan1"); }, true},
        {"another file removed", [](const fs::path& run) { fs::remove(run / "note"); }, true},
    };
    for (const FolderChange& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path run = folder / row.name;
        fs::create_directory(run);
        std::ofstream(run / "note") << "x";
        const std::string path = Bind(run / "wlan0");
        auto fresh = machine::host::make_wpa_connector();
        const auto opening = fresh->open(path);
        ASSERT_TRUE(opening.channel) << opening.problem;
        EXPECT_TRUE(fresh->still_there(path));
        EXPECT_TRUE(fresh->still_there(path));
        row.change(run);
        EXPECT_EQ(fresh->still_there(path), row.still_there);
        EXPECT_EQ(fresh->still_there(path), row.still_there);
    }
}

TEST_F(SocketFolder, ACommandGoesOutWholeAndItsReplyComesBack)
{
    const std::string path = Bind("wlan0");
    const int daemon = fds.back();
    auto opening = connector->open(path);
    ASSERT_TRUE(opening.channel) << opening.problem;
    // The daemon's side: one datagram in, its reply to the sender's own socket.
    std::thread answer([daemon] {
        char command[256] = {};
        sockaddr_un sender{};
        socklen_t length = sizeof sender;
        const ssize_t got = ::recvfrom(daemon, command, sizeof command - 1, 0, reinterpret_cast<sockaddr*>(&sender), &length);
        const std::string reply = got > 0 && std::string(command, static_cast<std::size_t>(got)) == "GET_NETWORK 0 id_str"
                                      ? "\"zephra\""
                                      : "FAIL\n";
        ::sendto(daemon, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&sender), length);
    });
    const auto reply = opening.channel->request("GET_NETWORK 0 id_str");
    answer.join();
    EXPECT_EQ(reply, "\"zephra\"");
}

TEST_F(SocketFolder, ASocketTheUserMayNotWriteNamesItsGroup)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any socket";
    const std::string path = Bind("wlan0");
    ::chmod(path.c_str(), 0600);
    ::chown(path.c_str(), static_cast<uid_t>(-1), ::getgid());
    fs::permissions(path, fs::perms::none);
    EXPECT_TRUE(connector->open(path).problem.starts_with("permission denied: the user is not in its group "));
}

}  // namespace
