/*
 * Opens a folder with POSIX calls and keeps a descriptor on it only after checking the object
 * actually opened: a real directory, owned by the current user, and not writable by group or
 * others. When a check fails, the folder's state and a one-line problem text say why, and no
 * descriptor is kept. `open` may first create the folder with mode 0700, and `make_temporary`
 * builds a fresh folder with `mkdtemp` and then checks it through `open`. The move operations hand
 * the descriptor over and leave the source at -1 and Unusable, so exactly one object closes it.
 */
#include "machine/PrivateFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "machine/LoginName.h"

namespace machine {

namespace {

// Group or other write bits; any one of them makes the folder Untrusted.
constexpr mode_t kOthersChange = S_IWGRP | S_IWOTH;
// Every group and other bit; any one of them set gets the folder narrowed to its owner bits.
constexpr mode_t kOthersAny = S_IRWXG | S_IRWXO;

std::string describe(const struct stat& info)
{
    char mode[8];
    // The permission bits in four octal digits: st_mode 040755 masked with 07777 prints "0755",
    // which fits the buffer with its terminating zero.
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return "owned by user " + login_name(info.st_uid).value_or("?") + " (uid " + std::to_string(info.st_uid) + "), mode " + mode;
}

}  // namespace

PrivateFolder PrivateFolder::open(const std::filesystem::path& path, bool create)
{
    PrivateFolder folder;
    folder.m_path = path;
    // EEXIST is accepted because the path may already be there, possibly as something other than a
    // folder; the open below sorts out which.
    if (create && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        folder.m_problem = "cannot create " + path.string() + ": " + std::strerror(errno);
        return folder;
    }
    // O_NOFOLLOW makes a symbolic link at the end of the path fail the open, and O_DIRECTORY makes
    // any other non-folder fail with ENOTDIR.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // errno is saved first because the lstat below may overwrite it.
        const int error = errno;
        struct stat link {};
        // lstat separates a symbolic link, which is Untrusted, from a plain failure, which leaves
        // the folder Unusable.
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            folder.m_state = State::Untrusted;
            folder.m_problem = path.string() + ": a symbolic link, " + describe(link) + ": not used";
        } else {
            folder.m_problem = path.string() + ": " + (error == ENOTDIR ? "not a folder" : std::strerror(error));
        }
        return folder;
    }
    struct stat info {};
    // fstat on the descriptor, so the owner and mode checked belong to the object opened, not to
    // whatever the path names later.
    if (::fstat(fd, &info) != 0 || info.st_uid != ::getuid() || (info.st_mode & kOthersChange) != 0) {
        ::close(fd);
        folder.m_state = State::Untrusted;
        folder.m_problem = path.string() + ": " + describe(info) + ": not used";
        return folder;
    }
    // No one else could have put anything in it; what others could read is theirs no more.
    if ((info.st_mode & kOthersAny) != 0 && ::fchmod(fd, info.st_mode & 0700) != 0) {
        ::close(fd);
        // Masking with 0700 keeps only the owner bits: a mode of 0755 becomes 0700.
        folder.m_problem = path.string() + ": cannot be made private: " + std::strerror(errno);
        return folder;
    }
    // The folder now owns the descriptor, and its destructor closes it.
    folder.m_fd = fd;
    folder.m_state = State::Usable;
    return folder;
}

PrivateFolder PrivateFolder::make_temporary(const std::string& prefix)
{
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder with mode 0700.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        PrivateFolder folder;
        folder.m_problem = "cannot create a folder in " + std::filesystem::temp_directory_path().string() + ": " +
                           std::strerror(errno);
        return folder;
    }
    // create is false since mkdtemp already made the folder; open still runs every check on it.
    return open(pattern, false);
}

std::vector<std::string> PrivateFolder::names() const
{
    std::vector<std::string> names;
    // Through a descriptor of its own: a listing moves its descriptor's position.
    const int list_fd = m_fd < 0 ? -1 : ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // closedir also closes list_fd, so the descriptor needs closing by hand only when fdopendir
    // fails.
    const std::unique_ptr<DIR, int (*)(DIR*)> list(list_fd < 0 ? nullptr : ::fdopendir(list_fd), ::closedir);
    if (!list) {
        if (list_fd >= 0)
            ::close(list_fd);
        return names;
    }
    while (const dirent* entry = ::readdir(list.get()))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    return names;
}

PrivateFolder::~PrivateFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1)),
      m_state(std::exchange(other.m_state, State::Unusable)), m_problem(std::move(other.m_problem))
{
}

// Closes its own descriptor before taking the other's; the self-check keeps a self-move from
// closing the descriptor it still holds.
PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_path = std::move(other.m_path);
        m_fd = std::exchange(other.m_fd, -1);
        m_state = std::exchange(other.m_state, State::Unusable);
        m_problem = std::move(other.m_problem);
    }
    return *this;
}

}  // namespace machine
