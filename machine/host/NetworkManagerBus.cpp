/*
 * Asks the system bus, never starting NetworkManager, whether NetworkManager holds its name, then
 * for its device for the interface, then for that device's properties; each request is sent from
 * the callback of the one before. A Look holds this chain on the heap. m_pending counts the
 * requests still out and abandon() cancels them. The Look deletes itself only once it is abandoned
 * with nothing pending, so a late callback never reaches freed memory. look_on_bus dispatches the
 * context until the Look is done or the shared deadline passes, copies the answer and abandons the
 * Look.
 */
#include "machine/host/NetworkManagerBus.h"

#include <NetworkManager.h>

#include <algorithm>

#include "machine/host/NetworkManagerProfiles.h"

namespace machine::host {

namespace {

// The value of `key` when it has `type`; nothing for another type or none.
template <class T>
std::optional<T> property(GVariant* properties, const char* key, const GVariantType* type, T (*get)(GVariant*))
{
    // The lookup checks the type itself, so "State" stored as anything but a uint32 gives nothing
    // rather than a wrong value; the value is released after `get` has read it.
    GVariant* value = g_variant_lookup_value(properties, key, type);
    if (value == nullptr)
        return std::nullopt;
    const T read = get(value);
    g_variant_unref(value);
    return read;
}

// The requests of one look, in order. Held by its requests too: one still out when the wait
// ends frees it when it comes back.
class Look {
public:
    Look(std::string interface, gint64 deadline_us)
        : m_interface(std::move(interface)), m_deadline_us(deadline_us), m_cancellable(g_cancellable_new())
    {
    }
    ~Look()
    {
        g_object_unref(m_cancellable);
        if (m_bus != nullptr)
            g_object_unref(m_bus);
    }
    Look(const Look&) = delete;
    Look& operator=(const Look&) = delete;

    void start()
    {
        ++m_pending;
        g_bus_get(G_BUS_TYPE_SYSTEM, m_cancellable, &Look::on_bus, this);
    }
    // Ends the look: what is still out is cancelled and frees it.
    void abandon()
    {
        m_abandoned = true;
        g_cancellable_cancel(m_cancellable);
        release();
    }

    BusLook answer;
    bool done = false;

private:
    void release()
    {
        if (m_abandoned && m_pending == 0)
            delete this;
    }
    void call(const char* destination, const char* path, const char* interface, const char* method,
              GVariant* arguments, const GVariantType* reply, GAsyncReadyCallback then)
    {
        // Each request gets the time left to the one deadline, at least 1 ms: with 250 ms left it
        // gets 250 ms, and past the deadline it still goes out with 1 ms.
        const gint64 left_ms = std::max<gint64>(1, (m_deadline_us - g_get_monotonic_time()) / 1000);
        ++m_pending;
        g_dbus_connection_call(m_bus, destination, path, interface, method, arguments, reply,
                               G_DBUS_CALL_FLAGS_NO_AUTO_START, static_cast<gint>(left_ms), m_cancellable, then, this);
    }
    // Takes a reply: nothing after an error, which ends the look.
    static GVariant* take(Look*& self, gpointer data, GObject* source, GAsyncResult* result)
    {
        // The request is counted as back before anything else. On a failed reply fail() may delete
        // the Look, so a caller that gets null must return without touching `self`.
        self = static_cast<Look*>(data);
        --self->m_pending;
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        if (reply == nullptr)
            self->fail(error);
        return reply;
    }
    void fail(GError* error)
    {
        // A cancelled request follows only from abandon() and records nothing; any other error
        // ends the look with its text as the problem.
        if (error != nullptr && !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
            answer.problem = "the system bus: " + problem_of(error);
            done = true;
        }
        g_clear_error(&error);
        release();
    }

