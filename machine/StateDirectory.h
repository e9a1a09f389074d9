#pragma once
// Where machines keep what outlives the program: $XDG_STATE_HOME/zephra/, else
// ~/.local/state/zephra/, one directory per machine.

#include <string>

#include "machine/PrivateFolder.h"

namespace machine {

// The directory of the machine a scenario file describes, or of the built-in machine when
// `scenario_file` is empty. Each file gets its own, named after it and after its full path,
// so that two scenarios never share one. "" when neither XDG_STATE_HOME nor HOME is set.
std::string machine_state_directory(const std::string& scenario_file);
// The directory of this computer's own machine for a wireless interface: "host-" and its name.
std::string host_machine_state_directory(const std::string& interface);

// Opens `directory`, creating it and its parents when missing; the directory itself, and the
// program's folder of machines when it lies in it, must be the user's alone (see PrivateFolder):
// a machine's state holds WEP keys in clear, and its registry names the command a link runs.
PrivateFolder open_state_directory(const std::string& directory);

// A short, stable name for a path (16 hex digits), for files named after one.
std::string path_code(const std::string& text);

}  // namespace machine
