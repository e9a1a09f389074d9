/*
 * Maps absolute host paths below a root folder and reads them: whole text or its first line capped
 * at kReadLimit, descriptors kept open and reread from offset zero, sorted folder listings, link
 * target names and modification times. Failures come back as nothing, as empty values or as a
 * descriptor of -1.
 */
#include "machine/host/HostFiles.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string_view>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include "common/FileText.h"

namespace machine::host {

std::filesystem::path HostFiles::real(const std::string& path) const
{
    // Leading slashes are stripped so that operator/ appends instead of replacing the root:
    // "/sys/x" under "/tmp/t" gives "/tmp/t/sys/x", and an all-slash path gives the root itself.
    const std::string relative = path.substr(std::min(path.find_first_not_of('/'), path.size()));
    return m_root / relative;
}

namespace {

// The text up to its first line end.
std::string_view first_line_of(std::string_view text)
{
    return text.substr(0, std::min(text.find('\n'), text.size()));
}

}  // namespace

std::optional<std::string> HostFiles::read(const std::string& path) const
{
    return read_file_text(real(path), kReadLimit);
}

std::optional<std::string> HostFiles::read_line(const std::string& path) const
{
    auto text = read_file_text(real(path), kReadLimit, ReadUntil::LineEnd);
    // The text read may still hold the line end, so it is cut at the first one.
    if (text)
        text->resize(first_line_of(*text).size());
    return text;
}

KeptFile HostFiles::keep_open(const std::string& path) const
{
    // A failed open gives -1, which makes a KeptFile that reads as nothing.
    return KeptFile(::open(real(path).c_str(), O_RDONLY | O_CLOEXEC));
}

KeptFile::~KeptFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

KeptFile& KeptFile::operator=(KeptFile&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

std::optional<std::string> KeptFile::first_line() const
{
    if (m_fd < 0)
        return std::nullopt;
    // A /sys attribute read from offset 0 is made anew; its value is far shorter than this.
    char text[256];
    ssize_t got = -1;
    // pread at offset 0 needs no seek and leaves the file offset alone; it is retried when a
    // signal interrupts it.
    do
        got = ::pread(m_fd, text, sizeof text, 0);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        return std::nullopt;
    return std::string(first_line_of(std::string_view(text, static_cast<std::size_t>(got))));
}

std::vector<std::string> HostFiles::list(const std::string& folder) const
{
    std::vector<std::string> names;
    std::error_code ec;
    // An error when opening the folder or partway through the walk ends the listing with what was
    // gathered so far.
    for (std::filesystem::directory_iterator it(real(folder), ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool HostFiles::exists(const std::string& path) const
{
    std::error_code ec;
    return std::filesystem::exists(real(path), ec);
}

std::string HostFiles::link_name(const std::string& path) const
{
    // One readlink: anything but a link (or nothing there) fails it.
    char target[PATH_MAX];
    const ssize_t length = ::readlink(real(path).c_str(), target, sizeof target);
    // No bytes, a failure, or a target that fills the whole buffer (and may have been cut) gives
    // an empty name.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target)
        return "";
    return std::filesystem::path(std::string(target, static_cast<std::size_t>(length))).filename().string();
}

std::optional<std::time_t> HostFiles::write_time(const std::string& path) const
{
    struct stat status {};
    if (::stat(real(path).c_str(), &status) != 0)
        return std::nullopt;
    return status.st_mtime;
}

}  // namespace machine::host
