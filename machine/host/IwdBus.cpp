/*
 * Connects to a D-Bus message bus, follows which connection owns the name m_name, and passes that
 * owner's signals to the signal callback. The constructor starts the connection, and on_connected
 * subscribes to NameOwnerChanged before asking GetNameOwner. From then on, take_owner moves the
 * signal subscription to each new owner's unique name, and fail drops the owner when the bus is
 * lost. call sends a method call to the current owner, with its reply coming to on_reply. Every
 * asynchronous start runs inside a ContextScope for the bus's own context, which dispatch and wait
 * run. m_pending counts callbacks still due, so the destructor can wait for them.
 */
#include "machine/host/IwdBus.h"

#include <memory>

#include "machine/host/GlibContext.h"

namespace machine::host {
namespace {

constexpr char kBusName[] = "org.freedesktop.DBus";
constexpr char kBusPath[] = "/org/freedesktop/DBus";
// The timeout, in milliseconds, of the GetNameOwner call.
constexpr int kBusTimeoutMs = 10000;
// A tick takes at most this many of what has arrived; the rest waits for the next one.
constexpr int kMostDispatches = 64;

// A cancelled operation's error means the bus is shutting down, so it is not reported as a
// problem.
bool cancelled(const GError* error) { return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED); }

// Heap-held by call and freed by on_reply, carrying the reply callback through the GLib user-data
// pointer.
struct PendingCall {
    IwdBus* bus;
    IwdBus::Reply reply;
};

}  // namespace

IwdBus::IwdBus(const std::string& address, std::string name, OwnerChanged owner_changed, Signal signal)
    : m_context(g_main_context_new()), m_cancel(g_cancellable_new()), m_name(std::move(name)),
      m_owner_changed(std::move(owner_changed)), m_signal(std::move(signal))
{
    // With no address there is no connection: the owner counts as known and empty, and call
    // returns false.
    if (address.empty()) {
        m_problem = "has no address";
        m_owner_known = true;
        return;
    }
    const ContextScope scope(m_context);
    // Counted before the start because on_connected decrements it on every outcome, cancellation
    // included.
    ++m_pending;
    g_dbus_connection_new_for_address(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, m_cancel, &IwdBus::on_connected, this);
}

IwdBus::~IwdBus()
{
    // Cleared first so that teardown, including a fail from the closed handler, calls neither of
    // the user's callbacks.
    m_owner_changed = nullptr;
    m_signal = nullptr;
    {
        const ContextScope scope(m_context);
        g_cancellable_cancel(m_cancel);
        if (m_connection != nullptr) {
            // Removes the closed handler so a close after this point cannot reach this object.
            g_signal_handlers_disconnect_by_data(m_connection, this);
            if (m_signal_watch != 0)
                g_dbus_connection_signal_unsubscribe(m_connection, m_signal_watch);
            if (m_owner_watch != 0)
                g_dbus_connection_signal_unsubscribe(m_connection, m_owner_watch);
        }
    }
    // A cancelled call still runs its callback, which points here.
    wait([this] { return m_pending == 0; }, std::chrono::steady_clock::now() + std::chrono::seconds(1));
    // Closing and unreferencing wait until the pending callbacks are done or a second has passed.
    if (m_connection != nullptr) {
        g_dbus_connection_close(m_connection, nullptr, nullptr, nullptr);
        g_object_unref(m_connection);
    }
    g_object_unref(m_cancel);
    g_main_context_unref(m_context);
}

void IwdBus::on_connected(GObject*, GAsyncResult* result, gpointer data)
{
    auto* self = static_cast<IwdBus*>(data);
    --self->m_pending;
    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, &error);
    // On a failure other than cancellation, fail marks the owner known and empty and records the
    // problem.
    if (connection == nullptr) {
        if (!cancelled(error))
            self->fail("cannot be reached", error);
        g_error_free(error);
        return;
    }
    self->m_connection = connection;
    g_signal_connect(connection, "closed", G_CALLBACK(&IwdBus::on_closed), self);
    // Watched before it is asked, so that no change falls between the answer and the watch.
    self->m_owner_watch = g_dbus_connection_signal_subscribe(
        connection, kBusName, kBusName, "NameOwnerChanged", kBusPath, self->m_name.c_str(), G_DBUS_SIGNAL_FLAGS_NONE,
        &IwdBus::on_owner_changed, self, nullptr);
    // The bus answers who owns a name without starting anyone for it.
    ++self->m_pending;
    // NO_AUTO_START keeps the query from starting a service for the name. The answer comes to
    // on_name_owner.
    g_dbus_connection_call(connection, kBusName, kBusPath, kBusName, "GetNameOwner",
                           g_variant_new("(s)", self->m_name.c_str()), G_VARIANT_TYPE("(s)"),
                           G_DBUS_CALL_FLAGS_NO_AUTO_START, kBusTimeoutMs, self->m_cancel, &IwdBus::on_name_owner,
                           self);
}

