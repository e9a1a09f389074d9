/*
 * Lays out a machine's C: drive inside a host folder. The constructor makes the Windows folder,
 * writes the miniport driver file stamped with the scenario's time and copies in the help program.
 * host_path maps a C: path onto that folder, matching names regardless of case. The destructor
 * removes the folder only when the drive is temporary.
 */
#include "machine/SystemDrive.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#include "common/FileText.h"

namespace machine {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Local "YYYY-MM-DD HH:MM:SS" as seconds since the epoch; nothing when it does not read.
std::optional<std::time_t> LocalTime(const std::string& text)
{
    std::tm tm{};
    if (strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &tm) == nullptr)
        return std::nullopt;
    // Set to -1 so mktime decides whether daylight saving applied on that date, instead of
    // assuming it.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

void WriteDriverFile(const fs::path& file, const std::string& time_text)
{
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const auto time = LocalTime(time_text);
    // An empty or unreadable time means no file, so a file left from an earlier run is removed.
    if (!time) {
        fs::remove(file, ec);
        return;
    }
    write_file_text(file, "miniport driver of the wireless adapter\n");
    const timespec times[2] = {{*time, 0}, {*time, 0}};
    // Both the access and the modification time become the scenario's time, with zero nanoseconds.
    utimensat(AT_FDCWD, file.c_str(), times, 0);
}

}  // namespace

SystemDrive::SystemDrive(fs::path root, bool temporary, const std::string& windows_name,
                         const std::string& driver_file_time, const fs::path& system_files)
    : m_root(std::move(root)), m_temporary(temporary), m_windows_name(windows_name)
{
    // An empty root means a drive with no files: nothing is made, and host_path answers nothing.
    if (m_root.empty())
        return;
    const fs::path windows = m_root / windows_name;
    std::error_code ec;
    fs::create_directories(windows, ec);
    WriteDriverFile(windows / kDriverFileRelative, driver_file_time);
    // A machine without the help program shows links with the default cursor.
    fs::copy_file(system_files / kHelpProgramName, windows / kHelpProgramName, fs::copy_options::overwrite_existing, ec);
}

SystemDrive::~SystemDrive()
{
    if (m_temporary && !m_root.empty()) {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
}

std::optional<fs::path> SystemDrive::host_path(const std::string& windows_path) const
{
    // Only drive C: followed by a separator maps; "D:\x" and "C:x" both give nothing.
    if (m_root.empty() || windows_path.size() < 3 || std::toupper(static_cast<unsigned char>(windows_path[0])) != 'C' ||
        windows_path[1] != ':' || (windows_path[2] != '\\' && windows_path[2] != '/'))
        return std::nullopt;
    fs::path result = m_root;
    std::string rest = windows_path.substr(3);
    std::size_t start = 0;
    // The <= keeps the last name, which has no separator after it; setting start past the end then
    // stops the loop. Empty names from doubled or trailing separators are skipped, and so is ".".
    while (start <= rest.size()) {
        const std::size_t end = rest.find_first_of("\\/", start);
        const std::string name = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? rest.size() + 1 : end + 1;
        if (name.empty() || name == ".")
            continue;
        // ".." gives nothing rather than stepping up a folder.
        if (name == "..")
            return std::nullopt;
        // The exact name first, then any entry that differs only in case.
        fs::path next = result / name;
        std::error_code ec;
        // If no entry matches in any case, the exact name is kept, so a path to a file not yet
        // made still maps.
        if (!fs::exists(next, ec))
            for (fs::directory_iterator it(result, ec), done; !ec && it != done; it.increment(ec))
                if (Lower(it->path().filename().string()) == Lower(name)) {
                    next = it->path();
                    break;
                }
        result = next;
    }
    return result;
}

fs::path MakeTemporaryDriveFolder()
{
    std::string pattern = (fs::temp_directory_path() / "zephra-drive-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated copy of the
    // pattern.
    buffer.push_back('\0');
    // No folder, no drive: the machine then has no files at all.
    return mkdtemp(buffer.data()) == nullptr ? fs::path() : fs::path(buffer.data());
}

fs::path ProgramFolder()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // On Linux, /proc/self/exe links to the running program. When it cannot be read, the current
    // folder is returned instead.
    return ec ? fs::current_path(ec) : exe.parent_path();
}

}  // namespace machine
