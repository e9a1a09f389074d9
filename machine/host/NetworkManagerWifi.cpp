/*
 * Makes NetworkManager, through libnm, the program's Wi-Fi manager for one interface, with all
 * libnm work done on a GLib main context owned by NetworkManagerWifi. Nothing arrives until that
 * context is dispatched, which happens only in wait_for_client, refresh, advance_join and the
 * destructor. Each request carries a heap Pending that counts it in m_requests, and in m_joins
 * when a join sent it; on_reply frees the Pending, and replied runs its follow-up or tells the
 * problem once. A new join cancels the requests left from the one before through
 * m_join_cancellable. open_networkmanager looks on the bus first and makes the client only when
 * NetworkManager is to be used.
 */
#include "machine/host/NetworkManagerWifi.h"

#include <algorithm>
#include <functional>
#include <set>
#include <span>

#include "machine/host/NetworkManagerBus.h"
#include "machine/host/NetworkManagerProfiles.h"

namespace machine::host {

namespace {

// A look takes what waits on the context, and no more than this many dispatches of it.
constexpr int kMostDispatches = 256;
// How long closing waits for the client to let go of the context.
constexpr gint64 kClosingUs = 200 * 1000;

// Only for messages: the profile's id in single quotes, or just the two quotes when the profile
// has no id.
std::string profile_id(NMConnection* profile)
{
    const char* id = nm_connection_get_id(profile);
    return std::string("'") + (id != nullptr ? id : "") + "'";
}

// The span points into the client's own array and is not a copy; null or empty gives an empty
// span.
std::span<NMConnection* const> profiles_of(NMClient* client)
{
    const GPtrArray* all = nm_client_get_connections(client);
    if (all == nullptr || all->len == 0)
        return {};
    return {reinterpret_cast<NMConnection* const*>(all->pdata), all->len};
}

// The finishing calls of the requests sent, each true when the daemon did what it was asked.
bool activated(GObject* source, GAsyncResult* result, GError** error)
{
    // The active connection only marks success, so its reference is dropped at once.
    NMActiveConnection* active = nm_client_activate_connection_finish(NM_CLIENT(source), result, error);
    if (active != nullptr)
        g_object_unref(active);
    return active != nullptr;
}
bool added_and_activated(GObject* source, GAsyncResult* result, GError** error)
{
    NMActiveConnection* active =
        nm_client_add_and_activate_connection2_finish(NM_CLIENT(source), result, nullptr, error);
    if (active != nullptr)
        g_object_unref(active);
    return active != nullptr;
}
bool updated(GObject* source, GAsyncResult* result, GError** error)
{
    // The reply only marks success, and nothing is read from it.
    GVariant* reply = nm_remote_connection_update2_finish(NM_REMOTE_CONNECTION(source), result, error);
    if (reply != nullptr)
        g_variant_unref(reply);
    return reply != nullptr;
}
bool deleted(GObject* source, GAsyncResult* result, GError** error)
{
    return nm_remote_connection_delete_finish(NM_REMOTE_CONNECTION(source), result, error) != FALSE;
}
bool deactivated(GObject* source, GAsyncResult* result, GError** error)
{
    return nm_client_deactivate_connection_finish(NM_CLIENT(source), result, error) != FALSE;
}
bool scanned(GObject* source, GAsyncResult* result, GError** error)
{
    return nm_device_wifi_request_scan_finish(NM_DEVICE_WIFI(source), result, error) != FALSE;
}
bool reapplied(GObject* source, GAsyncResult* result, GError** error)
{
    return nm_device_reapply_finish(NM_DEVICE(source), result, error) != FALSE;
}

using Finish = bool (*)(GObject*, GAsyncResult*, GError**);

}  // namespace

// Runs libnm on m_context. The destructor waits a short time for the client to let go of the
// context and leaves the context in place if it does not.
class NetworkManagerWifi final : public WifiManager {
public:
    // Only the context and cancellables are made here; the client waits for start_client.
    NetworkManagerWifi(const WifiManagerPlace& place, MessageSink& log)
        : m_user{place.user, place.user_name, place.interface}, m_log(log), m_context(g_main_context_new()),
          m_cancellable(g_cancellable_new()), m_join_cancellable(g_cancellable_new())
    {
    }
    ~NetworkManagerWifi() override;
    NetworkManagerWifi(const NetworkManagerWifi&) = delete;
    NetworkManagerWifi& operator=(const NetworkManagerWifi&) = delete;

