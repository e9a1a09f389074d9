#include "machine/host/IwdWifi.h"

#include <set>

#include "machine/host/IwdBus.h"
#include "machine/host/IwdChoices.h"
#include "machine/host/IwdObjects.h"

namespace machine::host {
namespace {

constexpr char kIwdName[] = "net.connman.iwd";
constexpr char kObjectManager[] = "org.freedesktop.DBus.ObjectManager";
constexpr char kProperties[] = "org.freedesktop.DBus.Properties";
constexpr int kListTimeoutMs = 10000, kScanTimeoutMs = 10000, kConnectTimeoutMs = 60000, kDisconnectTimeoutMs = 10000;
// How long a join waits for its network to appear when the end of the scan it asked for is
// not heard (a scan iwd was already running for another reason), on the machine's clock.
constexpr std::uint64_t kScanWaitMs = 30000;

// "MESSAGE (ERROR NAME)", as iwd or the bus gave it.
std::string describe(const GError* error)
{
    gchar* name = g_dbus_error_get_remote_error(error);
    GError* stripped = g_error_copy(error);
    g_dbus_error_strip_remote_error(stripped);
    std::string text = stripped->message;
    if (name != nullptr)
        text += std::string(" (") + name + ")";
    g_error_free(stripped);
    g_free(name);
    return text;
}

// iwd is already scanning or busy with the station: the scan asked for is as good as made.
bool scanning_anyway(const GError* error)
{
    gchar* name = g_dbus_error_get_remote_error(error);
    const bool busy = g_strcmp0(name, "net.connman.iwd.Busy") == 0 || g_strcmp0(name, "net.connman.iwd.InProgress") == 0;
    g_free(name);
    return busy;
}

class IwdWifi final : public WifiManager {
public:
    IwdWifi(const std::string& address, WifiManagerPlace place, Clock& clock, MessageSink& log)
        : m_place(std::move(place)), m_clock(clock), m_log(log),
          m_bus(address, kIwdName, [this] { owner_changed(); },
                [this](const char* path, const char* interface, const char* member, GVariant* parameters) {
                    on_signal(path, interface, member, parameters);
                })
    {
    }

    // Until the bus told iwd's owner and iwd its objects, or `until`.
    void wait_answers(std::chrono::steady_clock::time_point until)
    {
        m_bus.wait([this] { return m_bus.owner_known() && (m_bus.owner().empty() || m_listed); }, until);
    }

    bool bound() { return station() != nullptr; }

    // Says why the interface is not bound, or that it is again, when that changed. Between iwd
    // taking its name and listing its objects nothing is said: that is a moment, except at
    // the start (`opening`), where the deadline has passed.
    void tell_presence(bool opening)
    {
        if (!opening && waiting_for_objects())
            return;
        const std::string now = presence();
        if (now == m_presence)
            return;
        m_log.say(now.empty() ? "zephra: iwd manages " + m_place.interface + " again" : now);
        m_presence = now;
    }

    WifiManagerKind kind() const override { return WifiManagerKind::Iwd; }

    bool refresh() override
    {
        m_bus.dispatch();
        step();
        tell_presence(false);
        return bound();
    }

    std::optional<LinkSecurity> security(const StationSettings&) override
    {
        const IwdDevice* device = station();
        if (device == nullptr)
            return std::nullopt;
        const IwdNetwork* network = objects().network_at(device->connected_network);
        return network == nullptr ? std::nullopt : iwd_security(network->type);
    }

    bool request_scan() override
    {
        const IwdDevice* device = station();
        if (device == nullptr)
            return false;
        return m_bus.call(device->path.c_str(), kIwdStation, "Scan", nullptr, kScanTimeoutMs,
                          [this](GVariant*, const GError* error) {
                              if (error != nullptr && !scanning_anyway(error))
                                  tell("zephra: iwd refused a scan: " + describe(error));
                          });
    }

    // iwd offers no power saving call of its own.
    bool set_power_save(bool, const StationSettings&) override { return false; }

    void join(const StationSettings& settings) override
    {
        ++m_generation;
        m_join = settings;
        m_phase = Phase::Asked;
        step();
    }

