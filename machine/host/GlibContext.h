#pragma once
// A GLib main context of the program's own, as the desktop managers' clients use it: made the
// thread's default while their objects are made and dispatched, so that their calls and signals
// come back on it and on no other; dispatched without waiting at a look, or until something is
// done within a deadline.

#include <glib.h>

#include <functional>

namespace machine::host {

class ContextScope {
public:
    explicit ContextScope(GMainContext* context) : m_context(context) { g_main_context_push_thread_default(context); }
    ~ContextScope() { g_main_context_pop_thread_default(m_context); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    GMainContext* m_context;
};

// Runs what has arrived on the context, at most `most` dispatches of it; never waits.
void dispatch_pending(GMainContext* context, int most);
// Dispatches the context until `done()` or the monotonic clock (g_get_monotonic_time, the
// steady clock's) reaches `deadline_us`.
void dispatch_until(GMainContext* context, gint64 deadline_us, const std::function<bool()>& done);

}  // namespace machine::host