    // Starts making the client; it is ready when its first answers came.
    void start_client();
    // Waits until the client is ready, or until `deadline_us`.
    void wait_for_client(gint64 deadline_us)
    {
        // on_client clears m_client_pending whether the client was made or not, so this ends early
        // on a failure too.
        dispatch_until(m_context, deadline_us, [this] { return !m_client_pending; });
    }
    BusLook look(gint64 deadline_us) { return look_on_bus(m_context, m_user.interface, deadline_us); }

    WifiManagerKind kind() const override { return WifiManagerKind::NetworkManager; }
    bool refresh() override;
    std::optional<LinkSecurity> security(const StationSettings& settings) override;
    bool request_scan() override;
    bool set_power_save(bool on, const StationSettings& settings) override;
    void join(const StationSettings& settings) override;
    void advance_join(std::chrono::milliseconds slice) override;
    bool joining() const override { return m_joins > 0; }

private:
    // A request sent, and what follows its reply.
    struct Pending {
        NetworkManagerWifi* self;
        Finish finish;
        std::string what;
        // True when the request counts toward m_joins, so joining() reports it and a new join
        // cancels it.
        bool join;
        std::function<void()> then;       // after it was done
        std::function<void()> otherwise;  // after a refusal; null: the refusal is told
    };
    static void on_reply(GObject* source, GAsyncResult* result, gpointer data);
    static void on_client(GObject* source, GAsyncResult* result, gpointer data);

    // Ownership of the Pending goes to the callback through its data pointer; on_reply frees it
    // and replied takes back both counts.
    Pending* pending(Finish finish, std::string what, bool join)
    {
        ++m_requests;
        if (join)
            ++m_joins;
        return new Pending{this, finish, std::move(what), join, {}, {}};
    }
    void replied(Pending& request, bool done, GError* error);
    void tell(const std::string& problem);
    void dispatch();
    NMDevice* managed_device() const;
    NMRemoteConnection* active_profile(NMDevice* device) const;

    void activate(NMConnection* profile);
    void add_and_activate(NMConnection* profile);
    void update_and_activate(NMRemoteConnection* own, NMConnection* profile);
    void remove(NMRemoteConnection* own);
    void leave(NMDevice* device);

