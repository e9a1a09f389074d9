#pragma once
// A user's login name, from the system's user database.

#include <optional>
#include <string>
#include <sys/types.h>

namespace machine {

// The login name of the user `uid`; nothing when the user database has none.
std::optional<std::string> login_name(uid_t uid);

}  // namespace machine
