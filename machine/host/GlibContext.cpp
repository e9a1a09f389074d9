/*
 * Both helpers make the given context the thread default for their whole run, so sources made
 * while dispatching attach to it. One drains what is ready without blocking; the other blocks turn
 * by turn until a predicate holds or a deadline passes.
 */
#include "machine/host/GlibContext.h"

namespace machine::host {

void dispatch_pending(GMainContext* context, int most)
{
    const ContextScope scope(context);
    for (int i = 0; i < most && g_main_context_iteration(context, FALSE); ++i) {
    }
}

void dispatch_until(GMainContext* context, gint64 deadline_us, const std::function<bool()>& done)
{
    const ContextScope scope(context);
    while (!done()) {
        const gint64 left_us = deadline_us - g_get_monotonic_time();
        // The microseconds left are rounded up to whole milliseconds: 1500 µs gives a 2 ms timer,
        // so the wake never comes early.
        if (left_us <= 0)
            return;
        // Wakes the iteration at the deadline when nothing else does.
        GSource* timer = g_timeout_source_new(static_cast<guint>((left_us + 999) / 1000));
        g_source_set_callback(timer, [](gpointer) { return gboolean(G_SOURCE_REMOVE); }, nullptr, nullptr);
        g_source_attach(timer, context);
        g_main_context_iteration(context, TRUE);
        // The timer is destroyed whether or not it fired, so no stray source stays on the context.
        g_source_destroy(timer);
        g_source_unref(timer);
    }
}

}  // namespace machine::host
