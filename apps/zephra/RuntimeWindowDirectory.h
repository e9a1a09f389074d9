#pragma once
// The top-level windows of all of the user's Zephra processes, so that a second copy finds
// the first by its title. Each process keeps one file per top-level window in a per-user
// folder (name: process id and window, content: class and title), written atomically and
// removed when the window goes; entries of processes that have died are ignored and swept.
// A folder that is not the user's alone (another user's, open to others, a symbolic link) is
// neither written to nor read: the process says so and keeps its windows in a private folder
// of its own, where no other copy finds them.

#include <filesystem>
#include <set>

#include "common/MessageSink.h"
#include "framework/WindowDirectory.h"
#include "machine/PrivateFolder.h"

namespace zephra_app {

class RuntimeWindowDirectory final : public fw::WindowDirectory {
public:
    // $XDG_RUNTIME_DIR/zephra, else /tmp/zephra-<uid>: the machine service's folder too.
    static std::filesystem::path DefaultFolder();

    // `err` hears, in one line, why `folder` is not used.
    explicit RuntimeWindowDirectory(const std::filesystem::path& folder,
                                    machine::MessageSink& err = machine::standard_error());
    ~RuntimeWindowDirectory() override;
    RuntimeWindowDirectory(const RuntimeWindowDirectory&) = delete;
    RuntimeWindowDirectory& operator=(const RuntimeWindowDirectory&) = delete;

    // Writes (or rewrites) the entry of one of this process's top-level windows.
    void publish(HWND window);
    void withdraw(HWND window);

    // This process's windows first, then the other processes'. A window of another process
    // comes back as a handle that names no window here (there is nothing to send it).
    HWND find_window(LPCSTR class_name, LPCSTR title) override;

private:
    std::string EntryName(HWND window) const;

    machine::PrivateFolder m_folder;
    bool m_folder_is_temporary = false;
    int m_pid;
    std::set<HWND> m_published;
};

}  // namespace zephra_app