    void advance_join(std::chrono::milliseconds slice) override
    {
        m_bus.wait(
            [this] {
                step();
                return !joining();
            },
            std::chrono::steady_clock::now() + slice);
    }

    bool joining() const override { return m_phase != Phase::None; }

private:
    enum class Phase {
        None,
        Asked,     // to be planned at the next step
        Scanning,  // the station did not see the network: a scan was asked for
        Calling,   // Connect or Disconnect sent, its reply not yet in
    };

    const IwdObjects& objects()
    {
        if (m_stale)
            m_objects = read_iwd_objects(m_store.managed().get());
        m_stale = false;
        return m_objects;
    }

    const IwdDevice* station()
    {
        if (m_bus.owner().empty() || !m_listed)
            return nullptr;
        return objects().station_named(m_place.interface);
    }

    // Why the interface is not bound now, in one line; empty while it is.
    std::string presence()
    {
        const std::string& interface = m_place.interface;
        if (!m_bus.problem().empty())
            return "zephra: the system bus " + m_bus.problem() + "; iwd cannot be reached";
        if (waiting_for_objects())
            return "zephra: iwd has not answered yet; " + interface + " is bound once it does";
        if (m_bus.owner().empty())
            return "zephra: iwd does not run; " + interface + " is bound once it runs";
        if (!bound())
            return "zephra: iwd has no station " + interface + "; it is bound once iwd has one";
        return "";
    }

    bool waiting_for_objects() const { return !m_bus.owner_known() || (!m_bus.owner().empty() && !m_listed); }

    void owner_changed()
    {
        m_store.clear();
        m_stale = true;
        m_listed = false;
        const unsigned owner = ++m_owner_generation;
        m_bus.call("/", kObjectManager, "GetManagedObjects", nullptr, kListTimeoutMs,
                   [this, owner](GVariant* reply, const GError* error) {
                       if (owner != m_owner_generation)
                           return;
                       if (error != nullptr)
                           tell("zephra: iwd did not list its objects: " + describe(error));
                       else if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(a{oa{sa{sv}}})"))) {
                           const VariantPtr managed(g_variant_get_child_value(reply, 0));
                           m_store.replace(managed.get());
                       }
                       m_stale = true;
                       m_listed = true;
                   });
    }

    void on_signal(const char* path, const char* interface, const char* member, GVariant* parameters)
    {
        const std::string_view name(interface), signal(member);
        if (name == kObjectManager && signal == "InterfacesAdded")
            m_store.interfaces_added(parameters);
        else if (name == kObjectManager && signal == "InterfacesRemoved")
            m_store.interfaces_removed(parameters);
        else if (name == kProperties && signal == "PropertiesChanged")
            m_store.properties_changed(path, parameters);
        else
            return;
        m_stale = true;
        // A scan may start and end between two looks: each change is seen here.
        if (m_phase == Phase::Scanning)
            if (const IwdDevice* device = station(); device != nullptr && device->scanning)
                m_saw_scanning = true;
    }

    // Takes the join one step further: plans it, or ends a wait for its scan.
    void step()
    {
        if (m_phase != Phase::Asked && m_phase != Phase::Scanning)
            return;
        const IwdDevice* device = station();
        if (device == nullptr) {
            if (!m_join.ssid.empty())
                tell("zephra: iwd does not manage " + m_place.interface + " now; " + m_join.ssid + " is not joined");
            m_phase = Phase::None;
            return;
        }
        const IwdJoinPlan plan = plan_iwd_join(objects(), *device, m_join, m_own_network);
        switch (plan.action) {
        case IwdJoinAction::Connect:
            return call_for_join(plan.network, kIwdNetwork, "Connect", kConnectTimeoutMs);
        case IwdJoinAction::Disconnect:
            return call_for_join(device->path, kIwdStation, "Disconnect", kDisconnectTimeoutMs);
        case IwdJoinAction::Nothing:
            m_phase = Phase::None;
            return;
        case IwdJoinAction::Refuse:
            tell(plan.refusal);
            m_phase = Phase::None;
            return;
        case IwdJoinAction::Scan:
            return m_phase == Phase::Asked ? scan_for_join(*device) : end_scan_wait(*device);
        }
    }

