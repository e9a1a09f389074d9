#pragma once
// The ways a folder the program keeps files in can be someone else's to change: each made at a
// path, with what the program must say of it. Another user is played by chown (tests run as
// root here); without the right to, that row is skipped.

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace zephra_test {

enum class Untrusted { OtherUsers, OpenToAll, OpenToGroup, SymbolicLink };

struct UntrustedRow {
    const char* name;
    Untrusted kind;
};

inline constexpr UntrustedRow kUntrustedRows[] = {
    {"AnotherUsers", Untrusted::OtherUsers},
    {"OpenToAll", Untrusted::OpenToAll},
    {"OpenToItsGroup", Untrusted::OpenToGroup},
    {"ASymbolicLink", Untrusted::SymbolicLink},
};

// How a failing row is shown.
inline void PrintTo(const UntrustedRow& row, std::ostream* out)
{
    *out << row.name;
}

// Names a test of a table over the rows.
struct UntrustedRowName {
    template <typename Info>
    std::string operator()(const Info& row) const
    {
        return row.param.name;
    }
};

inline constexpr uid_t kOtherUser = 65534;

inline std::string UserName(uid_t uid)
{
    const passwd* entry = getpwuid(uid);
    return entry != nullptr ? entry->pw_name : "?";
}

struct UntrustedFolder {
    std::filesystem::path contents;  // where a planted entry goes: the folder, or what the link names
    std::string problem;             // the line the program says, "" when it cannot be made
};

// Makes `path` (its parent exists) the kind of folder `kind` names.
inline UntrustedFolder MakeUntrustedFolder(const std::filesystem::path& path, Untrusted kind)
{
    namespace fs = std::filesystem;
    const std::string owner = " (uid " + std::to_string(getuid()) + ")";
    switch (kind) {
    case Untrusted::OtherUsers:
        if (mkdir(path.c_str(), 0700) != 0 || chown(path.c_str(), kOtherUser, kOtherUser) != 0)
            return {path, ""};
        return {path, path.string() + ": owned by user " + UserName(kOtherUser) + " (uid " +
                          std::to_string(kOtherUser) + "), mode 0700: not used"};
    case Untrusted::OpenToAll:
    case Untrusted::OpenToGroup: {
        const mode_t mode = kind == Untrusted::OpenToAll ? 0777 : 0770;
        mkdir(path.c_str(), 0700);
        chmod(path.c_str(), mode);
        return {path, path.string() + ": owned by user " + UserName(getuid()) + owner + ", mode 0" +
                          (kind == Untrusted::OpenToAll ? "777" : "770") + ": not used"};
    }
    case Untrusted::SymbolicLink: {
        // Names a private folder of the user's: the link itself is what is not to be trusted.
        const fs::path target = path.string() + "-target";
        mkdir(target.c_str(), 0700);
        fs::create_directory_symlink(target, path);
        return {target, path.string() + ": a symbolic link, owned by user " + UserName(getuid()) + owner +
                            ", mode 0777: not used"};
    }
    }
    return {};
}

}  // namespace zephra_test
