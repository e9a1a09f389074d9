/*
 * Reads a user's login name with getpwuid_r into a local 16 KiB buffer; an error or no entry gives
 * nothing.
 */
#include "machine/LoginName.h"

#include <vector>

#include <pwd.h>

namespace machine {

std::optional<std::string> login_name(uid_t uid)
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return std::nullopt;
    return found->pw_name;
}

}  // namespace machine
