/*
 * Runs a private dbus-daemon and serves iwd's D-Bus interfaces on it from a GLib main loop in a
 * thread of its own. The constructor starts the bus, connects, starts the thread and registers the
 * ObjectManager at "/". set_objects then adds Station and Network objects, always through
 * register_path, which hands each registration to that thread. Every method call lands in on_call
 * on that thread, which reads the replies the test set and appends to the call log. m_mutex guards
 * that shared state between the test's thread and the fake's.
 */
#include "FakeIwd.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <tuple>
#include <utility>

namespace host_test {
namespace {

// Introspection data for the interfaces the fake answers; register_path looks each one up by name,
// so an interface not listed here cannot be registered.
constexpr char kInterfaces[] = R"(<node>
  <interface name='org.freedesktop.DBus.ObjectManager'>
    <method name='GetManagedObjects'><arg type='a{oa{sa{sv}}}' direction='out'/></method>
  </interface>
  <interface name='net.connman.iwd.Station'><method name='Scan'/><method name='Disconnect'/></interface>
  <interface name='net.connman.iwd.Network'><method name='Connect'/></interface>
</node>)";

// Parses GVariant text against the given type; on failure it records a test failure naming the
// text and returns null.
GVariant* parse(const char* type, const std::string& text)
{
    GError* error = nullptr;
    GVariant* value = g_variant_parse(G_VARIANT_TYPE(type), text.c_str(), nullptr, nullptr, &error);
    EXPECT_NE(value, nullptr) << text << ": " << (error != nullptr ? error->message : "");
    if (error != nullptr)
        g_error_free(error);
    return value;
}

// Calls a method of the bus itself, synchronously, with a 5000 ms timeout; a failure becomes a
// test failure and a null reply, which callers skip.
GVariant* bus_call(GDBusConnection* connection, const char* method, GVariant* parameters)
{
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", method, parameters, nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    EXPECT_NE(reply, nullptr) << method << ": " << (error != nullptr ? error->message : "");
    if (error != nullptr)
        g_error_free(error);
    return reply;
}

// A message bus of the test's own: dbus-daemon with the session bus's rules, which let any
// connection own any name. Its address and its process id, read from its first two lines.
std::pair<std::string, pid_t> start_bus()
{
    // With --fork the command returns once the daemon runs in the background, so pclose does not
    // wait for the bus to exit.
    FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    EXPECT_NE(out, nullptr);
    if (out == nullptr)
        return {};
    char address[512] = "", pid[32] = "";
    // Both lines must arrive; if either read fails the pid text stays empty, atoi gives 0, and the
    // destructor then sends no signal.
    const bool read = std::fgets(address, sizeof address, out) != nullptr && std::fgets(pid, sizeof pid, out) != nullptr;
    pclose(out);
    EXPECT_TRUE(read) << "dbus-daemon did not start";
    std::string text = address;
    // fgets keeps the line's newline, which would otherwise end up inside the address handed to
    // GDBus.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return {text, static_cast<pid_t>(std::atoi(pid))};
}

}  // namespace

