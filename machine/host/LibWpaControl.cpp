// The control interface through Debian's libwpa_client: it binds the client's own socket,
// frames the requests and waits for the replies.
#include <cerrno>
#include <cstring>
#include <grp.h>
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

class LibWpaChannel final : public WpaChannel {
public:
    explicit LibWpaChannel(wpa_ctrl* control) : m_control(control) {}
    ~LibWpaChannel() override { wpa_ctrl_close(m_control); }
    LibWpaChannel(const LibWpaChannel&) = delete;
    LibWpaChannel& operator=(const LibWpaChannel&) = delete;

    std::optional<std::string> request(std::string_view command) override
    {
        std::string reply(kReplyLimit, '\0');
        std::size_t length = reply.size() - 1;
        if (wpa_ctrl_request(m_control, command.data(), command.size(), reply.data(), &length, nullptr) != 0)
            return std::nullopt;
        reply.resize(std::min(length, kReplyLimit - 1));
        return reply;
    }

private:
    wpa_ctrl* m_control;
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
    WpaOpening open(const std::string& socket_path) override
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
        wpa_ctrl* control = wpa_ctrl_open(socket_path.c_str());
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
