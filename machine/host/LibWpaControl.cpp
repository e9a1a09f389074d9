// The control interface through Debian's libwpa_client: it binds the client's own socket,
// frames the requests and waits for the replies.
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wpa_ctrl.h>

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

std::string group_name(gid_t gid)
{
    const group* entry = ::getgrgid(gid);
    return entry != nullptr ? entry->gr_name : std::to_string(gid);
}

class LibWpaConnector final : public WpaConnector {
public:
    WpaOpening open(const std::string& socket_path) override
    {
        struct stat status {};
        if (::stat(socket_path.c_str(), &status) != 0)
            return {nullptr, errno == EACCES ? denied(socket_path) : "missing"};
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
        return {std::make_unique<LibWpaChannel>(control), ""};
    }

    bool still_there(const std::string& socket_path) override
    {
        struct stat status {};
        return ::stat(socket_path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_dev == m_device &&
               status.st_ino == m_inode;
    }

private:
    static std::string denied(const std::string& socket_path)
    {
        const std::string folder = socket_path.substr(0, socket_path.rfind('/'));
        struct stat status {};
        const std::string group = ::stat(folder.c_str(), &status) == 0 ? group_name(status.st_gid) : "?";
        return "permission denied: the user is not in its group " + group;
    }

    dev_t m_device = 0;
    ino_t m_inode = 0;
};

}  // namespace

std::unique_ptr<WpaConnector> make_wpa_connector()
{
    return std::make_unique<LibWpaConnector>();
}

}  // namespace machine::host
