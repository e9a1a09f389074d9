#pragma once
// This computer as the machine: its wireless interface is the family's adapter behind the
// protocol driver, its IP stack and resolver answer the IP helper, and the registry is the
// persistent hive of a state directory of its own. The rest is the machine's common part.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "machine/Machine.h"
#include "machine/MachinePort.h"
#include "common/MessageSink.h"
#include "machine/host/HostAdapter.h"
#include "machine/host/HostFiles.h"
#include "machine/host/InterfaceQueries.h"
#include "machine/host/SysNet.h"
#include "machine/host/WirelessKernel.h"
#include "machine/host/WifiManager.h"
#include "machine/host/WpaControl.h"

namespace machine::host {

// What the host machine reaches the computer through; tests give recorded ones.
struct HostAccess {
    HostFiles files;
    std::unique_ptr<WirelessKernel> kernel;  // may be null: no nl80211
    std::unique_ptr<WpaConnector> wpa;
    std::unique_ptr<InterfaceQueries> queries;
    std::unique_ptr<WifiManagers> managers;  // may be null: wpa_supplicant only
};

struct HostChoice {
    HostChoice(std::string interface_name = {}, std::string control = "/run/wpa_supplicant")
        : interface(std::move(interface_name)), control_folder(std::move(control))
    {
    }

    std::string interface;       // the wireless interface
    std::string control_folder;  // wpa_supplicant's control sockets
    // Where the program's own control sockets are bound: the user's runtime folder; empty: /tmp.
    std::string client_folder;
    unsigned user = ::getuid();  // whose networks and profiles in the manager are the program's own
    // How long a request to the manager may wait for its reply.
    std::chrono::milliseconds reply_deadline{500};
    // Automatic: NetworkManager where it manages the interface, else iwd, else wpa_supplicant.
    WifiManagerKind manager = WifiManagerKind::Automatic;
};

class HostMachine final : public MachinePort {
public:
    HostMachine(HostAccess access, const HostChoice& choice, Clock& clock, const MachineStorage& storage,
                MessageSink& log);
    HostMachine(const HostMachine&) = delete;
    HostMachine& operator=(const HostMachine&) = delete;

    // Looks at the interface and at its manager: the adapter goes while either is gone
    // (removed, down, radio switched off, no manager) and comes back with them. A join under
    // way goes a slice further. The system
    // asks many times for one thing it does (a tray tick asks for the adapter list twice, a
    // binding opens the service and the device): one look serves the calls that follow it
    // within kLookIntervalMs, so that they all see the same computer and the look costs once.
    void refresh();
    // Shorter than the tray's one-second tick, so each tick looks again.
    static constexpr std::uint64_t kLookIntervalMs = 200;
    bool adapter_present() const { return m_present; }
    Machine& common() { return m_machine; }
    HostAdapter& adapter() { return *m_adapter; }
    WifiManager& manager() { return *m_manager; }

    OsVersion os_version() override { return m_machine.os_version(); }
    std::string computer_name() override { return m_machine.computer_name(); }
    std::uint16_t default_language() override { return m_machine.default_language(); }
    bool permit_allocation() override { return m_machine.permit_allocation(); }
    OpenResult open_device(const std::string& path) override;
    bool close_device(std::uint32_t device) override { return m_machine.close_device(device); }
    ControlResult device_control(std::uint32_t device, std::uint32_t code, const std::vector<std::uint8_t>& memory,
                                 std::uint32_t input_size, std::uint32_t output_size) override
    {
        return m_machine.device_control(device, code, memory, input_size, output_size);
    }
    std::uint32_t open_service(const std::string& name) override;
    std::uint32_t start_service(const std::string& name) override;
    ServiceQuery query_service(const std::string& name) override;
    std::uint32_t stop_service(const std::string& name) override { return m_machine.stop_service(name); }
    std::vector<ClassDevice> present_class_devices() override;
    std::uint32_t restart_device(const std::string& instance_id) override;
    IpAdaptersAnswer ip_adapters() override;
    NetworkParamsAnswer network_params() override;
    std::string windows_directory() override { return m_machine.windows_directory(); }
    std::string host_path(const std::string& windows_path) override { return m_machine.host_path(windows_path); }
    ShellAnswer shell(const ShellRequest& request) override { return m_machine.shell(request); }
    void message_beep(std::uint32_t type) override { m_machine.message_beep(type); }
    RegistryKeyResult registry_open_key(RegistryRoot root, const std::string& path, bool write) override
    {
        return m_machine.registry_open_key(root, path, write);
    }
    RegistryKeyResult registry_create_key(RegistryRoot root, const std::string& path, bool write) override
    {
        return m_machine.registry_create_key(root, path, write);
    }
    RegistryKeyInfo registry_key_info(RegistryRoot root, const std::string& path) override
    {
        return m_machine.registry_key_info(root, path);
    }
    RegistryName registry_sub_key_name(RegistryRoot root, const std::string& path, std::uint32_t index) override
    {
        return m_machine.registry_sub_key_name(root, path, index);
    }
    RegistryData registry_query_value(RegistryRoot root, const std::string& path, const std::string& name) override
    {
        return m_machine.registry_query_value(root, path, name);
    }
    std::uint32_t registry_set_value(RegistryRoot root, const std::string& path, const std::string& name,
                                     std::uint32_t type, const std::vector<std::uint8_t>& data) override
    {
        return m_machine.registry_set_value(root, path, name, type, data);
    }
    void registry_changed_key_closed() override { m_machine.registry_changed_key_closed(); }

private:
    // The interfaces, their addresses and the default gateways as the kernel last announced
    // them, and whether the chosen interface's radio is switched off: read again only after an
    // announced change, as the tray asks for them each second.
    struct NetworkView {
        std::uint64_t generation = 0;
        std::vector<SysInterface> interfaces;
        std::vector<InterfaceAddress> addresses;
        std::map<std::string, std::vector<std::string>> gateways;
        bool radio_blocked = false;
    };
    void update_network_view();
    const SysInterface* chosen_interface() const;
    IpAdaptersAnswer build_ip_adapters() const;

    // The adapter list as last built, with what it was built from.
    struct BuiltAdapters {
        std::uint64_t generation = 0;
        bool present = false;
        IpAdaptersAnswer answer;
    };

    HostAccess m_access;
    std::string m_interface;
    std::optional<std::uint64_t> m_last_look;  // on the machine's clock
    NetworkView m_view;
    std::optional<BuiltAdapters> m_adapters;

    std::unique_ptr<WifiManager> m_manager;
    Machine m_machine;
    HostAdapter* m_adapter = nullptr;
    bool m_present = true;
    bool m_service_running = true;
};

}  // namespace machine::host
