#pragma once
// The program's own GLib main context, and what it asks NetworkManager's bus directly before its
// client has loaded: whether NetworkManager runs and whether it manages the interface.

#include <gio/gio.h>

#include <functional>
#include <optional>
#include <string>

namespace machine::host {

// The context is the thread's default while the client's objects are made and dispatched, so
// that libnm's calls and signals come back on it and on no other.
class ContextScope {
public:
    explicit ContextScope(GMainContext* context) : m_context(context) { g_main_context_push_thread_default(context); }
    ~ContextScope() { g_main_context_pop_thread_default(m_context); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    GMainContext* m_context;
};

// Dispatches the context until `done()` or the monotonic clock reaches `deadline_us`.
void dispatch_until(GMainContext* context, gint64 deadline_us, const std::function<bool()>& done);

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
