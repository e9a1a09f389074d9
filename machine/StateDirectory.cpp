/*
 * Chooses and opens the per-machine state directories. state_home finds the program's base folder
 * from XDG_STATE_HOME or HOME, and the two naming functions place one machine's folder under it.
 * open_state_directory creates that folder; when the folder sits directly in the base folder, the
 * base folder is opened through PrivateFolder too.
 */
#include "machine/StateDirectory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace machine {

namespace {

constexpr const char* kBuiltInMachine = "default";

// Only absolute values count. With neither set, the result is "", and callers then return "" or
// skip the base-folder branch.
std::string state_home()
{
    // A relative XDG_STATE_HOME is invalid and ignored, as the base-directory convention has it.
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/zephra";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/state/zephra";
    return "";
}

}  // namespace

// XORs each byte into the hash, then multiplies by a fixed constant, wrapping modulo 2^64. The 17
// bytes hold 16 zero-padded hex digits and the terminating NUL.
std::string path_code(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

std::string machine_state_directory(const std::string& scenario_file)
{
    const std::string home = state_home();
    if (home.empty())
        return "";
    if (scenario_file.empty())
        return home + "/" + kBuiltInMachine;
    std::error_code error;
    std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(scenario_file, error), error);
    // For example, /home/u/labs/cafe.json becomes "<home>/cafe-" followed by the code of its full
    // path, so two cafe.json files in different folders get different directories.
    return home + "/" + full.stem().string() + "-" + path_code(full.string());
}

std::string host_machine_state_directory(const std::string& interface)
{
    const std::string home = state_home();
    return home.empty() || interface.empty() ? "" : home + "/host-" + interface;
}

PrivateFolder open_state_directory(const std::string& directory)
{
    std::filesystem::path path = std::filesystem::path(directory).lexically_normal();
    // A trailing separator leaves an empty filename, so parent_path strips it and `parent` below
    // is the real enclosing folder.
    if (!path.has_filename())
        path = path.parent_path();
    const std::filesystem::path parent = path.parent_path();
    const std::string home = state_home();
    std::error_code ignored;
    if (!home.empty() && parent == std::filesystem::path(home).lexically_normal()) {
        // Only the folders above the base folder are made plainly. The base folder goes through
        // PrivateFolder::open like the machine's own, and a failure there is returned as is.
        std::filesystem::create_directories(parent.parent_path(), ignored);
        if (PrivateFolder machines = PrivateFolder::open(parent, true); !machines.usable())
            return machines;
    } else {
        std::filesystem::create_directories(parent, ignored);
    }
    return PrivateFolder::open(path, true);
}

}  // namespace machine
