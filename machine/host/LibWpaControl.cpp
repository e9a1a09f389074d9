// The control interface through Debian's libwpa_client: it binds the client's own socket and
// closes it; the requests and replies go over that socket here, each within its deadline.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <grp.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wpa_ctrl.h>

#include "machine/host/InotifyRecords.h"
#include "machine/host/WpaControl.h"

namespace machine::host {

namespace {

// wpa_supplicant's replies fit in 4 KiB except the scan results, which we never ask it for.
constexpr std::size_t kReplyLimit = 16384;

using SteadyClock = std::chrono::steady_clock;
using WallClock = std::chrono::system_clock;

// One client socket, connected to the daemon's. The exchange is done here rather than by the
// library's request call, which waits 10 s for a reply and starts that wait again on every
// event line: the control interface is one datagram a command and one a reply, on the socket
// the library opened and closes. The kernel stamps each datagram with the time it came
// (SO_TIMESTAMP, socket(7)), so that a reply taken later, at a tick, is still judged by when
// it came.
class LibWpaChannel final : public WpaChannel {
public:
    explicit LibWpaChannel(wpa_ctrl* control) : m_control(control), m_fd(wpa_ctrl_get_fd(control))
    {
        const int on = 1;
        m_stamped = ::setsockopt(m_fd, SOL_SOCKET, SO_TIMESTAMP, &on, sizeof on) == 0;
    }
    ~LibWpaChannel() override { wpa_ctrl_close(m_control); }
    LibWpaChannel(const LibWpaChannel&) = delete;
    LibWpaChannel& operator=(const LibWpaChannel&) = delete;

    void send(std::string_view command, std::chrono::milliseconds deadline) override
    {
        if (m_state == WpaReceipt::State::TimedOut || m_state == WpaReceipt::State::Broken)
            return;
        m_due = SteadyClock::now() + deadline;
        m_wall_due = WallClock::now() + deadline;
        // A daemon that reads nothing fills the socket's queue: that is no answer either, and
        // must not hold the caller as a blocking send would.
        const ssize_t sent = ::send(m_fd, command.data(), command.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent == static_cast<ssize_t>(command.size()))
            m_state = WpaReceipt::State::Pending;
        else
            m_state = sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? WpaReceipt::State::TimedOut
                                                                            : WpaReceipt::State::Broken;
    }

    WpaReceipt receive(std::chrono::milliseconds wait) override
    {
        // Nothing sent since the last reply was taken: there is nothing to wait for.
        if (m_state == WpaReceipt::State::Reply)
            return {WpaReceipt::State::Broken, "", {}};
        const auto start = SteadyClock::now();
        const auto until = std::min(start + wait, m_due);
        const auto waited = [&] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
        };
        while (m_state == WpaReceipt::State::Pending) {
            std::string datagram(kReplyLimit, '\0');
            std::optional<WallClock::time_point> came;
            const ssize_t got = take(datagram, came);
            if (got > 0 && datagram[0] == '<')
                continue;
            if (got >= 0) {
                // One that came after its deadline is no answer: the daemon was not answering.
                if (came && *came > m_wall_due) {
                    m_state = WpaReceipt::State::TimedOut;
                    break;
                }
                datagram.resize(static_cast<std::size_t>(got));
                m_state = WpaReceipt::State::Reply;
                return {WpaReceipt::State::Reply, std::move(datagram), waited()};
            }
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                m_state = WpaReceipt::State::Broken;
                break;
            }
            const auto now = SteadyClock::now();
            if (now >= m_due) {
                m_state = WpaReceipt::State::TimedOut;
                break;
            }
            if (now >= until)
                return {WpaReceipt::State::Pending, "", waited()};
            pollfd readable{m_fd, POLLIN, 0};
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now);
            ::poll(&readable, 1, static_cast<int>(left.count()));
        }
        return {m_state, "", waited()};
    }

private:
    // One datagram, without waiting, and when it came where the kernel stamped it.
    ssize_t take(std::string& datagram, std::optional<WallClock::time_point>& came) const
    {
        iovec part{datagram.data(), datagram.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timeval))];
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = m_stamped ? control : nullptr;
        message.msg_controllen = m_stamped ? sizeof control : 0;
        const ssize_t got = ::recvmsg(m_fd, &message, MSG_DONTWAIT);
        for (cmsghdr* header = got >= 0 && m_stamped ? CMSG_FIRSTHDR(&message) : nullptr; header != nullptr;
             header = CMSG_NXTHDR(&message, header))
            if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_TIMESTAMP) {
                timeval stamp{};
                std::memcpy(&stamp, CMSG_DATA(header), sizeof stamp);
                came = WallClock::time_point(std::chrono::seconds(stamp.tv_sec) + std::chrono::microseconds(stamp.tv_usec));
            }
        return got;
    }

    wpa_ctrl* m_control;
    int m_fd;
    bool m_stamped = false;
    // The exchange under way: Reply once its reply was taken (the channel is free again).
    WpaReceipt::State m_state = WpaReceipt::State::Reply;
    SteadyClock::time_point m_due;
    WallClock::time_point m_wall_due;
};