FakeIwd::FakeIwd() : m_context(g_main_context_new()), m_loop(g_main_loop_new(m_context, FALSE))
{
    std::tie(m_address, m_bus_pid) = start_bus();
    GError* error = nullptr;
    // MESSAGE_BUS_CONNECTION makes GDBus send Hello during setup, so the connection has a unique
    // name and can call RequestName later.
    m_connection = g_dbus_connection_new_for_address_sync(
        m_address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    EXPECT_NE(m_connection, nullptr) << (error != nullptr ? error->message : "");
    if (error != nullptr)
        g_error_free(error);
    m_info = g_dbus_node_info_new_for_xml(kInterfaces, nullptr);
    // The loop runs with m_context pushed as this thread's default context, so sources invoked on
    // m_context run here.
    m_thread = std::thread([this] {
        g_main_context_push_thread_default(m_context);
        g_main_loop_run(m_loop);
        g_main_context_pop_thread_default(m_context);
    });
    // Registered first, so it stays at index 0 of m_registrations, which set_objects keeps when it
    // drops the others.
    register_path("/", "org.freedesktop.DBus.ObjectManager");
}

FakeIwd::~FakeIwd()
{
    // The loop stops and the thread is joined before anything is torn down, so no call handler
    // runs against objects being freed.
    g_main_loop_quit(m_loop);
    m_thread.join();
    for (const guint registration : m_registrations)
        g_dbus_connection_unregister_object(m_connection, registration);
    // Calls held back by hang are released here without ever being answered.
    for (GDBusMethodInvocation* held : m_held)
        g_object_unref(held);
    g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
    g_object_unref(m_connection);
    g_dbus_node_info_unref(m_info);
    g_main_loop_unref(m_loop);
    g_main_context_unref(m_context);
    // kill with pid 0 would signal the whole process group, so a bus whose pid was never read is
    // left alone.
    if (m_bus_pid > 0)
        kill(m_bus_pid, SIGTERM);
}

std::string FakeIwd::address() const { return m_address; }

void FakeIwd::register_path(const std::string& path, const char* interface)
{
    // Static, so the vtable outlives every registration; only method calls are served, properties
    // are not.
    static const GDBusInterfaceVTable vtable{&FakeIwd::on_call, nullptr, nullptr, {}};
    // Registered from the fake's own thread, which answers the calls.
    std::promise<guint> registered;
    // The job captures locals by reference; they stay valid only because this function blocks on
    // the future below until the job has run.
    std::function<void()> job = [&] {
        registered.set_value(g_dbus_connection_register_object(m_connection, path.c_str(),
                                                               g_dbus_node_info_lookup_interface(m_info, interface),
                                                               &vtable, this, nullptr, nullptr));
    };
    // GDBus dispatches an object's calls to the thread-default context current at registration, so
    // registering from m_context's thread makes on_call run there.
    g_main_context_invoke(
        m_context,
        [](gpointer run) {
            (*static_cast<std::function<void()>*>(run))();
            return gboolean(G_SOURCE_REMOVE);
        },
        &job);
    // Blocks until the fake's thread has registered; 0 means GDBus refused the registration.
    const guint registration = registered.get_future().get();
    EXPECT_NE(registration, 0u) << path << " " << interface;
    m_registrations.push_back(registration);
}

void FakeIwd::set_objects(std::string managed)
{
    // Parsed before anything changes, so malformed text leaves the previous objects and
    // registrations in place.
    GVariant* objects = parse("a{oa{sa{sv}}}", managed);
    if (objects == nullptr)
        return;
    {
        const std::lock_guard lock(m_mutex);
        // Moved only after parse has read it; GetManagedObjects re-parses this stored text on each
        // call.
        m_objects = std::move(managed);
    }
    // Every object with a station or a network answers its calls; "/" stays first.
    for (std::size_t i = 1; i < m_registrations.size(); ++i)
        g_dbus_connection_unregister_object(m_connection, m_registrations[i]);
    m_registrations.resize(1);
    GVariantIter iter;
    g_variant_iter_init(&iter, objects);
    const char* path = nullptr;
    GVariant* interfaces = nullptr;
    // &o borrows the path from objects without a copy; @ gives interfaces a new reference, dropped
    // at the end of each pass.
    while (g_variant_iter_next(&iter, "{&o@a{sa{sv}}}", &path, &interfaces)) {
        for (const char* interface : {"net.connman.iwd.Station", "net.connman.iwd.Network"})
            if (GVariant* properties = g_variant_lookup_value(interfaces, interface, nullptr)) {
                // An object listing both interfaces gets two registrations on the same path.
                register_path(path, interface);
                g_variant_unref(properties);
            }
        g_variant_unref(interfaces);
    }
    g_variant_unref(objects);
}

void FakeIwd::own_name()
{
    // The reply is freed unread, so whether the name was actually granted is not checked here.
    if (GVariant* reply = bus_call(m_connection, "RequestName", g_variant_new("(su)", "net.connman.iwd", 0u)))
        g_variant_unref(reply);
}

void FakeIwd::drop_name()
{
    if (GVariant* reply = bus_call(m_connection, "ReleaseName", g_variant_new("(s)", "net.connman.iwd")))
        g_variant_unref(reply);
}

void FakeIwd::answer(const std::string& method, const std::string& error)
{
    const std::lock_guard lock(m_mutex);
    // An empty error string makes the method succeed again.
    m_errors[method] = error;
}

void FakeIwd::hang()
{
    const std::lock_guard lock(m_mutex);
    m_hang = true;
}

void FakeIwd::emit(const std::string& path, const char* interface, const char* member, const char* type,
                   const std::string& parameters)
{
    GVariant* value = parse(type, parameters);
    if (value == nullptr)
        return;
    GError* error = nullptr;
    // A null destination broadcasts the signal; GDBus takes signal parameters as a tuple, so
    // `type` names a tuple type.
    EXPECT_TRUE(g_dbus_connection_emit_signal(m_connection, nullptr, path.c_str(), interface, member, value, &error))
        << (error != nullptr ? error->message : "");
    if (error != nullptr)
        g_error_free(error);
}

std::vector<std::string> FakeIwd::calls() const
{
    const std::lock_guard lock(m_mutex);
    // Copied under the lock, since on_call appends from the fake's thread.
    return m_calls;
}

void FakeIwd::on_call(GDBusConnection*, const char*, const char* path, const char*, const char* method, GVariant*,
                      GDBusMethodInvocation* invocation, gpointer data)
{
    auto* self = static_cast<FakeIwd*>(data);
    // Held for the whole call, so each reply follows one consistent state of the test's settings.
    const std::lock_guard lock(self->m_mutex);
    // Recorded before any reply, so held and refused calls appear in calls() too.
    self->m_calls.push_back(std::string(method) + " " + path);
    if (std::string_view(method) == "GetManagedObjects") {
        // Left unanswered, so the caller waits until its own timeout.
        if (self->m_hang) {
            self->m_held.push_back(invocation);
            return;
        }
        GVariant* objects = parse("a{oa{sa{sv}}}", self->m_objects);
        // The objects become the single member of the reply tuple.
        g_dbus_method_invocation_return_value(invocation, g_variant_new_tuple(&objects, 1));
        return;
    }
    // operator[] adds an empty entry for a method never configured, so such methods succeed with
    // an empty reply.
    const std::string& error = self->m_errors[method];
    if (error.empty())
        g_dbus_method_invocation_return_value(invocation, nullptr);
    else
        g_dbus_method_invocation_return_dbus_error(invocation, error.c_str(), "refused by the test");
}

}  // namespace host_test
