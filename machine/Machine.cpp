/*
 * Machine simulates the Windows computer a program runs on, from a Scenario and its faults: device
 * opens and controls through a protocol driver bound to an adapter, the driver service, class
 * devices, IP adapter and network queries, shell requests and registry access. The constructor
 * builds the drive, registry and service, swaps the zero-answering adapter for a simulated one
 * when the scenario has a radio world, and starts the wireless driver if the adapter is in.
 * Removal, insertion, device restarts and service stops go through drop_binding or
 * start_wireless_driver, which reads the wireless device's driver-key values from the registry.
 */
#include "machine/Machine.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <unistd.h>

#include "machine/ErrorCodes.h"
#include "machine/StateDirectory.h"
#include "machine/ZeroAdapter.h"
#include "machine/adapter/SimulatedAdapterFactory.h"
#include "machine/registry/InitialRegistry.h"

namespace machine {

namespace {
// Results of a recorded open and of a recorded command: any value above the failure codes.
constexpr std::uint32_t kRecordedOpen = 42;
constexpr std::uint32_t kRecordedExec = 33;

// NT 4 and 2000 use WINNT; every other name, known or not, gets WINDOWS.
std::string WindowsDirectoryName(const std::string& os)
{
    return os == "2000" || os == "nt4" ? "WINNT" : "WINDOWS";
}

// The system drive lives in the machine's state directory; a machine that keeps nothing
// gets a temporary one. A state directory that is not the user's alone gets none (its
// registry says why): nothing is written there.
std::filesystem::path DriveFolder(const MachineStorage& storage)
{
    if (storage.directory.empty())
        return MakeTemporaryDriveFolder();
    // An unusable state directory yields an empty path, which the drive receives as its folder.
    if (!open_state_directory(storage.directory).usable())
        return {};
    return std::filesystem::path(storage.directory) / "drive-c";
}

// Keeps only the wired entries, in order; the machine reports this list while the wireless adapter
// is out.
std::vector<IpAdapter> IpAdaptersWithoutWireless(const std::vector<IpAdapter>& all)
{
    std::vector<IpAdapter> wired;
    std::copy_if(all.begin(), all.end(), std::back_inserter(wired), [](const IpAdapter& a) { return !a.wireless; });
    return wired;
}
}  // namespace

// Both IP adapter lists are computed once here, so ip_adapters picks between them by
// m_adapter_present alone; the registry gets a HiveStore only when a state directory is named.
Machine::Machine(const Scenario& scenario, Clock& clock, const MachineStorage& storage)
    : m_scenario(scenario), m_ip_adapters_present(scenario.ip_adapters),
      m_ip_adapters_absent(IpAdaptersWithoutWireless(scenario.ip_adapters)), m_state_directory(storage.directory), m_clock(clock), m_faults(scenario.faults), m_adapter_present(scenario.adapter_present),
      m_service(clock, m_faults, scenario.protocol_driver.installed, scenario.protocol_driver.service_running_at_start,
                scenario.protocol_driver.service_start_pending_ms),
      m_driver(m_faults, std::make_unique<ZeroAdapter>()),
      m_drive(DriveFolder(storage), storage.directory.empty(), WindowsDirectoryName(scenario.os), scenario.driver_file_time,
              ProgramFolder()),
      m_registry(initial_registry(scenario), scenario.limited_user,
                 storage.directory.empty() ? nullptr : std::make_unique<HiveStore>(storage.directory), storage.fresh)
{
    // A scenario without a radio world keeps the zero-answering adapter (driver tests).
    if (!scenario.wireless.empty()) {
        std::unique_ptr<SimulatedAdapter> simulated = make_simulated_adapter(scenario.wireless, clock);
        // set_adapter clears m_simulated, so the raw pointer is taken before the move and stored
        // only after the call, while the driver owns the adapter.
        SimulatedAdapter* kept = simulated.get();
        set_adapter(std::move(simulated));
        m_simulated = kept;
    }
    // An absent adapter is started later, by insert_adapter.
    if (m_adapter_present)
        start_wireless_driver();
}

// Only the first wireless class device counts, present or not; an empty driver key path or no
// wireless device gives an empty map, which restart takes as keeping current settings.
std::map<std::string, std::string> Machine::wireless_driver_parameters()
{
    for (const auto& d : m_scenario.class_devices) {
        if (!d.wireless)
            continue;
        const std::string path = driver_key_path(d, nt_family());
        return path.empty() ? std::map<std::string, std::string>{}
                            : m_registry.text_values(RegistryRoot::LocalMachine, path);
    }
    return {};
}

void Machine::start_wireless_driver()
{
    m_driver.adapter().restart(wireless_driver_parameters());
}

// A null adapter is replaced by a ZeroAdapter, so the driver never receives null; m_simulated is
// cleared since the new adapter need not be simulated.
void Machine::set_adapter(std::unique_ptr<Adapter> adapter)
{
    m_simulated = nullptr;
    m_driver.set_adapter(adapter ? std::move(adapter) : std::make_unique<ZeroAdapter>());
}

void Machine::remove_adapter()
{
    // A second removal or insertion returns at once, without dropping the binding or restarting
    // the driver again.
    if (!m_adapter_present)
        return;
    m_adapter_present = false;
    m_driver.drop_binding(true);
}

void Machine::insert_adapter()
{
    if (m_adapter_present)
        return;
    m_adapter_present = true;
    start_wireless_driver();
}

// Every class device with that id is changed; an unknown id changes nothing and reports nothing.
void Machine::set_device_present(const std::string& instance_id, bool present)
{
    for (auto& d : m_scenario.class_devices)
        if (d.instance_id == instance_id)
            d.present = present;
}

// Keeps only query and set controls from the request log, in log order.
std::vector<LoggedRequest> Machine::adapter_requests() const
{
    std::vector<LoggedRequest> result;
    std::copy_if(request_log().begin(), request_log().end(), std::back_inserter(result), [](const LoggedRequest& r) {
        return r.code == ioctl::kQuery || r.code == ioctl::kSet;
    });
    return result;
}

OsVersion Machine::os_version()
{
    return os_version_named(m_scenario.os).value_or(OsVersion{});
}

bool Machine::nt_family() const
{
    return os_version_named(m_scenario.os).value_or(OsVersion{}).platform_id == 2;
}

std::string Machine::computer_name()
{
    if (!m_scenario.computer_name.empty())
        return m_scenario.computer_name;
    // gethostname gets one byte less than the buffer, so the zeroed last byte ends the string even
    // if truncated; failure gives LOCALHOST, and "build-box" becomes "BUILD-BOX".
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return "LOCALHOST";
    std::string result(name);
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) {
        return static_cast<char>(std::toupper(c));
    });
    return result;
}