    void scan_for_join(const IwdDevice& device)
    {
        m_phase = Phase::Scanning;
        m_scan_since = m_clock.now_ms();
        m_saw_scanning = device.scanning;
        m_scan_answered = false;
        const unsigned generation = m_generation;
        const std::string ssid = m_join.ssid;
        m_bus.call(device.path.c_str(), kIwdStation, "Scan", nullptr, kScanTimeoutMs,
                   [this, generation, ssid](GVariant*, const GError* error) {
                       if (generation != m_generation)
                           return;
                       m_scan_answered = true;
                       if (error != nullptr && !scanning_anyway(error)) {
                           tell("zephra: iwd refused a scan: " + describe(error) + "; " + ssid + " is not joined");
                           m_phase = Phase::None;
                       }
                   });
    }

    void end_scan_wait(const IwdDevice& device)
    {
        const bool scanned = m_scan_answered && m_saw_scanning && !device.scanning;
        if (scanned || m_clock.now_ms() - m_scan_since >= kScanWaitMs) {
            tell(iwd_not_seen(m_join.ssid));
            m_phase = Phase::None;
        }
    }

    void call_for_join(const std::string& path, const char* interface, const char* method, int timeout_ms)
    {
        m_phase = Phase::Calling;
        const unsigned generation = m_generation;
        const bool connect = interface == std::string_view(kIwdNetwork);
        const std::string ssid = m_join.ssid;
        const bool sent = m_bus.call(
            path.c_str(), interface, method, nullptr, timeout_ms,
            [this, generation, connect, ssid, path](GVariant*, const GError* error) {
                // A later join took its place: iwd's answer to this one is no longer the user's.
                if (generation != m_generation)
                    return;
                m_phase = Phase::None;
                if (error != nullptr) {
                    tell(connect ? "zephra: iwd did not join " + ssid + ": " + describe(error)
                                 : "zephra: iwd did not leave the program's network: " + describe(error));
                    return;
                }
                m_own_network = connect ? path : "";
                // A cause told before is told again should it come back.
                m_told.clear();
            });
        if (!sent)
            m_phase = Phase::None;
    }

    void tell(const std::string& line)
    {
        if (m_told.insert(line).second)
            m_log.say(line);
    }

    WifiManagerPlace m_place;
    Clock& m_clock;
    MessageSink& m_log;
    IwdObjectStore m_store;
    IwdObjects m_objects;
    bool m_stale = true;           // the store changed since m_objects was read
    bool m_listed = false;         // the current owner listed its objects
    unsigned m_owner_generation = 0;
    std::string m_presence;        // the presence line last said; empty: bound

    Phase m_phase = Phase::None;
    StationSettings m_join;
    unsigned m_generation = 0;     // joins asked for; a reply to an earlier one is let go
    std::uint64_t m_scan_since = 0;
    bool m_saw_scanning = false;
    bool m_scan_answered = false;
    std::string m_own_network;     // the network the program joined; empty: none
    std::set<std::string> m_told;

    // Last: gone first, so that no reply reaches members already gone.
    IwdBus m_bus;
};

}  // namespace

std::unique_ptr<WifiManager> open_iwd_at(const std::string& address, const WifiManagerPlace& place, bool forced,
                                         Clock& clock, MessageSink& log)
{
    auto iwd = std::make_unique<IwdWifi>(address, place, clock, log);
    iwd->wait_answers(std::chrono::steady_clock::now() + place.deadline);
    if (!forced && !iwd->bound())
        return nullptr;
    iwd->tell_presence(true);
    return iwd;
}

std::unique_ptr<WifiManager> open_iwd(const WifiManagerPlace& place, bool forced, Clock& clock, MessageSink& log)
{
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, nullptr);
    const std::string text = address != nullptr ? address : "";
    g_free(address);
    return open_iwd_at(text, place, forced, clock, log);
}

}  // namespace machine::host
