#pragma once
// What the program asks NetworkManager's bus directly before its client has loaded: whether
// NetworkManager runs and whether it manages the interface.

#include <gio/gio.h>

#include <optional>
#include <string>

#include "machine/host/GlibContext.h"

namespace machine::host {

// Whether a device's properties (org.freedesktop.NetworkManager.Device, a{sv}) are those of a
// Wi-Fi device NetworkManager manages and has available; false where one is missing or odd.
bool properties_manage(GVariant* properties);

// A reply's error in one line, without D-Bus's name for it.
std::string problem_of(GError* error);

struct BusLook {
    std::optional<bool> running;   // whether NetworkManager holds its name; nothing: not told
    std::optional<bool> manages;   // whether it manages the interface as a Wi-Fi device
    std::string problem;           // why the bus did not tell
};

// Asks the system bus whether NetworkManager holds its name (never starting it) and, when it
// does, NetworkManager for the interface's device: its type, whether it manages it and its state.
// Three short requests, answered long before the client's first load (every object and profile)
// where the computer is slow; dispatched on `context` until `deadline_us` at most.
BusLook look_on_bus(GMainContext* context, const std::string& interface, gint64 deadline_us);

}  // namespace machine::host