// A negative limit never fails; with limit 2 the first two calls pass (counter 0 and 1) and every
// later one fails, the counter growing on each call.
bool Machine::permit_allocation()
{
    if (m_faults.allocations_before_failure < 0)
        return true;
    return m_allocations++ < m_faults.allocations_before_failure;
}

OpenResult Machine::open_device(const std::string& path)
{
    bool is_9x = path == kDevice9x;
    bool is_nt = path == kDeviceNt;
    // The 9x path opens only on a 9x OS, the NT path only on NT with the service running; any
    // other path or mismatch gives device 0 and file-not-found.
    bool available = m_scenario.protocol_driver.installed && !m_faults.device_open_fails &&
                     ((is_9x && !nt_family()) || (is_nt && nt_family() && m_service.running()));
    if (!available)
        return {0, kErrorFileNotFound};
    std::uint32_t device = m_driver.open(is_9x ? ProtocolDriver::DeviceKind::Win9x : ProtocolDriver::DeviceKind::Nt);
    // The fault leaves already-exists as the error although the open succeeded.
    return {device, m_faults.device_open_leaves_183 ? kErrorAlreadyExists : 0};
}

bool Machine::close_device(std::uint32_t device)
{
    return m_driver.close(device);
}

BindTarget Machine::bind_target() const
{
    // The first wireless IP adapter names the NT device; the first present wireless class device
    // gives its driver key's last part, so "Net\0001" gives "0001", and a key without a backslash
    // is kept whole.
    BindTarget target;
    target.present = m_adapter_present;
    for (const auto& a : m_scenario.ip_adapters)
        if (a.wireless && target.nt_device_path.empty())
            target.nt_device_path = "\\Device\\" + a.name;
    for (const auto& d : m_scenario.class_devices)
        if (d.wireless && d.present && target.instance_key.empty()) {
            auto slash = d.driver_key.rfind('\\');
            target.instance_key = slash == std::string::npos ? d.driver_key : d.driver_key.substr(slash + 1);
        }
    return target;
}

ControlResult Machine::device_control(std::uint32_t device, std::uint32_t code, const std::vector<std::uint8_t>& memory,
                                      std::uint32_t input_size, std::uint32_t output_size)
{
    // Only a bind looks for its adapter: the tray's queries skip building its names.
    return m_driver.control(device, code, memory, input_size, output_size,
                            code == ioctl::kBind ? bind_target() : BindTarget{});
}

