#pragma once
// A folder the program writes into and believes what it finds in: the user's own, a real
// folder (not a symbolic link), and one no one else may change. Held open, so that what is
// done in it goes through the folder that was checked (the *at calls on fd()), not through a
// path that may have been swapped since.

#include <filesystem>
#include <string>
#include <vector>

namespace machine {

class PrivateFolder {
public:
    enum class State {
        Usable,
        Unusable,   // cannot be created or opened, or is not a folder
        Untrusted,  // another user's, open to others' changes, or a symbolic link
    };

    PrivateFolder() = default;
    // Opens `path`, creating it (mode 0700) when `create` and it is missing; its parent must
    // exist. A folder of the user's own that others may read but not change is made private.
    static PrivateFolder open(const std::filesystem::path& path, bool create);
    // A fresh folder of the program's own under the temporary directory (mode 0700).
    static PrivateFolder make_temporary(const std::string& prefix);

    ~PrivateFolder();
    PrivateFolder(PrivateFolder&& other) noexcept;
    PrivateFolder& operator=(PrivateFolder&& other) noexcept;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    State state() const { return m_state; }
    bool usable() const { return m_state == State::Usable; }
    int fd() const { return m_fd; }
    const std::filesystem::path& path() const { return m_path; }
    // The names of the entries in it, "." and ".." left out; none when it is not usable.
    std::vector<std::string> names() const;
    // What is wrong, in one line that starts with the folder, e.g. "/tmp/zephra-1000: owned by
    // user mallory (uid 1001), mode 0777: not used"; "" when usable.
    const std::string& problem() const { return m_problem; }

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    State m_state = State::Unusable;
    std::string m_problem;
};

}  // namespace machine
