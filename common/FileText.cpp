#include "common/FileText.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace machine {

std::optional<std::string> read_file_text(const std::filesystem::path& path, std::size_t limit, ReadUntil until)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    char chunk[4096];
    bool failed = false;
    while (text.size() < limit) {
        const ssize_t got = ::read(fd, chunk, std::min(sizeof chunk, limit - text.size()));
        if (got < 0 && errno == EINTR)
            continue;
        failed = got < 0;
        if (got <= 0)
            break;
        text.append(chunk, static_cast<std::size_t>(got));
        if (until == ReadUntil::LineEnd && text.find('\n') != std::string::npos)
            break;
    }
    ::close(fd);
    if (failed)
        return std::nullopt;
    return text;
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

bool write_file_text(const std::filesystem::path& path, std::string_view text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool written = write_all(fd, text);
    return ::close(fd) == 0 && written;
}

}  // namespace machine
