#pragma once
// NetworkManager's and iwd's clients live in a module of their own, libzephra_desktop_managers.so,
// that the program loads the first time it looks for either on this computer. On the simulated
// machine it never does, and so maps neither libnm nor GIO, nor what they pull in (some 4 MB
// of a tray's memory).

#include "machine/host/WifiManager.h"

namespace machine::host {

inline constexpr char kDesktopManagersModule[] = "libzephra_desktop_managers.so";
// The module's one export: a new WifiManagers that opens NetworkManager and iwd on the system
// bus. The module stays loaded until the program ends.
inline constexpr char kDesktopManagersEntry[] = "zephra_desktop_managers";
using DesktopManagersEntry = WifiManagers* (*)();

}  // namespace machine::host
