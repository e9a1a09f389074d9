/*
 * Simulates the protocol driver's device-control interface. Each open gets a new id and an Opener
 * record, and `control` routes each request in a fixed order: unknown handle, injected fault,
 * query or set passed on to the adapter, bind, unbind, and the unbind-event poll. Binding state
 * lives in two places: `m_bound` for the whole driver, and `bound` and `binding_lost` on each
 * opener. `bind` sets them; `lose_binding` clears every `bound` and can flag the other openers so
 * that their poll notices. Each request is logged with the identifier and length taken from its
 * record header, and `hold` predicts how long a read-only answer stays good without carrying out
 * the request.
 */
#include "machine/ProtocolDriver.h"

#include <algorithm>
#include <cstring>

#include "machine/ErrorCodes.h"
#include "machine/Faults.h"

namespace machine {

namespace {
constexpr std::uint32_t kHeaderSize = ProtocolDriver::kRecordHeaderSize;

// Gives 0 when fewer than four bytes are left at offset, so a short record reads as identifier 0.
// Bytes are copied in the host's byte order.
std::uint32_t read_u32(const std::vector<std::uint8_t>& memory, std::size_t offset)
{
    std::uint32_t value = 0;
    if (memory.size() >= offset + 4)
        std::memcpy(&value, memory.data() + offset, 4);
    return value;
}

bool contains(const std::vector<std::uint32_t>& list, std::uint32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

ProtocolDriver::ProtocolDriver(const Faults& faults, std::unique_ptr<Adapter> adapter)
    : m_faults(faults), m_adapter(std::move(adapter))
{
}

std::uint32_t ProtocolDriver::open(DeviceKind kind)
{
    // Ids go up by one with each open, so the id of a closed opener is not handed out again.
    std::uint32_t id = m_next_device++;
    m_devices.emplace(id, Opener{kind});
    return id;
}

bool ProtocolDriver::close(std::uint32_t device)
{
    auto it = m_devices.find(device);
    if (it == m_devices.end())
        return false;
    // The kind is copied before erase invalidates the iterator.
    DeviceKind kind = it->second.kind;
    m_devices.erase(it);
    // The 9x driver is loaded for its open handles only; with the last one it unloads.
    bool any_9x = std::any_of(m_devices.begin(), m_devices.end(),
                              [](const auto& d) { return d.second.kind == DeviceKind::Win9x; });
    // Only closing the last Win9x opener drops the binding; the false signal clears every `bound`
    // without flagging any opener as having lost it.
    if (kind == DeviceKind::Win9x && !any_9x)
        drop_binding(false);
    return true;
}

void ProtocolDriver::drop_binding(bool signal) { lose_binding(signal); }

// Every opener, except included, ends unbound; only openers other than except that were bound get
// flagged, and only when signal is set.
void ProtocolDriver::lose_binding(bool signal, std::uint32_t except)
{
    for (auto& [id, opener] : m_devices) {
        if (id != except && opener.bound && signal)
            opener.binding_lost = true;
        opener.bound = false;
    }
    m_bound = false;
}

bool ProtocolDriver::injected_failure(std::uint32_t code, std::uint32_t oid) const
{
    // A failing code matches any request, but a failing identifier only matches queries and sets.
    return contains(m_faults.failing_codes, code) ||
           ((code == ioctl::kQuery || code == ioctl::kSet) && contains(m_faults.failing_oids, oid));
}

ControlResult ProtocolDriver::control(std::uint32_t device, std::uint32_t code, const std::vector<std::uint8_t>& memory,
                                      std::uint32_t input_size, std::uint32_t output_size, const BindTarget& target)
{
    // Input is capped at the bytes actually supplied: an input size of 100 with 12 bytes of memory
    // becomes 12, which keeps every later read inside the buffer.
    input_size = std::min<std::uint32_t>(input_size, static_cast<std::uint32_t>(memory.size()));
    LoggedRequest entry = log_entry(code, memory, input_size);

    ControlResult result;
    auto it = m_devices.find(device);
    // The handle is checked first, so an unknown handle reports an invalid handle even when a
    // fault would match.
    if (it == m_devices.end()) {
        result.error = kErrorInvalidHandle;
    } else if (injected_failure(code, entry.oid)) {
        result.error = kErrorGenFailure;
    } else if (code == ioctl::kQuery || code == ioctl::kSet) {
        result = pass_to_adapter(code, memory, input_size, output_size);
    } else if (code == ioctl::kBind) {
        result = bind(it->second, memory, input_size, target);
    } else if (code == ioctl::kUnbind) {
        // Unbound by this opener: the others, the device manager's page or the tray, still
        // think themselves bound until their poll says otherwise.
        lose_binding(true, device);
        result.ok = true;
    } else if (code == ioctl::kUnbindEvent) {
        if (output_size < 4) {
            result.error = kErrorInsufficientBuffer;
        } else {
            // The poll only reads the flag; only a later successful bind of this opener clears it
            // back to 0.
            std::uint32_t answer = it->second.binding_lost ? 1 : 0;
            result.output.resize(4);
            std::memcpy(result.output.data(), &answer, 4);
            result.ok = true;
        }
    } else {
        result.error = kErrorInvalidFunction;
    }
    // Failed requests are logged too, marked by succeeded.
    entry.succeeded = result.ok;
    record(std::move(entry));
    return result;
}

LoggedRequest ProtocolDriver::log_entry(std::uint32_t code, const std::vector<std::uint8_t>& memory,
                                        std::uint32_t input_size)
{
    input_size = std::min<std::uint32_t>(input_size, static_cast<std::uint32_t>(memory.size()));
    LoggedRequest entry;
    entry.code = code;
    entry.input_size = input_size;
    // The unbind-event poll and inputs shorter than a header carry no record, so the whole input
    // is kept as data.
    if (code != ioctl::kUnbindEvent && input_size >= kHeaderSize) {
        entry.oid = read_u32(memory, 0);
        entry.length = read_u32(memory, 4);
        entry.data.assign(memory.begin() + kHeaderSize, memory.begin() + input_size);
    } else {
        entry.data.assign(memory.begin(), memory.begin() + input_size);
    }
    return entry;
}

void ProtocolDriver::record(LoggedRequest entry)
{
    // Reaching the limit drops the oldest half at once: with a limit of 8, the oldest 4 entries go
    // before the new one is appended.
    if (m_log.size() >= kLogLimit)
        m_log.erase(m_log.begin(), m_log.begin() + static_cast<std::ptrdiff_t>(kLogLimit / 2));
    m_log.push_back(std::move(entry));
}

std::optional<AnswerHold> ProtocolDriver::hold(std::uint32_t device, std::uint32_t code,
                                               const std::vector<std::uint8_t>& memory, std::uint32_t input_size,
                                               std::uint32_t output_size) const
{
    // Queries and the unbind-event poll only read; every other request may change something.
    if (code != ioctl::kQuery && code != ioctl::kUnbindEvent)
        return std::nullopt;
    input_size = std::min<std::uint32_t>(input_size, static_cast<std::uint32_t>(memory.size()));
    const std::uint32_t oid = code == ioctl::kQuery && input_size >= kHeaderSize ? read_u32(memory, 0) : 0;
    // Repeats the conditions under which control would reach m_adapter->query; any other answer
    // comes from the driver itself and gets a default AnswerHold.
    const bool reaches_adapter = code == ioctl::kQuery && m_devices.contains(device) && !injected_failure(code, oid) &&
                                 input_size >= kHeaderSize && m_bound && output_size >= kHeaderSize;
    // An answer the driver gives itself holds until the driver changes.
    return reaches_adapter ? m_adapter->hold(oid) : AnswerHold{};
}

ControlResult ProtocolDriver::pass_to_adapter(std::uint32_t code, const std::vector<std::uint8_t>& memory,
                                              std::uint32_t input_size, std::uint32_t output_size)
{
    ControlResult result;
    // The header must be present before its identifier and length can be read; this is checked
    // before the binding, so a short record reports an invalid parameter even when unbound.
    if (input_size < kHeaderSize) {
        result.error = kErrorInvalidParameter;
        return result;
    }
    if (!m_bound) {
        result.error = kErrorNotReady;
        return result;
    }
    std::uint32_t oid = read_u32(memory, 0);
    std::uint32_t length = read_u32(memory, 4);
    if (code == ioctl::kSet) {
        // A set passes at most the record's length and never more than the input holds: a length
        // of 16 with only 6 bytes after the header passes 6.
        std::uint32_t size = std::min(length, input_size - kHeaderSize);
        std::span<const std::uint8_t> data(memory.data() + kHeaderSize, size);
        result.ok = m_adapter->set(oid, data);
        if (!result.ok)
            result.error = kErrorNotSupported;
        // A set echoes the caller's input back, cut to the output size.
        result.output.assign(memory.begin(), memory.begin() + std::min(input_size, output_size));
        return result;
    }
    if (output_size < kHeaderSize) {
        result.error = kErrorInsufficientBuffer;
        return result;
    }
    // The answer never exceeds the record's length or the caller's output buffer.
    std::uint32_t size = std::min(length, output_size - kHeaderSize);
    // With a length of 20 and an output size of header plus 8, the answer is header plus 8 bytes,
    // and its header is copied from the caller's record.
    result.output.assign(kHeaderSize + size, 0);
    std::copy(memory.begin(), memory.begin() + kHeaderSize, result.output.begin());
    result.ok = m_adapter->query(oid, std::span<std::uint8_t>(result.output.data() + kHeaderSize, size));
    if (!result.ok) {
        result.error = kErrorNotSupported;
        // A failed query keeps the header and the full size but zeroes the payload.
        std::fill(result.output.begin() + kHeaderSize, result.output.end(), std::uint8_t{0});
    }
    return result;
}

ControlResult ProtocolDriver::bind(Opener& opener, const std::vector<std::uint8_t>& memory, std::uint32_t input_size,
                                   const BindTarget& target)
{
    ControlResult result;
    std::string name;
    const DeviceKind kind = opener.kind;
    if (kind == DeviceKind::Win9x) {
        // The 9x driver reads the key from the caller's record, past the sizes it was given.
        for (std::size_t i = kHeaderSize; i < memory.size() && i < kHeaderSize + 5 && memory[i] != 0; ++i)
            name += static_cast<char>(memory[i]);
    } else {
        if (input_size < kHeaderSize) {
            result.error = kErrorInvalidParameter;
            return result;
        }
        // The name's length comes from the record's length field, capped by the input that follows
        // the header.
        std::uint32_t length = std::min(read_u32(memory, 4), input_size - kHeaderSize);
        name.assign(memory.begin() + kHeaderSize, memory.begin() + kHeaderSize + length);
    }
    const std::string& wanted = kind == DeviceKind::Win9x ? target.instance_key : target.nt_device_path;
    // An empty expected name never matches, and a target that is not present fails even when the
    // name agrees.
    if (!target.present || wanted.empty() || name != wanted) {
        result.error = kErrorDevNotExist;
        return result;
    }
    // Binds the driver and this opener only; other openers stay unbound. Resetting binding_lost
    // makes this opener's poll answer 0 again.
    m_bound = true;
    opener.bound = true;
    opener.binding_lost = false;
    result.ok = true;
    return result;
}

}  // namespace machine
