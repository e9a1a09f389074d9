/*
 * Small files go through raw descriptors: each reader opens one and hands it to read_all, which
 * always closes it, and each writer goes through create_file_text_at, with replacement writing a
 * fresh temporary beside the target and renaming it over the target.
 */
#include "common/FileText.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace machine {

namespace {

// A negative descriptor from a failed open yields nothing; any other descriptor is consumed and
// closed whatever happens.
std::optional<std::string> read_all(int fd, std::size_t limit, ReadUntil until)
{
    if (fd < 0)
        return std::nullopt;
    std::string text;
    char chunk[4096];
    bool failed = false;
    while (text.size() < limit) {
        // Each read asks only for what is left under the limit, so the text never exceeds it: with
        // a limit of 10, a larger file yields 10 bytes.
        const ssize_t got = ::read(fd, chunk, std::min(sizeof chunk, limit - text.size()));
        if (got < 0 && errno == EINTR)
            continue;
        // A read of zero is the end of the file and keeps what was read; only an error discards
        // it.
        failed = got < 0;
        if (got <= 0)
            break;
        text.append(chunk, static_cast<std::size_t>(got));
        // Bytes that arrived after the line end in the same read are kept.
        if (until == ReadUntil::LineEnd && text.find('\n') != std::string::npos)
            break;
    }
    ::close(fd);
    if (failed)
        return std::nullopt;
    return text;
}

// Unique among the process's writers, and with the process id among the user's processes.
std::string fresh_name(const std::string& name)
{
    static std::atomic<unsigned> count{0};
    // For the name state in process 1234, the first call gives .state.tmp-1234-0 and the next
    // .state.tmp-1234-1.
    return "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(count++);
}

}  // namespace

std::optional<std::string> read_file_text(const std::filesystem::path& path, std::size_t limit, ReadUntil until)
{
    return read_all(::open(path.c_str(), O_RDONLY | O_CLOEXEC), limit, until);
}

std::optional<std::string> read_file_text_at(int dir_fd, const std::string& name, std::size_t limit)
{
    return read_all(::openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC), limit,
                    ReadUntil::End);
}

bool write_all(int fd, std::string_view text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool create_file_text_at(int dir_fd, const std::string& name, std::string_view text, mode_t mode, bool sync)
{
    const int fd = ::openat(dir_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    bool written = write_all(fd, text) && (!sync || ::fsync(fd) == 0);
    // The file is closed even after a failed write, and a failed close also counts as a failure,
    // since an error can surface there.
    written = ::close(fd) == 0 && written;
    if (!written) {
        const int error = errno;  // what failed, for the caller to say
        ::unlinkat(dir_fd, name.c_str(), 0);
        errno = error;
    }
    return written;
}

bool replace_file_text_at(int dir_fd, const std::string& name, std::string_view text, mode_t mode)
{
    const std::string temporary = fresh_name(name);
    if (!create_file_text_at(dir_fd, temporary, text, mode))
        return false;
    if (::renameat(dir_fd, temporary.c_str(), dir_fd, name.c_str()) == 0)
        return true;
    ::unlinkat(dir_fd, temporary.c_str(), 0);
    return false;
}

bool write_file_text(const std::filesystem::path& path, std::string_view text)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0)
        return false;
    const bool written = replace_file_text_at(dir_fd, path.filename().string(), text);
    ::close(dir_fd);
    return written;
}

}  // namespace machine