// The folder that holds the daemon's control sockets.
std::string folder_of(const std::string& socket_path) { return socket_path.substr(0, socket_path.rfind('/')); }

std::string group_name(gid_t gid)
{
    const group* entry = ::getgrgid(gid);
    return entry != nullptr ? entry->gr_name : std::to_string(gid);
}

// What happens in the control folder (a socket made, removed or renamed; the folder itself
// removed or renamed), heard through inotify: while nothing has, the socket at a path in it is
// still the one it was, and finding that out costs one read that returns at once.
class FolderWatch {
public:
    FolderWatch() : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~FolderWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches `folder` from now on, in place of the folder watched before.
    void watch(const std::string& folder)
    {
        if (m_fd < 0)
            return;
        if (m_watch >= 0)
            ::inotify_rm_watch(m_fd, m_watch);
        m_watch = ::inotify_add_watch(m_fd, folder.c_str(),
                                      IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                          IN_MOVE_SELF | IN_ONLYDIR);
        changed();
    }
    // Whether something happened since the last call; always, where the folder cannot be
    // watched (no inotify, or not readable to the user), and once its watch has ended.
    bool changed()
    {
        if (m_watch < 0)
            return true;
        bool heard = false;
        alignas(inotify_event) char events[4096];
        for (;;) {
            const ssize_t got = ::read(m_fd, events, sizeof events);
            if (got > 0) {
                heard = true;
                // The folder's watch has ended (it was removed): from now on, a look each time.
                if (inotify_watch_ended({events, static_cast<std::size_t>(got)}, m_watch))
                    m_watch = -1;
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            // Nothing more waiting (EAGAIN); any other failure counts as a change.
            return heard || (got < 0 && errno != EAGAIN);
        }
    }

private:
    int m_fd;
    int m_watch = -1;
};

class LibWpaConnector final : public WpaConnector {
public:
    WpaOpening open(const std::string& socket_path, const std::string& client_folder) override
    {
        m_same = false;
        struct stat status {};
        if (::stat(socket_path.c_str(), &status) != 0)
            return {nullptr, unseen(socket_path)};
        // A socket found is looked at again once its folder is watched, so that no change after
        // that look goes unheard; a missing one costs no watch.
        m_folder.watch(folder_of(socket_path));
        if (::stat(socket_path.c_str(), &status) != 0)
            return {nullptr, unseen(socket_path)};
        if (!S_ISSOCK(status.st_mode))
            return {nullptr, "not a socket"};
        if (::access(socket_path.c_str(), R_OK | W_OK) != 0)
            return {nullptr, "permission denied: the user is not in its group " + group_name(status.st_gid)};
        errno = 0;
        wpa_ctrl* control = open_control(socket_path, client_folder);
        if (control == nullptr) {
            const int error = errno;
            if (error == EACCES || error == EPERM)
                return {nullptr, "permission denied: the user is not in its group " + group_name(status.st_gid)};
            if (error == ECONNREFUSED)
                return {nullptr, "refused: no wpa_supplicant answers on it"};
            return {nullptr, std::string("cannot be opened: ") + std::strerror(error)};
        }
        m_device = status.st_dev;
        m_inode = status.st_ino;
        m_same = true;
        return {std::make_unique<LibWpaChannel>(control), ""};
    }

    std::unique_ptr<WpaChannel> another_channel(const std::string& socket_path,
                                                const std::string& client_folder) override
    {
        wpa_ctrl* control = open_control(socket_path, client_folder);
        return control != nullptr ? std::make_unique<LibWpaChannel>(control) : nullptr;
    }

    bool still_there(const std::string& socket_path) override
    {
        // Once found replaced or gone, it stays so: the next open looks afresh.
        if (m_same && !m_folder.changed())
            return true;
        struct stat status {};
        m_same = m_same && ::stat(socket_path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
                 status.st_dev == m_device && status.st_ino == m_inode;
        return m_same;
    }

private:
    // The client's socket is bound in `client_folder`: in /tmp, another user could take its
    // name first.
    static wpa_ctrl* open_control(const std::string& socket_path, const std::string& client_folder)
    {
        return client_folder.empty() ? wpa_ctrl_open(socket_path.c_str())
                                     : wpa_ctrl_open2(socket_path.c_str(), client_folder.c_str());
    }

    // Why the socket could not be looked at, from the failed look's error.
    static std::string unseen(const std::string& socket_path)
    {
        if (errno != EACCES)
            return "missing";
        const std::string folder = folder_of(socket_path);
        struct stat status {};
        const std::string group = ::stat(folder.c_str(), &status) == 0 ? group_name(status.st_gid) : "?";
        return "permission denied: the user is not in its group " + group;
    }

    FolderWatch m_folder;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_same = false;  // the socket at the path was, at the last look, the one opened
};

}  // namespace

std::unique_ptr<WpaConnector> make_wpa_connector()
{
    return std::make_unique<LibWpaConnector>();
}

}  // namespace machine::host