void IwdBus::on_name_owner(GObject* source, GAsyncResult* result, gpointer data)
{
    auto* self = static_cast<IwdBus*>(data);
    --self->m_pending;
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (reply != nullptr) {
        const char* owner = nullptr;
        // The owner string is borrowed from the reply, and take_owner's by-value std::string
        // copies it before the reply is released.
        g_variant_get(reply, "(&s)", &owner);
        self->take_owner(owner);
        g_variant_unref(reply);
        return;
    }
    if (!cancelled(error)) {
        gchar* name = g_dbus_error_get_remote_error(error);
        // NameHasNoOwner is an ordinary answer meaning nobody holds the name now, so it becomes a
        // known empty owner; any other error is a failure.
        if (g_strcmp0(name, "org.freedesktop.DBus.Error.NameHasNoOwner") == 0)
            self->take_owner("");
        else
            self->fail("did not tell who owns the name", error);
        g_free(name);
    }
    g_error_free(error);
}

void IwdBus::on_owner_changed(GDBusConnection*, const char*, const char*, const char*, const char*,
                              GVariant* parameters, gpointer data)
{
    // Messages of any other shape are ignored. The third string is the new owner, which is empty
    // when the name was released.
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sss)")))
        return;
    const char* owner = nullptr;
    g_variant_get(parameters, "(&s&s&s)", nullptr, nullptr, &owner);
    static_cast<IwdBus*>(data)->take_owner(owner);
}

void IwdBus::take_owner(std::string owner)
{
    const bool first = !m_owner_known;
    m_owner_known = true;
    // The first report always goes through, even when empty, so m_owner_changed runs once the
    // owner is first known. Later repeats of the same owner do nothing.
    if (!first && owner == m_owner)
        return;
    m_owner = std::move(owner);
    // The old owner's subscription is dropped before a new one is made: going from ":1.42" to
    // ":1.57" leaves only the ":1.57" subscription.
    if (m_signal_watch != 0)
        g_dbus_connection_signal_unsubscribe(m_connection, m_signal_watch);
    m_signal_watch = 0;
    // The owner's own unique name: no other connection's signals reach the program.
    if (!m_owner.empty())
        m_signal_watch = g_dbus_connection_signal_subscribe(m_connection, m_owner.c_str(), nullptr, nullptr, nullptr,
                                                            nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &IwdBus::on_signal,
                                                            this, nullptr);
    if (m_owner_changed)
        m_owner_changed();
}

void IwdBus::on_signal(GDBusConnection*, const char*, const char* path, const char* interface, const char* member,
                       GVariant* parameters, gpointer data)
{
    auto* self = static_cast<IwdBus*>(data);
    if (self->m_signal)
        self->m_signal(path, interface, member, parameters);
}

void IwdBus::on_closed(GDBusConnection*, gboolean, GError* error, gpointer data)
{
    auto* self = static_cast<IwdBus*>(data);
    self->fail("closed the connection", error);
}

void IwdBus::fail(const char* what, const GError* error)
{
    // The problem text is the reason, followed by ": " and GLib's message when there is an error.
    m_problem = std::string(what) + (error != nullptr ? std::string(": ") + error->message : "");
    const bool had_owner = !m_owner.empty();
    m_owner_known = true;
    m_owner.clear();
    if (m_connection != nullptr && m_signal_watch != 0)
        g_dbus_connection_signal_unsubscribe(m_connection, m_signal_watch);
    m_signal_watch = 0;
    // m_owner_changed runs only when an owner was actually lost, so a failure before any owner was
    // known leaves it silent.
    if (had_owner && m_owner_changed)
        m_owner_changed();
}

bool IwdBus::call(const char* path, const char* interface, const char* method, GVariant* parameters, int timeout_ms,
                  Reply reply)
{
    // With nothing to send to, the reply callback never runs. The floating parameters are sunk and
    // released so they are not leaked.
    if (m_connection == nullptr || m_owner.empty()) {
        if (parameters != nullptr)
            g_variant_unref(g_variant_ref_sink(parameters));
        return false;
    }
    const ContextScope scope(m_context);
    ++m_pending;
    // A null reply type accepts any reply. The PendingCall is owned from here on by on_reply.
    g_dbus_connection_call(m_connection, m_owner.c_str(), path, interface, method, parameters, nullptr,
                           G_DBUS_CALL_FLAGS_NO_AUTO_START, timeout_ms, m_cancel, &IwdBus::on_reply,
                           new PendingCall{this, std::move(reply)});
    return true;
}

void IwdBus::on_reply(GObject* source, GAsyncResult* result, gpointer data)
{
    // The unique_ptr frees the PendingCall on every path out.
    const std::unique_ptr<PendingCall> call(static_cast<PendingCall*>(data));
    // The count drops even when cancelled; the destructor is waiting on it, so the bus pointer is
    // still valid here.
    --call->bus->m_pending;
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    // When cancelled, the reply callback is skipped. Otherwise it gets either a reply or an error
    // with the other null, and it only borrows both.
    if (!cancelled(error))
        call->reply(reply, error);
    if (reply != nullptr)
        g_variant_unref(reply);
    if (error != nullptr)
        g_error_free(error);
}

// At most kMostDispatches ready sources run per call, so a burst of messages cannot hold up the
// caller.
void IwdBus::dispatch() { dispatch_pending(m_context, kMostDispatches); }

void IwdBus::wait(const std::function<bool()>& done, std::chrono::steady_clock::time_point until)
{
    // The steady_clock deadline becomes a GLib monotonic time in microseconds. A deadline already
    // past gives a negative distance and so an end already reached.
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(until - std::chrono::steady_clock::now());
    dispatch_until(m_context, g_get_monotonic_time() + left.count(), done);
}

}  // namespace machine::host
