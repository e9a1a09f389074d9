#pragma once
// One bus name's owner on a D-Bus message bus, through GDBus, in a main context of its own:
// which connection owns the name (watched, never started: every call carries NO_AUTO_START),
// the owner's signals, and calls to it whose replies come back at a later dispatch. Nothing
// here waits but `wait`.

#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <string>

namespace machine::host {

class IwdBus {
public:
    // The owner came or went (owner() is empty while none owns the name).
    using OwnerChanged = std::function<void()>;
    // A signal of the owner's.
    using Signal = std::function<void(const char* path, const char* interface, const char* member, GVariant* parameters)>;
    // A call's reply, or its error (the reply null).
    using Reply = std::function<void(GVariant* reply, const GError* error)>;

    // Starts connecting to the bus at `address` (a D-Bus address) and asking for `name`'s owner.
    IwdBus(const std::string& address, std::string name, OwnerChanged owner_changed, Signal signal);
    ~IwdBus();
    IwdBus(const IwdBus&) = delete;
    IwdBus& operator=(const IwdBus&) = delete;

    // Whether the bus answered who owns the name; false while connecting, and for good once
    // the connection failed or closed (problem() says why).
    bool owner_known() const { return m_owner_known; }
    const std::string& owner() const { return m_owner; }
    const std::string& problem() const { return m_problem; }

    // Calls the owner's `method`; `reply` runs at a later dispatch. False when there is no owner.
    bool call(const char* path, const char* interface, const char* method, GVariant* parameters, int timeout_ms,
              Reply reply);
    // Runs what has arrived, without waiting.
    void dispatch();
    // Runs what arrives until `done()` or `until`, whichever comes first.
    void wait(const std::function<bool()>& done, std::chrono::steady_clock::time_point until);

private:
    static void on_connected(GObject* source, GAsyncResult* result, gpointer self);
    static void on_name_owner(GObject* source, GAsyncResult* result, gpointer self);
    static void on_owner_changed(GDBusConnection*, const char*, const char*, const char*, const char*,
                                 GVariant* parameters, gpointer self);
    static void on_signal(GDBusConnection*, const char*, const char* path, const char* interface, const char* member,
                          GVariant* parameters, gpointer self);
    static void on_reply(GObject* source, GAsyncResult* result, gpointer call);
    static void on_closed(GDBusConnection*, gboolean, GError*, gpointer self);
    void take_owner(std::string owner);
    void fail(const char* what, const GError* error);

    GMainContext* m_context;
    GCancellable* m_cancel;
    GDBusConnection* m_connection = nullptr;
    std::string m_name;
    OwnerChanged m_owner_changed;
    Signal m_signal;
    guint m_owner_watch = 0;
    guint m_signal_watch = 0;
    bool m_owner_known = false;
    std::string m_owner;
    std::string m_problem;
    int m_pending = 0;  // calls and connecting whose callbacks have not run
};

}  // namespace machine::host
