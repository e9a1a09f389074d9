/*
 * Works out where a machine's service lives: the per-user runtime folder, its preparation, the
 * four files named after the machine directory, and whether the process recorded in the lock file
 * still exists.
 */
#include "machine/service/ServiceEndpoint.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <unistd.h>

#include "common/FileText.h"
#include "machine/StateDirectory.h"

namespace machine::service {

namespace fs = std::filesystem;

fs::path runtime_folder()
{
    // Only an absolute XDG_RUNTIME_DIR is used; an empty or relative one falls back to /tmp with
    // the user id.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/')
        return fs::path(runtime) / "zephra";
    return fs::path("/tmp") / ("zephra-" + std::to_string(getuid()));
}

machine::PrivateFolder open_runtime_folder(const fs::path& folder)
{
    std::error_code ignored;
    // Errors creating the parents are ignored; PrivateFolder::open then reports what is wrong with
    // the folder itself.
    fs::create_directories(folder.parent_path(), ignored);
    return machine::PrivateFolder::open(folder, true);
}

std::string prepare_runtime_folder(const fs::path& folder)
{
    return open_runtime_folder(folder).problem();
}

ServiceEndpoint endpoint_for(const fs::path& folder, const std::string& machine_directory)
{
    std::error_code error;
    // weakly_canonical resolves the existing part of the path, so two spellings of one directory
    // give the same endpoint. All four files share one stem and differ only in suffix.
    const fs::path full = fs::weakly_canonical(fs::absolute(machine_directory, error), error);
    const std::string name = "machine-" + path_code(full.string());
    return {folder / (name + ".sock"), folder / (name + ".lock"), folder / (name + ".log"), folder / (name + ".state")};
}

bool service_process_alive(const ServiceEndpoint& endpoint)
{
    const std::optional<std::string> lock = read_file_text(endpoint.lock);
    // A missing or unreadable lock file means no service.
    if (!lock)
        return false;
    char* end = nullptr;
    const long pid = std::strtol(lock->c_str(), &end, 10);
    // Text without leading digits, a pid of 0 or less, or one beyond pid_t's range counts as no
    // service. A pid of 0 or less would make kill address process groups.
    if (end == lock->c_str() || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 only checks that the process exists. EPERM means it exists but may not be
    // signalled.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace machine::service
