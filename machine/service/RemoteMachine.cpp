/*
 * Implements the port by turning each call into a request over one Connection to the machine
 * service, with a fallback result for the calls that return something when no usable answer comes.
 * Connecting sends a hello, checks the protocol version, and maps the shared state the hello names
 * into HeldAnswers. After that, argument-less reads and device controls are looked up in
 * HeldAnswers under a key built from the call, and go to the service only when no kept answer
 * holds; each fresh answer is kept again. Failed connects are retried no sooner than
 * kReconnectInterval.
 */
#include "machine/service/RemoteMachine.h"

#include <cstring>
#include <utility>

#include "machine/ErrorCodes.h"
#include "machine/ProtocolDriver.h"
#include "machine/service/PortCodec.h"
#include "machine/service/PortOperations.h"
#include "machine/service/Wire.h"

namespace machine::service {

namespace {

namespace op = port_op;
using nlohmann::json;

// A gone service is looked for again at most this often, so that a program polling its
// adapter does not knock on an empty socket with every call.
constexpr std::chrono::milliseconds kReconnectInterval{200};

std::uint32_t root_number(RegistryRoot root) { return static_cast<std::uint32_t>(root); }

// The names of kept answers: the operation, then its arguments' bytes. Built from the
// arguments as they are, without encoding them for the wire, since most calls find their
// answer kept and send nothing; and into one buffer, whose room stays from call to call.
std::string_view read_key(std::string& key, const char* operation)
{
    // The '\0' ends the operation name before any argument bytes are appended, so one operation's
    // key never begins with another's name. assign reuses the buffer's capacity.
    key.assign(operation);
    key.push_back('\0');
    // The view points into `key` and is valid only until the buffer next changes. Callers build
    // it, send, then copy it into keep, and nothing in between touches m_key.
    return key;
}

std::string_view control_key(std::string& key, std::uint32_t device, std::uint32_t code,
                             const std::vector<std::uint8_t>& memory, std::uint32_t input_size,
                             std::uint32_t output_size)
{
    // The four numbers are copied as their raw in-memory bytes, 16 in all, followed by the memory.
    // For example, 8 bytes of memory give the name, one '\0', then 16 + 8 bytes.
    const std::uint32_t numbers[] = {device, code, input_size, output_size};
    read_key(key, op::kDeviceControl);
    const std::size_t start = key.size();
    // One resize makes room for both parts, so the two copies below write into space that already
    // exists.
    key.resize(start + sizeof numbers + memory.size());
    std::memcpy(key.data() + start, numbers, sizeof numbers);
    // Skipped for empty memory, whose data() may be null, which memcpy must not be given even for
    // zero bytes.
    if (!memory.empty())
        std::memcpy(key.data() + start + sizeof numbers, memory.data(), memory.size());
    return key;
}

// A result as a T; nothing for no result or one of another shape.
template <class T>
std::optional<T> decoded(const json* result)
{
    // A get that throws, for a missing field or a wrong type, also gives nothing, so a reply of an
    // unexpected shape falls back exactly like no reply.
    if (result == nullptr)
        return std::nullopt;
    try {
        return result->get<T>();
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

template <class T>
std::optional<T> decoded(const std::optional<json>& result)
{
    return decoded<T>(result ? &*result : nullptr);
}

// The result a reply of the service carries, or null.
const json* result_of(const std::optional<json>& reply)
{
    // A reply without "r" is a refusal (see call), and it also counts as no result.
    if (!reply)
        return nullptr;
    const auto result = reply->find("r");
    return result == reply->end() ? nullptr : &*result;
}

}  // namespace

// Does not connect. m_next_attempt starts at the clock's epoch, so the first send tries at once.
RemoteMachine::RemoteMachine(std::filesystem::path socket, int timeout_ms)
    : m_socket(std::move(socket)), m_timeout_ms(timeout_ms)
{
}

// An open connection counts as connected without a new hello. Success clears the retry time. Any
// failure, whether no listener or another version, makes send wait kReconnectInterval, but a
// direct connect() call ignores that wait.
bool RemoteMachine::connect()
{
    if (m_connection.is_open())
        return true;
    const bool opened = m_connection.open(m_socket) && agree_on_version();
    m_next_attempt = opened ? std::chrono::steady_clock::time_point{} : std::chrono::steady_clock::now() + kReconnectInterval;
    return opened;
}

bool RemoteMachine::agree_on_version()
{
    // No reply leaves m_other_version as it was and returns false.
    const std::optional<json> reply = m_connection.exchange(request(kHelloOperation), m_timeout_ms);
    if (!reply)
        return false;
    const auto version = reply->find("v");
    if (version != reply->end() && *version == kProtocolVersion) {
        m_other_version.reset();
        share(*reply);
        return true;
    }
    // A "v" that is missing or not an unsigned number is recorded as 0, so other_version() still
    // reports that a service of another protocol answered. Closing makes later sends connect
    // again.
    m_other_version = version != reply->end() && version->is_number_unsigned() ? version->get<std::uint32_t>() : 0;
    m_connection.close();
    return false;
}

// Forgets every kept answer first, so answers from an earlier connection are never served after a
// reconnect. Only an object result with a "slot" number and a "state" string maps shared state.
// Any other hello leaves nothing shared, and the swallowed exception keeps the connection
// standing.
void RemoteMachine::share(const json& hello)
{
    m_held.forget();
    const auto result = hello.find("r");
    if (result == hello.end() || !result->is_object())
        return;
    try {
        const std::uint32_t slot = result->at("slot").get<std::uint32_t>();
        m_held.share(SharedMachineState::open(result->at("state").get<std::string>()), slot);
    } catch (const json::exception&) {
    }
}

// Returns nothing while disconnected, so kept answers are never served with no service behind
// them.
const HeldAnswers::Held* RemoteMachine::held(std::string_view key, std::uint64_t now_ms)
{
    return m_connection.is_open() ? m_held.find(key, now_ms) : nullptr;
}

std::optional<json> RemoteMachine::send(const char* operation, json arguments)
{
    // A closed connection is retried only once the retry time has passed, so during an outage each
    // call returns nothing at once instead of trying the socket.
    if (!m_connection.is_open() && (std::chrono::steady_clock::now() < m_next_attempt || !connect()))
        return std::nullopt;
    std::optional<json> reply = m_connection.exchange(request(operation, std::move(arguments)), m_timeout_ms);
    // A failed exchange forgets the kept answers. The next successful hello sets up sharing again
    // through share.
    if (!reply)
        m_held.forget();
    return reply;
}

template <class T>
T RemoteMachine::ask_read(const char* operation, T failure)
{
    // A kept answer is used only when its stored result has exactly type T; otherwise any_cast
    // gives null and the service is asked. A reply without a decodable result returns `failure`
    // and keeps nothing. A good one is kept together with its whole reply.
    const std::string_view key = read_key(m_key, operation);
    if (m_held.sharing())
        if (const HeldAnswers::Held* kept = held(key, m_held.now_ms()))
            if (const T* result = std::any_cast<T>(&kept->result))
                return *result;
    const std::optional<json> reply = send(operation, json::array());
    std::optional<T> result = decoded<T>(result_of(reply));
    if (!result)
        return failure;
    m_held.keep(std::string(key), *reply, *result);
    return std::move(*result);
}

std::optional<json> RemoteMachine::call(const char* operation, json arguments, std::string* refusal)
{
    std::optional<json> reply = send(operation, std::move(arguments));
    if (!reply)
        return std::nullopt;
    // An "r" member is the result even when it is null. A string "e" is copied into `refusal` only
    // when one was passed, so without it a refusal and a gone service look the same.
    if (const auto result = reply->find("r"); result != reply->end())
        return std::move(*result);
    if (const auto reason = reply->find("e"); refusal != nullptr && reason != reply->end() && reason->is_string())
        *refusal = reason->get<std::string>();
    return std::nullopt;
}

template <class T>
T RemoteMachine::ask(const char* operation, json arguments, T failure)
{
    // Nothing is kept, so every such call goes to the service.
    return decoded<T>(call(operation, std::move(arguments))).value_or(failure);
}

template <class T>
T RemoteMachine::ask_kept(const char* operation, std::optional<T>& kept, T failure)
{
    // The service is asked only until one answer decodes; after that the kept value is returned
    // even while the service is away. A failed attempt leaves `kept` empty, so the next call asks
    // again.
    if (!kept)
        kept = decoded<T>(call(operation, json::array()));
    return kept ? *kept : failure;
}

OsVersion RemoteMachine::os_version() { return ask_kept(op::kOsVersion, m_os_version, OsVersion{}); }
std::string RemoteMachine::computer_name() { return ask_kept(op::kComputerName, m_computer_name, std::string()); }
std::uint16_t RemoteMachine::default_language()
{
    return ask_kept<std::uint16_t>(op::kDefaultLanguage, m_default_language, 0x0409);
}
std::string RemoteMachine::windows_directory()
{
    return ask_kept(op::kWindowsDirectory, m_windows_directory, std::string("C:\\WINDOWS"));
}

// Memory is the caller's own; only a machine that answers can refuse it.
bool RemoteMachine::permit_allocation() { return ask_read(op::kPermitAllocation, true); }

OpenResult RemoteMachine::open_device(const std::string& path)
{
    // With no usable answer, the device number is 0 and the error is kErrorFileNotFound.
    return ask(op::kOpenDevice, json::array({path}), OpenResult{0, kErrorFileNotFound});
}

bool RemoteMachine::close_device(std::uint32_t device) { return ask(op::kCloseDevice, json::array({device}), false); }

ControlResult RemoteMachine::device_control(std::uint32_t device, std::uint32_t code,
                                            const std::vector<std::uint8_t>& memory, std::uint32_t input_size,
                                            std::uint32_t output_size)
{
    // The key is built only while sharing; otherwise it stays empty.
    std::string_view key;
    if (m_held.sharing()) {
        key = control_key(m_key, device, code, memory, input_size, output_size);
        const std::uint64_t now = m_held.now_ms();
        if (const HeldAnswers::Held* kept = held(key, now))
            if (const auto* answer = std::any_cast<ControlResult>(&kept->result)) {
                // The log entry takes its success from the kept answer, as the service would have
                // recorded it.
                LoggedRequest entry = ProtocolDriver::log_entry(code, memory, input_size);
                entry.succeeded = answer->ok;
                // A request that does not fit the ring goes to the service, which logs it there.
                if (m_held.log(entry)) {
                    // The held part of the output, everything after the record header, is moved by
                    // move_answer to `now` on this returned copy, so the kept answer stays as it
                    // was kept.
                    ControlResult result = *answer;
                    if (result.ok && result.output.size() > ProtocolDriver::kRecordHeaderSize)
                        move_answer(kept->hold, now,
                                    std::span<std::uint8_t>(result.output).subspan(ProtocolDriver::kRecordHeaderSize));
                    return result;
                }
            }
    }
    const std::optional<json> reply =
        send(op::kDeviceControl, json::array({device, code, byte_string(memory), input_size, output_size}));
    std::optional<ControlResult> answer = decoded<ControlResult>(result_of(reply));
    // A missing or undecodable reply gives a failed result with kErrorInvalidHandle, and nothing
    // is kept.
    if (!answer)
        return ControlResult{false, kErrorInvalidHandle, {}};
    // An empty key means sharing was off on entry but began during send, when a reconnect's hello
    // mapped state. The key is then built here.
    if (m_held.sharing())
        m_held.keep(std::string(key.empty() ? control_key(m_key, device, code, memory, input_size, output_size) : key),
                    *reply, *answer);
    return std::move(*answer);
}

// With no usable answer, each service call reports kErrorServiceDoesNotExist, and query_service
// adds the Stopped state.
std::uint32_t RemoteMachine::open_service(const std::string& name)
{
    return ask(op::kOpenService, json::array({name}), kErrorServiceDoesNotExist);
}

std::uint32_t RemoteMachine::start_service(const std::string& name)
{
    return ask(op::kStartService, json::array({name}), kErrorServiceDoesNotExist);
}

ServiceQuery RemoteMachine::query_service(const std::string& name)
{
    return ask(op::kQueryService, json::array({name}), ServiceQuery{kErrorServiceDoesNotExist, ServiceState::Stopped});
}

std::uint32_t RemoteMachine::stop_service(const std::string& name)
{
    return ask(op::kStopService, json::array({name}), kErrorServiceDoesNotExist);
}

std::vector<ClassDevice> RemoteMachine::present_class_devices()
{
    // The empty fallback is not kept, so the next call asks the service again.
    return ask_read(op::kPresentClassDevices, std::vector<ClassDevice>{});
}

std::uint32_t RemoteMachine::restart_device(const std::string& instance_id)
{
    return ask(op::kRestartDevice, json::array({instance_id}), kErrorNoSuchDevinst);
}

IpAdaptersAnswer RemoteMachine::ip_adapters() { return ask_read(op::kIpAdapters, IpAdaptersAnswer{}); }

NetworkParamsAnswer RemoteMachine::network_params() { return ask_read(op::kNetworkParams, NetworkParamsAnswer{}); }

std::string RemoteMachine::host_path(const std::string& windows_path)
{
    return ask(op::kHostPath, json::array({windows_path}), std::string());
}

// The request is encoded through the converters in PortCodec.h.
ShellAnswer RemoteMachine::shell(const ShellRequest& request)
{
    return ask(op::kShell, json::array({request}), ShellAnswer{kErrorFileNotFound, false, {}});
}

// The result and any refusal are discarded.
void RemoteMachine::message_beep(std::uint32_t type) { call(op::kMessageBeep, json::array({type})); }

RegistryKeyResult RemoteMachine::registry_open_key(RegistryRoot root, const std::string& path, bool write)
{
    return ask(op::kRegistryOpenKey, json::array({root_number(root), path, write}), RegistryKeyResult{kRegistryNotFound, false});
}

RegistryKeyResult RemoteMachine::registry_create_key(RegistryRoot root, const std::string& path, bool write)
{
    return ask(op::kRegistryCreateKey, json::array({root_number(root), path, write}), RegistryKeyResult{kRegistryNotFound, false});
}

RegistryKeyInfo RemoteMachine::registry_key_info(RegistryRoot root, const std::string& path)
{
    // Only the error of the fallback is set here.
    RegistryKeyInfo gone;
    gone.error = kRegistryKeyDeleted;
    return ask(op::kRegistryKeyInfo, json::array({root_number(root), path}), gone);
}

RegistryName RemoteMachine::registry_sub_key_name(RegistryRoot root, const std::string& path, std::uint32_t index)
{
    return ask(op::kRegistrySubKeyName, json::array({root_number(root), path, index}), RegistryName{kRegistryKeyDeleted, {}});
}

RegistryData RemoteMachine::registry_query_value(RegistryRoot root, const std::string& path, const std::string& name)
{
    return ask(op::kRegistryQueryValue, json::array({root_number(root), path, name}), RegistryData{kRegistryKeyDeleted, kRegNone, {}});
}

std::uint32_t RemoteMachine::registry_set_value(RegistryRoot root, const std::string& path, const std::string& name,
                                                std::uint32_t type, const std::vector<std::uint8_t>& data)
{
    // The data travels as one byte string. With no usable answer the result is
    // kRegistryKeyDeleted, as for the other registry reads after open and create.
    return ask(op::kRegistrySetValue, json::array({root_number(root), path, name, type, byte_string(data)}), kRegistryKeyDeleted);
}

void RemoteMachine::registry_changed_key_closed() { call(op::kRegistryChangedKeyClosed, json::array()); }

}  // namespace machine::service
