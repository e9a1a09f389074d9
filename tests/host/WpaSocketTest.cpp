/*
 * Exercises the Unix datagram control socket of wpa_supplicant against a test daemon made of
 * sockets bound in a temporary folder. The fixture binds the daemon sockets and keeps their
 * descriptors. On its own thread, Serve plays one command's worth of daemon: it replies, stays
 * silent, or sends event lines on a schedule, while the test sends through a channel opened by the
 * connector. The tests cover why an open fails, noticing a socket that was replaced or removed,
 * reply deadlines, a daemon with a full queue, and a whole connect driven through WpaLink against
 * a fake supplicant.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "FakeHost.h"
#include "common/MessageSink.h"
#include "machine/Clock.h"
#include "machine/host/OwnNetwork.h"
#include "machine/host/WpaControl.h"
#include "machine/host/WpaLink.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder from mkdtemp. mkdtemp rewrites the XXXXXX in place, so the pattern
// must be a writable string passed by its data pointer.
class SocketFolder : public testing::Test {
protected:
    SocketFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "zephra-wpa-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    // Descriptors are closed before the folder is removed. remove_all is given an error_code, so a
    // failure here does not throw from the destructor.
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
        // A relative name lands in the folder. An absolute path replaces the folder entirely, as
        // path's operator/ does.
        const std::string path = (folder / name).string();
        // The earlier one stays open: a file system may give a freed number to the next file.
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        // The descriptor is kept in fds so the destructor closes it, and so fds.back() is the
        // socket just bound, ready for a daemon thread.
        fds.push_back(fd);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // snprintf cuts a path longer than sun_path rather than overrunning it. The unlink after
        // it clears any socket file left at the path so bind can make a new one, which is how a
        // restarted daemon is imitated.
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        ::unlink(path.c_str());
        // A failed bind is recorded, but the path is still returned and the test goes on.
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return path;
    }

    fs::path folder;
    std::vector<int> fds;
    // One connector shared within a test. The row test below makes a fresh one for each row.
    std::unique_ptr<machine::host::WpaConnector> connector = machine::host::make_wpa_connector();
};

TEST_F(SocketFolder, SaysWhyASocketCannotBeOpened)
{
    // Nothing exists at this path, so the problem is "missing". A regular file at the path gives
    // "not a socket" instead.
    EXPECT_EQ(connector->open((folder / "wlan0").string(), "").problem, "missing");
    std::ofstream(folder / "file") << "x";
    EXPECT_EQ(connector->open((folder / "file").string(), "").problem, "not a socket");
}

// One row of the table below: a name for the trace, a change made to the row's own run folder, and
// whether the opened socket must still count as there afterwards.
struct FolderChange {
    const char* name;
    std::function<void(const fs::path&)> change;  // done to the control folder
    bool still_there;
};

TEST_F(SocketFolder, TheSocketOpenedIsThereUntilItIsReplacedOrGone)
{
    // The first four rows replace or remove wlan0 itself, even by a new socket at the same path or
    // a folder swapped under it, so the socket counts as gone. The last two touch only its
    // neighbours, so it stays.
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
    // Each row gets its own run folder under the test folder, holding a note file and a wlan0
    // socket. A fresh connector opens that socket before the change.
    for (const FolderChange& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path run = folder / row.name;
        fs::create_directory(run);
        std::ofstream(run / "note") << "x";
        const std::string path = Bind(run / "wlan0");
        auto fresh = machine::host::make_wpa_connector();
        const auto opening = fresh->open(path, "");
        ASSERT_TRUE(opening.channel) << opening.problem;
        // still_there is asked twice before the change and twice after, so a first call cannot
        // alter what a second call answers.
        EXPECT_TRUE(fresh->still_there(path));
        EXPECT_TRUE(fresh->still_there(path));
        row.change(run);
        EXPECT_EQ(fresh->still_there(path), row.still_there);
        EXPECT_EQ(fresh->still_there(path), row.still_there);
    }
}

// What the daemon does with the one command it reads.
struct DaemonScript {
    // Events start when the command arrives and repeat every events_every_ms until events_for_ms
    // has passed. Both must be above zero for any event to be sent.
    int events_every_ms = 0;  // unsolicited event lines, from the command on; 0: none
    int events_for_ms = 0;
    // Counted from the command's arrival, like the event times, so events and the reply interleave
    // by their times.
    int reply_after_ms = -1;  // -1: no reply
};

// The daemon's side on `daemon`: one datagram in, then what `script` says, to the sender's own
// socket. Returns the sender's address.
std::string Serve(int daemon, const DaemonScript& script)
{
    pollfd readable{daemon, POLLIN, 0};
    // Five seconds without a command returns an empty sender, so a test whose client never sent
    // still ends.
    if (::poll(&readable, 1, 5000) != 1)
        return "";
    // One byte is held back from recvfrom so the command stays NUL-terminated when it is appended
    // to the reply text.
    char command[256] = {};
    sockaddr_un sender{};
    socklen_t length = sizeof sender;
    if (::recvfrom(daemon, command, sizeof command - 1, 0, reinterpret_cast<sockaddr*>(&sender), &length) < 0)
        return "";
    const auto start = std::chrono::steady_clock::now();
    // Each send sleeps until its own time counted from start, so a slow send cannot shift the ones
    // after it. With {10, 250, 260}, events go at 0, 10, ..., 240, twenty-five in all, and the
    // reply at 260.
    const auto send = [&](std::string_view text, int at_ms) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(at_ms));
        ::sendto(daemon, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&sender), length);
    };
    for (int at = 0; script.events_every_ms > 0 && at < script.events_for_ms; at += script.events_every_ms)
        send("<3>CTRL-EVENT-SCAN-STARTED ", at);
    if (script.reply_after_ms >= 0)
        send(std::string("OK: ") + command, script.reply_after_ms);
    // The address recvfrom filled in is the client's own bound socket, which is where the events
    // and reply went.
    return sender.sun_path;
}

TEST_F(SocketFolder, ACommandGoesOutWholeAndItsReplyComesBackToASocketInTheClientFolder)
{
    const std::string path = Bind("wlan0");
    const fs::path client = folder / "client";
    fs::create_directory(client);
    auto opening = connector->open(path, client.string());
    ASSERT_TRUE(opening.channel) << opening.problem;
    std::string sender;
    // The descriptor is captured by value when the thread is made. The script {0, 0, 0} means a
    // reply at once and no events.
    std::thread daemon([&, fd = fds.back()] { sender = Serve(fd, {0, 0, 0}); });
    // exchange sends the command and waits up to five seconds. The daemon echoes "OK: " and the
    // command it read, so an equal reply shows the command arrived whole in one datagram.
    const auto receipt = machine::host::exchange(*opening.channel, "GET_NETWORK 0 id_str", std::chrono::seconds(5));
    daemon.join();
    EXPECT_EQ(receipt.state, machine::host::WpaReceipt::State::Reply);
    EXPECT_EQ(receipt.reply, "OK: GET_NETWORK 0 id_str");
    // The client's socket was bound in the folder passed to open.
    EXPECT_EQ(fs::path(sender).parent_path(), client);
    // Dropping the channel removes its client socket file, which leaves the folder empty.
    opening.channel.reset();
    EXPECT_TRUE(fs::is_empty(client));
}

// One deadline case: the daemon's script, when the receipt is looked at, and the state that must
// then be reported.
struct DeadlineRow {
    const char* name;
    DaemonScript script;
    int look_after_ms;  // 0: the reply is waited for; else looked for this much later, without waiting
    machine::host::WpaReceipt::State state;
};

class ReplyDeadline : public SocketFolder, public testing::WithParamInterface<DeadlineRow> {};

TEST_P(ReplyDeadline, AReplyCountsOnlyWhenItCameWithinItsDeadlineAndEventLinesAreNoReply)
{
    using machine::host::WpaReceipt;
    // Every row's times are set against this 100 ms. Replies at 150, 200 or 260 fall after it;
    // replies at 10 or 25 fall before it.
    constexpr std::chrono::milliseconds kDeadline{100};
    const std::string path = Bind("wlan0");
    auto opening = connector->open(path, folder.string());
    ASSERT_TRUE(opening.channel) << opening.problem;
    std::thread daemon([&, fd = fds.back()] { Serve(fd, GetParam().script); });
    // The deadline is given at send, so it counts from when the command goes out, not from the
    // receive call.
    opening.channel->send("STATUS", kDeadline);
    if (GetParam().look_after_ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(GetParam().look_after_ms));
    // In a look-later row the receive waits zero time, so only what has already come is judged. A
    // reply at 10 ms looked at at 150 ms still counts; a reply at 150 ms looked at at 220 ms does
    // not.
    const WpaReceipt receipt = opening.channel->receive(GetParam().look_after_ms > 0 ? std::chrono::milliseconds(0) : kDeadline);
    daemon.join();
    EXPECT_EQ(receipt.state, GetParam().state);
    if (receipt.state == WpaReceipt::State::Reply) {
        EXPECT_EQ(receipt.reply, "OK: STATUS");
        return;
    }
    // A reply still on its way, or already there, is never taken as the next command's.
    opening.channel->send("PING", kDeadline);
    EXPECT_EQ(opening.channel->receive(kDeadline).state, WpaReceipt::State::TimedOut);
}

// Each row is named by its name field. With event lines, the reply still counts only if it arrives
// by 100 ms, however many event lines come before it.
INSTANTIATE_TEST_SUITE_P(
    Ways, ReplyDeadline,
    testing::Values(DeadlineRow{"NeverAnswers", {0, 0, -1}, 0, machine::host::WpaReceipt::State::TimedOut},
                    DeadlineRow{"AnswersAfterTheDeadline", {0, 0, 200}, 0, machine::host::WpaReceipt::State::TimedOut},
                    DeadlineRow{"SendsEventLinesUntilAfterTheDeadlineThenItsReply",
                                {10, 250, 260},
                                0,
                                machine::host::WpaReceipt::State::TimedOut},
                    DeadlineRow{"SendsEventLinesThenItsReplyInTime", {5, 20, 25}, 0,
                                machine::host::WpaReceipt::State::Reply},
                    DeadlineRow{"AnswersInTimeAndIsLookedForLater", {0, 0, 10}, 150,
                                machine::host::WpaReceipt::State::Reply},
                    DeadlineRow{"AnswersLateAndIsLookedForLater", {0, 0, 150}, 220,
                                machine::host::WpaReceipt::State::TimedOut}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SocketFolder, ADaemonWhoseQueueIsFullIsNotAnsweringRatherThanGone)
{
    using machine::host::WpaReceipt;
    const std::string path = Bind("wlan0");
    // The kernel queues a few datagrams for a socket nobody reads (net.unix.max_dgram_qlen), then
    // refuses more at once: the questions asked again every few seconds of a daemon that hangs
    // come to that after a minute. The daemon is still there; it does not answer.
    std::vector<std::unique_ptr<machine::host::WpaChannel>> channels;
    // Starting at Pending lets the loop run. It ends once a receive reports anything else, or
    // after a thousand channels.
    WpaReceipt::State last = WpaReceipt::State::Pending;
    for (int question = 0; question < 1000 && last == WpaReceipt::State::Pending; ++question) {
        // Each question opens another channel, and all of them are kept open. Since the daemon
        // socket is never read, its queue fills until a send is refused, and that refusal must
        // read as TimedOut.
        channels.push_back(connector->another_channel(path, folder.string()));
        ASSERT_TRUE(channels.back());
        channels.back()->send("PING", std::chrono::seconds(5));
        // A zero-wait receive right after each send reports whether that send has already been
        // settled.
        last = channels.back()->receive(std::chrono::milliseconds(0)).state;
    }
    EXPECT_EQ(last, WpaReceipt::State::TimedOut);
}

TEST_F(SocketFolder, AConnectOverTheSocketLeavesTheUsersNetworkAloneAndAddsOneOfOurs)
{
    const std::string path = Bind("wlan0");
    host_test::FakeSupplicant supplicant;
    // The user's own network is added first and copied, so its end state can be compared whole.
    const int users = supplicant.add_user_network("\"Home\"", 5);
    const auto before = supplicant.networks.at(users);
    std::atomic<bool> done = false;
    // The daemon answers every command at once, on its own thread, until the connect is over.
    std::thread daemon([&, fd = fds.back()] {
        // The 10 ms poll limits how long the thread takes to see done. Each datagram is handed
        // whole to the fake supplicant, and its answer goes back to that datagram's sender.
        while (!done) {
            pollfd readable{fd, POLLIN, 0};
            if (::poll(&readable, 1, 10) != 1)
                continue;
            char command[512] = {};
            sockaddr_un sender{};
            socklen_t length = sizeof sender;
            const ssize_t got = ::recvfrom(fd, command, sizeof command - 1, 0, reinterpret_cast<sockaddr*>(&sender), &length);
            // Empty or failed reads get no reply.
            if (got <= 0)
                continue;
            const std::string reply = supplicant.handle(std::string(command, static_cast<std::size_t>(got)));
            ::sendto(fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&sender), length);
        }
    });
    // The link runs on a virtual clock and a capturing sink, whose text is printed if the connect
    // does not end Done.
    machine::VirtualClock clock;
    machine::CapturingSink log;
    machine::host::WpaLink link(machine::host::make_wpa_connector(), {path, folder.string()}, std::chrono::seconds(5),
                                clock, log);
    machine::StationSettings settings;
    settings.ssid = "Harbour";
    machine::host::OwnNetworkConnect connect(link, settings, "zephra-1000");
    auto state = machine::host::OwnNetworkConnect::State::Running;
    // At most a hundred advances of 100 ms each, stopping as soon as the connect leaves Running.
    for (int look = 0; look < 100 && state == machine::host::OwnNetworkConnect::State::Running; ++look)
        state = connect.advance(std::chrono::milliseconds(100));
    // done is set only after the loop, so the daemon answers for the whole connect, and before
    // join, so the thread can end.
    done = true;
    daemon.join();
    EXPECT_EQ(state, machine::host::OwnNetworkConnect::State::Done) << log.text();
    // Two networks remain: the user's, unchanged, and exactly one tagged with the connect's name.
    // No other network was changed, and REASSOCIATE was sent once.
    ASSERT_EQ(supplicant.networks.size(), 2u);
    EXPECT_EQ(supplicant.networks.at(users), before);
    EXPECT_EQ(supplicant.tagged("\"zephra-1000\"").size(), 1u);
    EXPECT_EQ(supplicant.foreign_changes, std::vector<std::string>{});
    EXPECT_EQ(supplicant.count("REASSOCIATE"), 1);
}

TEST_F(SocketFolder, ASocketTheUserMayNotWriteNamesItsGroup)
{
    // Root passes the permission check regardless, so the denial this test needs cannot happen for
    // root.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any socket";
    // The socket is put in the user's own group and then stripped of every permission, so the open
    // is refused and the problem names that group.
    const std::string path = Bind("wlan0");
    ::chmod(path.c_str(), 0600);
    ::chown(path.c_str(), static_cast<uid_t>(-1), ::getgid());
    fs::permissions(path, fs::perms::none);
    EXPECT_TRUE(connector->open(path, "").problem.starts_with("permission denied: the user is not in its group "));
}

}  // namespace