    ProfileUser m_user;
    MessageSink& m_log;
    // Owned here and unreffed only after the client has let go of it.
    GMainContext* m_context;
    GCancellable* m_cancellable;
    GCancellable* m_join_cancellable;  // a new join cancels what is left of the one before
    NMClient* m_client = nullptr;
    bool m_client_pending = false;
    int m_requests = 0;  // sent, their replies not yet taken
    int m_joins = 0;     // of those, the ones of a join
    // The last state said by refresh; empty when NetworkManager was last fine.
    std::string m_state_told;
    // Each distinct problem said so far, so none is said twice.
    std::set<std::string> m_told;
};

NetworkManagerWifi::~NetworkManagerWifi()
{
    // Outstanding requests then finish as cancelled, and replied drops those without a word.
    g_cancellable_cancel(m_cancellable);
    g_cancellable_cancel(m_join_cancellable);
    // The client lets go of the context only after its last call came back: until then the
    // context must be dispatched, or its objects outlive it.
    GObject* watcher = nullptr;
    if (m_client != nullptr) {
        watcher = nm_client_get_context_busy_watcher(m_client);
        // The weak pointer sets `watcher` to null once the busy watcher is finalized, which is the
        // sign that the client has let go of the context.
        g_object_add_weak_pointer(watcher, reinterpret_cast<gpointer*>(&watcher));
        g_object_unref(m_client);
        m_client = nullptr;
    }
    // Dispatches for up to kClosingUs (200 ms) until the client, every request and the client's
    // making are all done.
    dispatch_until(m_context, g_get_monotonic_time() + kClosingUs,
                   [&] { return watcher == nullptr && m_requests == 0 && !m_client_pending; });
    g_object_unref(m_cancellable);
    g_object_unref(m_join_cancellable);
    if (watcher != nullptr || m_requests != 0 || m_client_pending) {
        // A daemon that never answered: the context is left as it is, never dispatched again.
        if (watcher != nullptr)
            g_object_remove_weak_pointer(watcher, reinterpret_cast<gpointer*>(&watcher));
        return;
    }
    g_main_context_unref(m_context);
}

void NetworkManagerWifi::start_client()
{
    // The client is made inside m_context's scope so that on_client and the client's signals come
    // when m_context is dispatched.
    ContextScope scope(m_context);
    m_client_pending = true;
    nm_client_new_async(m_cancellable, &NetworkManagerWifi::on_client, this);
}

void NetworkManagerWifi::on_client(GObject*, GAsyncResult* result, gpointer data)
{
    auto* self = static_cast<NetworkManagerWifi*>(data);
    GError* error = nullptr;
    self->m_client = nm_client_new_finish(result, &error);
    self->m_client_pending = false;
    // A cancelled making, from the destructor, is not said; any other failure is told once.
    if (self->m_client == nullptr && !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
        self->tell(problem_of(error));
    g_clear_error(&error);
}

void NetworkManagerWifi::on_reply(GObject* source, GAsyncResult* result, gpointer data)
{
    // Freed when this returns, on every path.
    std::unique_ptr<Pending> request(static_cast<Pending*>(data));
    GError* error = nullptr;
    const bool done = request->finish(source, result, &error);
    request->self->replied(*request, done, error);
    g_clear_error(&error);
}

void NetworkManagerWifi::replied(Pending& request, bool done, GError* error)
{
    // The counts drop before `then` runs, so a follow-up request it sends, such as the reapply or
    // the activation, is counted on its own.
    --m_requests;
    if (request.join)
        --m_joins;
    if (done) {
        if (request.then)
            request.then();
        return;
    }
    // Cancelled by the destructor or by a newer join: said nowhere.
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
        return;
    if (request.otherwise)
        request.otherwise();
    else
        tell(request.what + ": " + problem_of(error));
}

void NetworkManagerWifi::tell(const std::string& problem)
{
    // insert gives false for a problem already said, so a repeat is not logged again.
    if (m_told.insert(problem).second)
        m_log.say("zephra: NetworkManager: " + problem);
}

void NetworkManagerWifi::dispatch() { dispatch_pending(m_context, kMostDispatches); }

// Null unless the client exists, NetworkManager runs, and the interface is a Wi-Fi device that
// device_is_managed accepts.
NMDevice* NetworkManagerWifi::managed_device() const
{
    if (m_client == nullptr || !nm_client_get_nm_running(m_client))
        return nullptr;
    NMDevice* device = nm_client_get_device_by_iface(m_client, m_user.interface.c_str());
    if (device == nullptr || !NM_IS_DEVICE_WIFI(device) ||
        !device_is_managed(nm_device_get_state(device), nm_device_get_managed(device) != FALSE))
        return nullptr;
    return device;
}

NMRemoteConnection* NetworkManagerWifi::active_profile(NMDevice* device) const
{
    NMActiveConnection* active = device != nullptr ? nm_device_get_active_connection(device) : nullptr;
    return active != nullptr ? nm_active_connection_get_connection(active) : nullptr;
}

bool NetworkManagerWifi::refresh()
{
    // Takes the signals that are waiting first, so the state comes from the latest answers.
    dispatch();
    std::string state;
    if (m_client == nullptr || !nm_client_get_nm_running(m_client))
        state = "not running";
    else if (managed_device() == nullptr)
        state = "does not manage " + m_user.interface + " as a Wi-Fi device";
    // Each time it goes, said once.
    if (!state.empty() && state != m_state_told && !m_client_pending)
        m_log.say("zephra: NetworkManager: " + state);
    if (!m_client_pending)
        m_state_told = state;
    return state.empty();
}

std::optional<LinkSecurity> NetworkManagerWifi::security(const StationSettings& settings)
{
    // Nothing when no managed device exists or nothing is active on it.
    NMRemoteConnection* profile = active_profile(managed_device());
    if (profile == nullptr)
        return std::nullopt;
    return active_security(NM_CONNECTION(profile), settings, m_user);
}

bool NetworkManagerWifi::request_scan()
{
    NMDevice* device = managed_device();
    if (device == nullptr)
        return false;
    ContextScope scope(m_context);
    nm_device_wifi_request_scan_async(NM_DEVICE_WIFI(device), m_cancellable, &NetworkManagerWifi::on_reply,
                                      pending(scanned, "scan of " + m_user.interface, false));
    return true;
}

bool NetworkManagerWifi::set_power_save(bool on, const StationSettings& settings)
{
    NMDevice* device = managed_device();
    NMRemoteConnection* own = active_profile(device);
    // Only the program's own profile is changed; a profile without a mark gives nullopt, which
    // never equals the id.
    if (own == nullptr || profile_owner(NM_CONNECTION(own)) != m_user.id)
        return false;
    const auto wanted = on ? NM_SETTING_WIRELESS_POWERSAVE_ENABLE : NM_SETTING_WIRELESS_POWERSAVE_DISABLE;
    NMSettingWireless* wireless = nm_connection_get_setting_wireless(NM_CONNECTION(own));
    // Already as wanted: true, with no request sent.
    if (wireless != nullptr && nm_setting_wireless_get_powersave(wireless) == static_cast<guint32>(wanted))
        return true;
    StationSettings saving = settings;
    // On keeps a higher mode and raises 0 to 1; for example, 3 stays 3 and 0 becomes 1. Off is
    // always 0.
    saving.power_mode = on ? std::max<std::uint32_t>(settings.power_mode, 1) : 0;
    // The active profile is passed as `earlier`, so the changed profile keeps its identity.
    OwnProfile changed = build_own_profile(saving, m_user, NM_CONNECTION(own));
    if (changed.profile == nullptr) {
        tell("power saving on " + profile_id(NM_CONNECTION(own)) + ": " + changed.problem);
        return false;
    }
    ContextScope scope(m_context);
    Pending* update = pending(updated, "power saving on " + profile_id(NM_CONNECTION(own)), false);
    // The device and the profile are each referenced and held by a shared_ptr, so they stay alive
    // until the lambdas that capture them are gone.
    g_object_ref(device);
    std::shared_ptr<NMDevice> held(device, [](NMDevice* object) { g_object_unref(object); });
    g_object_ref(own);
    std::shared_ptr<NMRemoteConnection> profile(own, [](NMRemoteConnection* object) { g_object_unref(object); });
    // The active connection takes the changed profile at once where NetworkManager can apply
    // it in place, else when it is activated again.
    update->then = [this, held, profile] {
        Pending* reapply = pending(reapplied, "power saving on " + profile_id(NM_CONNECTION(profile.get())), false);
        // A refused reapply is not told; the profile is activated again instead.
        reapply->otherwise = [this, profile] { activate(NM_CONNECTION(profile.get())); };
        nm_device_reapply_async(held.get(), nullptr, 0, 0, m_cancellable, &NetworkManagerWifi::on_reply, reapply);
    };
    // In memory only, and on m_cancellable, so a later join does not cancel the change.
    nm_remote_connection_update2(own, nm_connection_to_dbus(changed.profile.get(), NM_CONNECTION_SERIALIZE_ALL),
                                 NM_SETTINGS_UPDATE2_FLAG_IN_MEMORY_ONLY, nullptr, m_cancellable,
                                 &NetworkManagerWifi::on_reply, update);
    return true;
}

void NetworkManagerWifi::join(const StationSettings& settings)
{
    // Requests left from the previous join are cancelled, and their replies come back as cancelled
    // and stay silent.
    g_cancellable_cancel(m_join_cancellable);
    g_object_unref(m_join_cancellable);
    m_join_cancellable = g_cancellable_new();
    NMDevice* device = managed_device();
    if (device == nullptr) {
        tell("cannot join: it does not manage " + m_user.interface);
        return;
    }
    ContextScope scope(m_context);
    // An empty network name means leave: only a connection the program made is dropped.
    if (settings.ssid.empty()) {
        leave(device);
        return;
    }
    std::span<NMConnection* const> profiles = profiles_of(m_client);
    // The user's own profile for the network, with its saved settings, whatever they are.
    if (NMConnection* known = known_profile(profiles, settings.ssid, m_user)) {
        activate(known);
        return;
    }
    std::vector<NMConnection*> own = own_profiles(profiles, m_user);
    // One profile of the program's own: any other is left from a join that was cut short.
    for (std::size_t i = 1; i < own.size(); ++i)
        remove(NM_REMOTE_CONNECTION(own[i]));
    // The first of the program's profiles, when there is one, gives the new profile its identity.
    OwnProfile made = build_own_profile(settings, m_user, own.empty() ? nullptr : own.front());
    if (made.profile == nullptr) {
        tell("the profile for '" + readable_ssid(settings.ssid) + "': " + made.problem);
        return;
    }
    if (own.empty())
        add_and_activate(made.profile.get());
    else
        update_and_activate(NM_REMOTE_CONNECTION(own.front()), made.profile.get());
}

void NetworkManagerWifi::activate(NMConnection* profile)
{
    // Counted as a join on m_join_cancellable; the device is looked up again at the time of
    // sending.
    nm_client_activate_connection_async(m_client, profile, managed_device(), nullptr, m_join_cancellable,
                                        &NetworkManagerWifi::on_reply,
                                        pending(activated, "activating " + profile_id(profile), true));
}

void NetworkManagerWifi::add_and_activate(NMConnection* profile)
{
    // Kept in NetworkManager's memory only: the program's profile does not outlive its run.
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    // The daemon's option that keeps the added profile in memory only.
    g_variant_builder_add(&options, "{sv}", "persist", g_variant_new_string("memory"));
    nm_client_add_and_activate_connection2(m_client, profile, managed_device(), nullptr,
                                           g_variant_builder_end(&options), m_join_cancellable,
                                           &NetworkManagerWifi::on_reply,
                                           pending(added_and_activated, "adding " + profile_id(profile), true));
}

void NetworkManagerWifi::update_and_activate(NMRemoteConnection* own, NMConnection* profile)
{
    // Counted as a join, so advance_join keeps waiting through both the update and the activation
    // it leads to.
    Pending* update = pending(updated, "changing " + profile_id(NM_CONNECTION(own)), true);
    g_object_ref(own);
    std::shared_ptr<NMRemoteConnection> held(own, [](NMRemoteConnection* object) { g_object_unref(object); });
    update->then = [this, held] {
        // The device may have gone while the update was out; in that case nothing is activated.
        if (managed_device() != nullptr)
            activate(NM_CONNECTION(held.get()));
    };
    nm_remote_connection_update2(own, nm_connection_to_dbus(profile, NM_CONNECTION_SERIALIZE_ALL),
                                 NM_SETTINGS_UPDATE2_FLAG_IN_MEMORY_ONLY, nullptr, m_join_cancellable,
                                 &NetworkManagerWifi::on_reply, update);
}

void NetworkManagerWifi::remove(NMRemoteConnection* own)
{
    // On m_cancellable rather than the join's, so a later join does not cancel the removal of a
    // leftover.
    nm_remote_connection_delete_async(own, m_cancellable, &NetworkManagerWifi::on_reply,
                                      pending(deleted, "removing " + profile_id(NM_CONNECTION(own)), false));
}

// Only what the program joined is left: a profile of the user's stays connected.
void NetworkManagerWifi::leave(NMDevice* device)
{
    NMRemoteConnection* profile = active_profile(device);
    // Only when the active profile carries this user's mark.
    if (profile == nullptr || profile_owner(NM_CONNECTION(profile)) != m_user.id)
        return;
    nm_client_deactivate_connection_async(m_client, nm_device_get_active_connection(device), m_join_cancellable,
                                          &NetworkManagerWifi::on_reply,
                                          pending(deactivated, "leaving " + profile_id(NM_CONNECTION(profile)), true));
}

void NetworkManagerWifi::advance_join(std::chrono::milliseconds slice)
{
    // Dispatches until no join request is waiting or the slice is over; milliseconds become
    // microseconds, so 50 ms is 50000 µs.
    dispatch_until(m_context, g_get_monotonic_time() + slice.count() * 1000, [this] { return m_joins == 0; });
}

std::unique_ptr<WifiManager> open_networkmanager(const WifiManagerPlace& place, bool forced, Clock&,
                                                 MessageSink& log)
{
    // One deadline serves both the bus look and the client's wait, so together they take at most
    // place.deadline.
    const gint64 deadline_us = g_get_monotonic_time() + static_cast<gint64>(place.deadline.count()) * 1000;
    auto manager = std::make_unique<NetworkManagerWifi>(place, log);
    const BusLook look = manager->look(deadline_us);
    // Unless forced, both answers must be known and true; any missing answer counts as no.
    if (!forced && !(look.running.value_or(false) && look.manages.value_or(false))) {
        // Running, but silent: the other managers are tried, and the user is told why.
        if (look.running.value_or(false) && !look.manages.has_value())
            log.say("zephra: NetworkManager: runs, but did not say within " + std::to_string(place.deadline.count()) +
                    " ms whether it manages " + place.interface);
        return nullptr;
    }
    // Only reached when forced or when both answers were yes; a look that could not tell whether
    // NetworkManager runs has its problem said.
    if (!look.running.has_value())
        log.say("zephra: NetworkManager: " + look.problem);
    // Its client loads every object and profile; what is not loaded by the deadline comes at
    // the next looks, and until then the interface is not bound.
    manager->start_client();
    manager->wait_for_client(deadline_us);
    return manager;
}

}  // namespace machine::host