std::uint32_t Machine::open_service(const std::string& name)
{
    return name == kDriverServiceName ? m_service.open() : kErrorServiceDoesNotExist;
}

std::uint32_t Machine::start_service(const std::string& name)
{
    return name == kDriverServiceName ? m_service.start() : kErrorServiceDoesNotExist;
}

ServiceQuery Machine::query_service(const std::string& name)
{
    if (name != kDriverServiceName)
        return {kErrorServiceDoesNotExist, ServiceState::Stopped};
    return m_service.query();
}

std::uint32_t Machine::stop_service(const std::string& name)
{
    if (name != kDriverServiceName)
        return kErrorServiceDoesNotExist;
    std::uint32_t error = m_service.stop();
    // The binding goes with the driver, and the unbind-event poll reports it, as it does for
    // every binding lost while a program holds the device open.
    if (error == 0)
        m_driver.drop_binding(true);
    return error;
}

// A wireless device needs both its own present flag and the adapter to be in.
std::vector<ClassDevice> Machine::present_class_devices()
{
    std::vector<ClassDevice> result;
    for (const auto& d : m_scenario.class_devices)
        if (d.present && (!d.wireless || m_adapter_present))
            result.push_back(d);
    return result;
}

std::uint32_t Machine::restart_device(const std::string& instance_id)
{
    // Only a present device restarts; a wired one restarts with no effect, and an unknown or
    // absent id gives no-such-devinst.
    for (const auto& d : present_class_devices()) {
        if (d.instance_id != instance_id)
            continue;
        if (d.wireless) {
            // The miniport stops and starts again: the protocol driver loses its binding.
            m_driver.drop_binding(true);
            start_wireless_driver();
        }
        return 0;
    }
    return kErrorNoSuchDevinst;
}

IpAdaptersAnswer Machine::ip_adapters()
{
    return {m_adapter_present ? m_ip_adapters_present : m_ip_adapters_absent,
            {m_faults.adapters_info_sizing_error, m_faults.adapters_info_error}};
}

NetworkParamsAnswer Machine::network_params()
{
    return {m_scenario.network, {m_faults.network_params_sizing_error, m_faults.network_params_error}};
}

}  // namespace machine

namespace machine {

std::string Machine::host_path(const std::string& windows_path)
{
    // A Windows path the drive cannot map gives an empty string.
    auto path = m_drive.host_path(windows_path);
    return path ? path->string() : std::string();
}

ShellAnswer Machine::shell(const ShellRequest& request)
{
    // Every request is logged, failing ones too; shell_error overrides the scenario's per-call
    // error, and record mode returns a fixed code with false instead of the opener.
    m_shell_log.push_back(request);
    const ShellConfig& config = m_scenario.shell;
    std::uint32_t error = request.call == ShellCall::Open ? config.open_error : config.exec_error;
    if (m_faults.shell_error != 0)
        error = m_faults.shell_error;
    if (error != 0)
        return {error, false, {}};
    if (config.mode == "record")
        return {request.call == ShellCall::Open ? kRecordedOpen : kRecordedExec, false, {}};
    return {0, true, config.opener};
}

MachineRegistry& Machine::registry_as_user()
{
    // Read-only is set again before every access through this path, from the limited user or the
    // fault.
    m_registry.set_local_machine_read_only(m_scenario.limited_user || m_faults.registry_read_only);
    return m_registry;
}

RegistryKeyResult Machine::registry_open_key(RegistryRoot root, const std::string& path, bool write)
{
    return registry_as_user().open_key(root, path, write);
}

RegistryKeyResult Machine::registry_create_key(RegistryRoot root, const std::string& path, bool write)
{
    return registry_as_user().create_key(root, path, write);
}

RegistryKeyInfo Machine::registry_key_info(RegistryRoot root, const std::string& path)
{
    return registry_as_user().key_info(root, path);
}

RegistryName Machine::registry_sub_key_name(RegistryRoot root, const std::string& path, std::uint32_t index)
{
    return registry_as_user().sub_key_name(root, path, index);
}

RegistryData Machine::registry_query_value(RegistryRoot root, const std::string& path, const std::string& name)
{
    return registry_as_user().query_value(root, path, name);
}

std::uint32_t Machine::registry_set_value(RegistryRoot root, const std::string& path, const std::string& name,
                                          std::uint32_t type, const std::vector<std::uint8_t>& data)
{
    return registry_as_user().set_value(root, path, name, type, data);
}

void Machine::registry_changed_key_closed()
{
    // The registry is saved when a changed key is closed, not on each set_value.
    m_registry.save();
}

}  // namespace machine
