/*
 * Keeps one file per top-level window of this process in a per-user folder and finds other live
 * processes' windows by reading those files back. The constructor opens the shared folder or, when
 * it is refused, a private temporary one. publish and withdraw write and unlink entries and track
 * them in m_published, so the destructor unlinks whatever is left. find_window searches the local
 * directory first and then scans the folder, deleting entries of dead processes.
 */
#include "apps/zephra/RuntimeWindowDirectory.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "framework/Window.h"
#include "common/FileText.h"
#include "machine/service/ServiceEndpoint.h"

namespace zephra_app {

namespace fs = std::filesystem;

namespace {

bool ProcessAlive(int pid)
{
    // Signal 0 only checks that the process exists; EPERM means it exists under another user, so
    // it still counts as alive.
    return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM);
}

// Entries are named "<pid>-<window>"; anything else in the folder is not ours.
bool ParseEntryName(const std::string& name, int& pid)
{
    const auto dash = name.find('-');
    if (dash == std::string::npos || dash == 0)
        return false;
    char* end = nullptr;
    // The pid must be all of the text before the first dash: "123-4567" gives 123, while "12a-3"
    // stops at 'a' and is refused.
    const long value = std::strtol(name.c_str(), &end, 10);
    if (end != name.c_str() + dash || value <= 0)
        return false;
    pid = static_cast<int>(value);
    return true;
}

// The handle carries the pid: 1234 becomes (1234 << 1) | 1 = 2469.
HWND ForeignHandle(int pid)
{
    // Handles of this process's windows are multiples of four; an odd value names none.
    return reinterpret_cast<HWND>((static_cast<std::uintptr_t>(pid) << 1) | 1U);
}

}  // namespace

fs::path RuntimeWindowDirectory::DefaultFolder() { return machine::service::runtime_folder(); }

RuntimeWindowDirectory::RuntimeWindowDirectory(const fs::path& folder, machine::MessageSink& err) : m_pid(getpid())
{
    m_folder = machine::service::open_runtime_folder(folder);
    if (m_folder.usable())
        return;
    err.say("zephra: " + m_folder.problem());
    m_folder = machine::PrivateFolder::make_temporary("zephra-windows");
    // Only a usable temporary folder is marked, so the destructor never removes a folder it did
    // not get.
    m_folder_is_temporary = m_folder.usable();
}

RuntimeWindowDirectory::~RuntimeWindowDirectory()
{
    for (HWND window : m_published)
        unlinkat(m_folder.fd(), EntryName(window).c_str(), 0);
    if (m_folder_is_temporary) {
        std::error_code ignored;
        fs::remove_all(m_folder.path(), ignored);
    }
}

std::string RuntimeWindowDirectory::EntryName(HWND window) const
{
    return std::to_string(m_pid) + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(window));
}

void RuntimeWindowDirectory::publish(HWND window)
{
    const fw::Window* w = fw::FromHandle(window);
    if (w == nullptr || w->is_child() || !m_folder.usable())
        return;
    // The entry holds the class, a newline, then the title. The handle is remembered only when the
    // write succeeded, so withdraw and the destructor unlink only files that were written.
    if (machine::replace_file_text_at(m_folder.fd(), EntryName(window), w->class_name + '\n' + w->text, 0600))
        m_published.insert(window);
}

void RuntimeWindowDirectory::withdraw(HWND window)
{
    // A window that was never published, or was already withdrawn, touches no file.
    if (m_published.erase(window) == 0)
        return;
    unlinkat(m_folder.fd(), EntryName(window).c_str(), 0);
}

HWND RuntimeWindowDirectory::find_window(LPCSTR class_name, LPCSTR title)
{
    if (HWND local = fw::LocalWindowDirectory().find_window(class_name, title))
        return local;
    // A class given as an integer atom cannot be compared with the entry's text, so it matches any
    // class, as a null class does.
    const bool by_class = class_name != nullptr && !IS_INTRESOURCE(class_name);
    for (const std::string& name : m_folder.names()) {
        int pid = 0;
        // Dot names and this process's own entries are passed over; its own windows were already
        // searched locally.
        if (name.front() == '.' || !ParseEntryName(name, pid) || pid == m_pid)
            continue;
        if (!ProcessAlive(pid)) {
            unlinkat(m_folder.fd(), name.c_str(), 0);
            continue;
        }
        const std::optional<std::string> entry = machine::read_file_text_at(m_folder.fd(), name);
        if (!entry || entry->empty())
            continue;
        const std::size_t line_end = entry->find('\n');
        const std::string_view entry_class = std::string_view(*entry).substr(0, line_end);
        // An entry with no newline is all class, with an empty title.
        const std::string_view entry_title =
            line_end == std::string::npos ? std::string_view() : std::string_view(*entry).substr(line_end + 1);
        if (title != nullptr && entry_title != title)
            continue;
        if (by_class && entry_class != class_name)
            continue;
        // The first matching entry in the folder's listing wins.
        return ForeignHandle(pid);
    }
    return nullptr;
}

}  // namespace zephra_app