    static void on_bus(GObject*, GAsyncResult* result, gpointer data)
    {
        auto* self = static_cast<Look*>(data);
        --self->m_pending;
        GError* error = nullptr;
        self->m_bus = g_bus_get_finish(result, &error);
        // When the Look was abandoned after the bus arrived, fail() gets no error and only
        // releases; the bus stays in m_bus for the destructor to unref.
        if (self->m_bus == nullptr || self->m_abandoned) {
            self->fail(error);
            return;
        }
        self->call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                   g_variant_new("(s)", NM_DBUS_SERVICE), G_VARIANT_TYPE("(b)"), &Look::on_owner);
    }
    static void on_owner(GObject* source, GAsyncResult* result, gpointer data)
    {
        Look* self = nullptr;
        GVariant* reply = take(self, data, source, result);
        if (reply == nullptr)
            return;
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
        self->answer.running = owned != FALSE;
        // A name without an owner ends the look with `running` false and `manages` left unknown.
        if (!owned || self->m_abandoned) {
            self->done = !self->m_abandoned;
            self->release();
            return;
        }
        self->call(NM_DBUS_SERVICE, NM_DBUS_PATH, NM_DBUS_INTERFACE, "GetDeviceByIpIface",
                   g_variant_new("(s)", self->m_interface.c_str()), G_VARIANT_TYPE("(o)"), &Look::on_device);
    }
    static void on_device(GObject* source, GAsyncResult* result, gpointer data)
    {
        Look* self = nullptr;
        GError* error = nullptr;
        self = static_cast<Look*>(data);
        --self->m_pending;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        if (reply == nullptr) {
            // NetworkManager has no device of that name.
            if (g_dbus_error_is_remote_error(error) && !self->m_abandoned) {
                self->answer.manages = false;
                self->done = true;
                g_clear_error(&error);
                self->release();
                return;
            }
            self->fail(error);
            return;
        }
        // `path` points into the reply, so the properties request is sent before the reply is
        // released.
        const gchar* path = nullptr;
        g_variant_get(reply, "(&o)", &path);
        if (!self->m_abandoned)
            self->call(NM_DBUS_SERVICE, path, "org.freedesktop.DBus.Properties", "GetAll",
                       g_variant_new("(s)", NM_DBUS_INTERFACE_DEVICE), G_VARIANT_TYPE("(a{sv})"),
                       &Look::on_properties);
        g_variant_unref(reply);
        // When not abandoned, the properties request was counted first, so this release keeps the
        // Look; when abandoned, it may delete it.
        self->release();
    }
    static void on_properties(GObject* source, GAsyncResult* result, gpointer data)
    {
        Look* self = nullptr;
        GVariant* reply = take(self, data, source, result);
        if (reply == nullptr)
            return;
        GVariant* properties = g_variant_get_child_value(reply, 0);
        self->answer.manages = properties_manage(properties);
        g_variant_unref(properties);
        g_variant_unref(reply);
        self->done = true;
        self->release();
    }

    std::string m_interface;
    gint64 m_deadline_us;
    GCancellable* m_cancellable;
    GDBusConnection* m_bus = nullptr;
    int m_pending = 0;
    bool m_abandoned = false;
};

}  // namespace

bool properties_manage(GVariant* properties)
{
    if (!g_variant_is_of_type(properties, G_VARIANT_TYPE_VARDICT))
        return false;
    const auto type = property(properties, "DeviceType", G_VARIANT_TYPE_UINT32, g_variant_get_uint32);
    const auto state = property(properties, "State", G_VARIANT_TYPE_UINT32, g_variant_get_uint32);
    const auto managed = property(properties, "Managed", G_VARIANT_TYPE_BOOLEAN, g_variant_get_boolean);
    // All three properties must be present with their types: a missing one, or a device that is
    // not Wi-Fi, gives false without asking device_is_managed.
    return type == NM_DEVICE_TYPE_WIFI && state && managed &&
           device_is_managed(*state, *managed != FALSE);
}

std::string problem_of(GError* error)
{
    if (error == nullptr)
        return "failed";
    // The D-Bus error name is stripped from the message in place; a null error gives "failed".
    if (g_dbus_error_is_remote_error(error))
        g_dbus_error_strip_remote_error(error);
    return error->message;
}

BusLook look_on_bus(GMainContext* context, const std::string& interface, gint64 deadline_us)
{
    // Made on the heap because a request may still be out when this returns; abandon() frees it
    // then, or when the last request comes back.
    auto* look = new Look(interface, deadline_us);
    BusLook answer;
    {
        ContextScope scope(context);
        look->start();
        dispatch_until(context, deadline_us, [look] { return look->done; });
        // The answer is copied before abandon(), which may delete the Look. On a missed deadline,
        // whatever had arrived, such as `running`, is kept beside the problem.
        answer = look->answer;
        if (!look->done)
            answer.problem = "the system bus: no answer within the deadline";
    }
    look->abandon();
    return answer;
}

}  // namespace machine::host
