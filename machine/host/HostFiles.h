#pragma once
// The host's files (/sys, /proc, /etc, /run, /lib/modules) seen below one root folder, so
// that tests read a recorded tree instead of this computer's.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace machine::host {

// A file kept open and read again from its start at each look: for the small /sys files asked
// for every second, which then cost one read and no walk along their path.
class KeptFile {
public:
    KeptFile() = default;
    explicit KeptFile(int fd) : m_fd(fd) {}
    ~KeptFile();
    KeptFile(KeptFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    KeptFile& operator=(KeptFile&& other) noexcept;
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    // The first line as it is now, without its line end; nothing when it cannot be read (the
    // file was missing when opened, or has gone since).
    std::optional<std::string> first_line() const;

private:
    int m_fd = -1;
};

class HostFiles {
public:
    explicit HostFiles(std::filesystem::path root = "/") : m_root(std::move(root)) {}

    // The text of a file named by its absolute path on the host, at most kReadLimit bytes;
    // nothing when it cannot be read.
    std::optional<std::string> read(const std::string& path) const;
    // The first line of a file, without its line end.
    std::optional<std::string> read_line(const std::string& path) const;
    // The file kept open; one that cannot be opened reads as nothing.
    KeptFile keep_open(const std::string& path) const;
    // The names in a folder, sorted; empty when it cannot be listed.
    std::vector<std::string> list(const std::string& folder) const;
    bool exists(const std::string& path) const;
    // The last name of a symbolic link's target ("iwlwifi" for ../../bus/pci/drivers/iwlwifi).
    std::string link_name(const std::string& path) const;
    // The last-write time of a file; nothing when it is missing.
    std::optional<std::time_t> write_time(const std::string& path) const;
    // Where a host path is under the root.
    std::filesystem::path real(const std::string& path) const;

    static constexpr std::size_t kReadLimit = 1 << 20;

private:
    std::filesystem::path m_root;
};

}  // namespace machine::host
