/*
 * Wraps the common Machine with this computer's state. The public calls that refresh() first look
 * at most once every 200 ms. They reread the network view only when the kernel's generation has
 * changed, then turn the manager's reachability into the driver service's state and the
 * interface's presence into inserting or removing the adapter. The adapter list is cached by
 * generation and presence, and the remaining calls go straight to the common machine.
 */
#include "machine/host/HostMachine.h"

#include <algorithm>
#include <map>
#include <unistd.h>

#include "machine/ErrorCodes.h"
#include "machine/host/HostScenario.h"
#include "machine/host/HostText.h"
#include "machine/host/SysNet.h"
#include "machine/host/WifiManagerChoice.h"

namespace machine::host {

namespace {

constexpr const char* kResolvConf = "/etc/resolv.conf";
// Where systemd-resolved lists the servers its local stub forwards to.
constexpr const char* kUpstreamResolvConf = "/run/systemd/resolve/resolv.conf";
// Filled in where an adapter has no address or no gateway.
constexpr const char* kNoAddress = "0.0.0.0";

Scenario scenario_for(HostAccess& access, const std::string& interface)
{
    const auto found = read_sys_interface(access.files, interface);
    // The starting scenario takes the kernel's power-save state only when both nl80211 and the
    // interface are found; otherwise power saving counts as off.
    const auto power_save = access.kernel && found ? access.kernel->power_save(found->ifindex) : std::nullopt;
    return host_scenario(access.files, interface, power_save.value_or(false));
}

}  // namespace

// m_access is declared first, so it is already moved in when m_manager and m_machine are built
// from it.
HostMachine::HostMachine(HostAccess access, const HostChoice& choice, Clock& clock, const MachineStorage& storage,
                         MessageSink& log)
    : m_access(std::move(access)),
      m_interface(choice.interface),
      m_manager(choose_wifi_manager(m_access, choice, clock, log)),
      m_machine(scenario_for(m_access, choice.interface), clock, storage)
{
    // A fifth of a reply's deadline: a manager that answers at once completes a join in one
    // slice; a slow one holds no call longer than this.
    auto adapter = std::make_unique<HostAdapter>(m_interface, m_access.kernel.get(), *m_manager, *m_access.queries,
                                                 m_access.files, choice.reply_deadline / 5, log);
    // The raw pointer is taken before ownership moves to the machine; it stays usable only while
    // the machine holds the adapter.
    m_adapter = adapter.get();
    m_machine.set_adapter(std::move(adapter));
    // The miniport starts with its key's settings; it changes the stack only when restarted.
    m_adapter->restart(m_machine.wireless_driver_parameters());
    // There is no last look yet, so this first refresh always looks.
    refresh();
}

void HostMachine::update_network_view()
{
    const std::uint64_t generation = m_access.queries->network_generation();
    // An unchanged generation skips every reread below.
    if (generation == m_view.generation)
        return;
    m_view.generation = generation;
    m_view.interfaces = read_sys_interfaces(m_access.files);
    m_view.addresses = m_access.queries->ipv4_addresses();
    m_view.gateways = parse_default_gateways(m_access.files.read("/proc/net/route").value_or(""));
    m_view.radio_blocked = sys_radio_blocked(m_access.files, m_interface);
    // The adapter follows the interface each time the view changes, as the interface may have a
    // new index.
    if (const SysInterface* found = chosen_interface())
        m_adapter->follow_interface(found->ifindex);
}

const SysInterface* HostMachine::chosen_interface() const
{
    const auto found = std::find_if(m_view.interfaces.begin(), m_view.interfaces.end(),
                                    [&](const SysInterface& item) { return item.name == m_interface; });
    return found != m_view.interfaces.end() ? &*found : nullptr;
}

void HostMachine::refresh()
{
    const std::uint64_t now = m_machine.clock().now_ms();
    // For example, a last look at 1000 ms and now at 1150 gives 150, under 200, and returns; at
    // 1200 it looks again.
    if (m_last_look && now - *m_last_look < kLookIntervalMs)
        return;
    m_last_look = now;
    update_network_view();
    const SysInterface* found = chosen_interface();
    const bool reachable = m_manager->refresh();
    m_adapter->look();
    // The driver service is started or stopped only when reachability changes.
    if (reachable != m_service_running) {
        m_service_running = reachable;
        if (reachable)
            m_machine.start_service(kDriverServiceName);
        else
            m_machine.stop_service(kDriverServiceName);
    }
    // Present needs all four: the interface listed, up, its radio not blocked, and the manager
    // reachable.
    const bool present = found && found->up && !m_view.radio_blocked && reachable;
    // m_present starts true, so a first look that finds the adapter present inserts nothing, while
    // one that finds it absent removes it.
    if (present == m_present)
        return;
    m_present = present;
    if (present)
        m_machine.insert_adapter();
    else
        m_machine.remove_adapter();
}

OpenResult HostMachine::open_device(const std::string& path)
{
    // Each forwarding call refreshes first, so the calls of one request see the same look.
    refresh();
    return m_machine.open_device(path);
}

std::uint32_t HostMachine::open_service(const std::string& name)
{
    refresh();
    return m_machine.open_service(name);
}

std::uint32_t HostMachine::start_service(const std::string& name)
{
    refresh();
    // The driver's service runs while the manager manages the interface.
    if (name == kDriverServiceName && !m_service_running)
        return kErrorServiceRequestTimeout;
    // Every other service goes to the common machine, and so does the driver's service while the
    // manager answers.
    return m_machine.start_service(name);
}

ServiceQuery HostMachine::query_service(const std::string& name)
{
    refresh();
    return m_machine.query_service(name);
}

std::vector<ClassDevice> HostMachine::present_class_devices()
{
    refresh();
    return m_machine.present_class_devices();
}

std::uint32_t HostMachine::restart_device(const std::string& instance_id)
{
    // No refresh here; the settings go to the stack only after a successful restart of this
    // interface's instance while the adapter is present.
    const std::uint32_t error = m_machine.restart_device(instance_id);
    if (error == 0 && instance_id == instance_id_of(m_interface) && m_present)
        m_adapter->apply_settings();
    return error;
}

IpAdaptersAnswer HostMachine::ip_adapters()
{
    // The program asks for the adapters on every tick of its tray: the one place to notice
    // the interface and the daemon coming and going.
    refresh();
    // Rebuilt only when the view's generation or the presence differs from the last build.
    if (!m_adapters || m_adapters->generation != m_view.generation || m_adapters->present != m_present)
        m_adapters = BuiltAdapters{m_view.generation, m_present, build_ip_adapters()};
    return m_adapters->answer;
}

IpAdaptersAnswer HostMachine::build_ip_adapters() const
{
    std::vector<IpAdapter> adapters;
    for (const SysInterface& item : m_view.interfaces) {
        const bool chosen = item.name == m_interface;
        // The chosen interface is left out while absent; every other interface is always listed.
        if (chosen && !m_present)
            continue;
        IpAdapter adapter{adapter_guid(item.name), adapter_description(item, chosen) + " - Packet Scheduler Miniport",
                          {}, {}, chosen};
        for (const InterfaceAddress& address : m_view.addresses)
            if (address.interface == item.name)
                adapter.addresses.push_back({address.address, address.mask});
        if (adapter.addresses.empty())
            adapter.addresses.push_back({kNoAddress, kNoAddress});
        if (const auto it = m_view.gateways.find(item.name); it != m_view.gateways.end())
            adapter.gateways = it->second;
        if (adapter.gateways.empty())
            adapter.gateways.push_back(kNoAddress);
        // The family's adapter first, as the system takes the first one that is its own.
        if (chosen)
            adapters.insert(adapters.begin(), std::move(adapter));
        else
            adapters.push_back(std::move(adapter));
    }
    return {std::move(adapters), {}};
}

NetworkParamsAnswer HostMachine::network_params()
{
    NetworkParamsAnswer answer;
    char name[256] = {};
    // The buffer is zeroed and one byte is held back, so the name stays terminated even when it is
    // cut.
    if (::gethostname(name, sizeof name - 1) == 0)
        answer.params.host_name = name;
    ResolverList resolvers = parse_resolv_conf(m_access.files.read(kResolvConf).value_or(""));
    // When only the local stub is listed, the upstream file replaces the whole list, domain
    // included, if it names any servers.
    if (resolvers.local_stub_only) {
        const ResolverList upstream = parse_resolv_conf(m_access.files.read(kUpstreamResolvConf).value_or(""));
        if (!upstream.servers.empty())
            resolvers = upstream;
    }
    answer.params.domain_name = resolvers.domain;
    answer.params.dns_servers = resolvers.servers;
    return answer;
}

}  // namespace machine::host
