#pragma once
// A stand-in for iwd on a private message bus of the test's own (a dbus-daemon started for
// it, stopped with it): it owns iwd's name while the test lets it, answers GetManagedObjects with the objects
// the test gives, answers Station.Scan, Station.Disconnect and Network.Connect as the test
// says, records every call, and sends the signals the test makes it send. It runs in a thread
// of its own, as a daemon would.

#include <gio/gio.h>
#include <sys/types.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host_test {

class FakeIwd {
public:
    FakeIwd();
    ~FakeIwd();
    FakeIwd(const FakeIwd&) = delete;
    FakeIwd& operator=(const FakeIwd&) = delete;

    // The private bus's address, for the program's side.
    std::string address() const;

    // The objects GetManagedObjects answers with, in GVariant's text format (a{oa{sa{sv}}}).
    void set_objects(std::string managed);
    // Takes iwd's name on the bus, or gives it up (iwd stopping).
    void own_name();
    void drop_name();
    // Makes `method` ("Scan", "Connect", "Disconnect") answer with the D-Bus error `error`
    // (empty: success).
    void answer(const std::string& method, const std::string& error);
    // GetManagedObjects is never answered: a daemon that hangs.
    void hang();
    // Sends a signal from `path`: `parameters` in GVariant's text format.
    void emit(const std::string& path, const char* interface, const char* member, const char* type,
              const std::string& parameters);

    // The calls received so far, as "METHOD PATH".
    std::vector<std::string> calls() const;

private:
    static void on_call(GDBusConnection*, const char*, const char* path, const char* interface, const char* method,
                        GVariant*, GDBusMethodInvocation* invocation, gpointer self);
    void register_path(const std::string& path, const char* interface);

    std::string m_address;
    pid_t m_bus_pid = 0;
    GMainContext* m_context;
    GMainLoop* m_loop;
    GDBusConnection* m_connection = nullptr;
    GDBusNodeInfo* m_info = nullptr;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::string m_objects = "@a{oa{sa{sv}}} {}";
    std::map<std::string, std::string> m_errors;
    bool m_hang = false;
    std::vector<std::string> m_calls;
    std::vector<guint> m_registrations;
    std::vector<GDBusMethodInvocation*> m_held;
};

}  // namespace host_test
