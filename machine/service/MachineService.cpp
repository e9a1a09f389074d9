/*
 * Serves one Machine to clients of the same user over a Unix stream socket. claim takes an
 * exclusive non-blocking lock on the lock file and notes the process id in it, listen binds the
 * socket, and run shares the machine's state and then polls until stopped or idle, in that order.
 * Each complete frame a client sends is decoded and answered through handle, and replies queue in
 * the client's output until the socket takes them. With shared state, a pure read's reply carries
 * how long it holds and the current generation, while every other call bumps the generation.
 * Requests clients answered themselves are pulled from their rings into the machine's log before
 * each call and when a client leaves.
 */
#include "machine/service/MachineService.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "machine/Machine.h"
#include "machine/service/AnswerHolds.h"
#include "machine/service/MachineControl.h"
#include "machine/service/PortCodec.h"
#include "machine/service/PortOperations.h"
#include "machine/service/PortServer.h"
#include "machine/service/UnixAddress.h"

namespace machine::service {

namespace {

constexpr int kListenBacklog = 16;
// A read that fills the buffer is followed by another; a shorter one ends the draining.
constexpr std::size_t kReadChunk = 64 * 1024;

std::uint64_t steady_ms()
{
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

}  // namespace

// One connection; output holds framed replies not yet sent and survives across polls while the
// socket would block.
struct MachineService::Client {
    int fd = -1;
    FrameReader reader;
    Bytes output;
    bool closing = false;  // the stream cannot be followed any more: drop it once answered
    bool program = false;  // it has made machine calls, not only control requests
    std::vector<std::uint32_t> devices;  // the protocol driver's devices it holds open
    std::optional<std::uint32_t> slot;   // its ring in the shared state
};

MachineService::MachineService(MessageSink& log) : m_log(log)
{
    // Non-blocking, so stop never waits; if the pipe cannot be made both ends are -1, stop does
    // nothing, and poll skips the negative descriptor.
    if (pipe2(m_stop_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        m_stop_pipe[0] = m_stop_pipe[1] = -1;
}

MachineService::~MachineService()
{
    for (auto& client : m_clients)
        ::close(client->fd);
    if (m_listen_fd >= 0) {
        ::close(m_listen_fd);
        // Only the holder of the lock removes the socket: it is this service's own.
        ::unlink(m_endpoint.socket.c_str());
    }
    if (m_lock_fd >= 0)
        ::close(m_lock_fd);
    for (int fd : m_stop_pipe)
        if (fd >= 0)
            ::close(fd);
}

// LOCK_NB makes a second service report AlreadyRunning at once rather than wait; the lock lasts
// while m_lock_fd stays open, which is until destruction.
MachineService::Claim MachineService::claim(const ServiceEndpoint& endpoint, std::string& error)
{
    m_endpoint = endpoint;
    m_lock_fd = ::open(endpoint.lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_lock_fd < 0) {
        error = "cannot open " + endpoint.lock.string() + ": " + std::strerror(errno);
        return Claim::Failed;
    }
    if (flock(m_lock_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_lock_fd);
        m_lock_fd = -1;
        if (errno == EWOULDBLOCK)
            return Claim::AlreadyRunning;
        error = "cannot lock " + endpoint.lock.string() + ": " + std::strerror(errno);
        return Claim::Failed;
    }
    // Who holds the machine, for a person (or a test) that wants to signal it.
    const std::string pid = std::to_string(getpid()) + "\n";
    // Truncating first keeps a shorter id from leaving digits of an older, longer one behind; a
    // failure here is only logged and the claim stands.
    if (ftruncate(m_lock_fd, 0) != 0 || ::write(m_lock_fd, pid.data(), pid.size()) != static_cast<ssize_t>(pid.size()))
        m_log.say("zephra-machine: cannot note the process id in " + endpoint.lock.string());
    return Claim::Claimed;
}

// Meant to follow a successful claim, since it removes whatever socket lies at the path.
std::string MachineService::listen()
{
    sockaddr_un address;
    if (!unix_address(m_endpoint.socket, address))
        return "the socket path " + m_endpoint.socket.string() + " is too long";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return std::string("cannot make a socket: ") + std::strerror(errno);
    // A socket left by a service that died; the lock says no service owns it now.
    ::unlink(m_endpoint.socket.c_str());
    // The socket is made private from its first moment, not chmod-ed after.
    const mode_t previous_mask = umask(0177);
    // Bound under a umask of 0177, so the socket is created with no rights for group or others.
    const int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Saved at once so the message names the bind's own error, not one from a later call.
    const int bind_errno = errno;
    umask(previous_mask);
    if (bound != 0 || ::listen(fd, kListenBacklog) != 0) {
        ::close(fd);
        return "cannot listen on " + m_endpoint.socket.string() + ": " + std::strerror(bound != 0 ? bind_errno : errno);
    }
    m_listen_fd = fd;
    return {};
}

void MachineService::stop()
{
    // A byte in the pipe makes poll report fds[0] readable and serve returns; when the pipe is
    // already full it holds a byte, so a failed write loses nothing.
    if (m_stop_pipe[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_stop_pipe[1], &c, 1);
    }
}

void MachineService::accept_client()
{
    const int fd = accept4(m_listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    ucred peer{};
    socklen_t size = sizeof peer;
    // SO_PEERCRED gives the connecting process's credentials; only the service's own uid is kept.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != getuid()) {
        m_log.say("zephra-machine: refused a client of another user (uid " + std::to_string(peer.uid) + ")");
        ::close(fd);
        return;
    }
    auto client = std::make_unique<Client>();
    client->fd = fd;
    m_clients.push_back(std::move(client));
}

void MachineService::refuse(Client& client, const std::string& reason)
{
    m_log.say("zephra-machine: refused a request: " + reason);
    const Bytes bytes = frame(refusal(reason));
    client.output.insert(client.output.end(), bytes.begin(), bytes.end());
}

// Checks the version and the operation name, answers a hello without touching the machine, then
// moves logged requests into the machine's log so they precede this call. A pure read with a hold
// returns early without a bump: if the generation is 7, the reply carries "k" and "g" = 7 and
// stays valid until another call bumps it. Every other outcome, refusals and exceptions included,
// bumps the generation.
nlohmann::json MachineService::handle(Machine& machine, const nlohmann::json& message)
{
    const auto version = message.find("v");
    if (version == message.end() || !version->is_number_unsigned() || *version != kProtocolVersion)
        return refusal("protocol version " + (version == message.end() ? std::string("none") : version->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) +
                       " is not spoken here; this service speaks " + std::to_string(kProtocolVersion));
    const auto op = message.find("op");
    if (op == message.end() || !op->is_string())
        return refusal("the request names no operation");
    const std::string operation = op->get<std::string>();
    // Read in place: a device request's arguments carry the caller's whole buffer.
    static const nlohmann::json no_arguments = nlohmann::json::array();
    const auto found = message.find("a");
    const nlohmann::json& arguments = found == message.end() ? no_arguments : *found;
    if (operation == kHelloOperation)
        return answer(nullptr);
    if (m_shared)
        take_logged(machine);
    nlohmann::json reply;
    try {
        if (auto result = serve_port_call(machine, operation, arguments)) {
            reply = answer(std::move(*result));
            if (m_shared)
                if (const std::optional<AnswerHold> hold = answer_hold(machine, operation, arguments)) {
                    reply["k"] = *hold;
                    reply["g"] = m_shared->generation();
                    return reply;
                }
        } else if (auto control = serve_control(machine, operation, arguments)) {
            reply = answer(std::move(*control));
        } else {
            reply = refusal("unknown request \"" + operation + "\"");
        }
    } catch (const std::exception& e) {
        reply = refusal(operation + ": " + e.what());
    }
    // Anything but a pure read may have changed the machine: every program's next call asks.
    if (m_shared)
        m_shared->bump();
    return reply;
}

// A client keeps the one slot it got from its first hello; with no free slot the reply stays as
// handle made it and that client shares nothing.
void MachineService::welcome(Client& client, nlohmann::json& reply)
{
    if (!m_shared)
        return;
    if (!client.slot)
        client.slot = m_shared->take_slot();
    if (client.slot)
        reply["r"] = {{"state", m_endpoint.state.string()}, {"slot", *client.slot}};
}

void MachineService::take_logged(Machine& machine)
{
    for (LoggedRequest& request : m_shared->take_logged())
        machine.record_request(std::move(request));
}

void MachineService::share(Machine& machine)
{
    // Sharing needs a RealClock, whose start the shared state is created with, and a state path;
    // otherwise m_shared stays null and every call is a round trip.
    const auto* clock = dynamic_cast<const RealClock*>(&machine.clock());
    if (m_shared || clock == nullptr || m_endpoint.state.empty())
        return;
    m_shared = SharedMachineState::create(m_endpoint.state, clock->start_ns());
    if (!m_shared)
        m_log.say("zephra-machine: cannot share the machine's state in " + m_endpoint.state.string() +
                  "; every call is a round trip");
}

// Drains the socket, then answers every complete frame; false means the client is to be dropped
// (end of stream, a read error, or a failed or finished flush).
bool MachineService::read_from(Machine& machine, Client& client)
{
    std::uint8_t buffer[kReadChunk];
    for (;;) {
        const ssize_t n = ::recv(client.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            // Past an oversized length nothing more is read into memory.
            if (!client.closing)
                client.reader.append(buffer, static_cast<std::size_t>(n));
            // A short read took all there was: no second call only to hear "nothing more".
            if (static_cast<std::size_t>(n) < sizeof buffer)
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0) {
            if (client.reader.has_partial())
                m_log.say("zephra-machine: a client left in the middle of a message (truncated message dropped)");
            return false;
        }
        if (errno != EAGAIN)
            return false;
        break;
    }
    nlohmann::json message;
    // Once an oversized length sets closing, no further frame is decoded; flush then returns false
    // after the refusal has gone out, and the client is dropped.
    while (!client.closing) {
        const FrameReader::Status status = client.reader.next(message);
        if (status == FrameReader::Status::Incomplete)
            break;
        if (status == FrameReader::Status::Oversized) {
            refuse(client, "a message longer than " + std::to_string(kMaxMessageBytes) + " bytes");
            client.closing = true;
        } else if (status == FrameReader::Status::Malformed) {
            refuse(client, "a message that is not a CBOR map");
        } else {
            nlohmann::json reply = handle(machine, message);
            // Only a hello that succeeded gets the shared state's path and slot.
            if (!reply.contains("e") && message["op"] == kHelloOperation)
                welcome(client, reply);
            if (reply.contains("e"))
                m_log.say("zephra-machine: refused a request: " + reply["e"].get<std::string>());
            else
                note_devices(client, message, reply);
            const Bytes bytes = frame(reply);
            client.output.insert(client.output.end(), bytes.begin(), bytes.end());
        }
    }
    return flush(client);
}

void MachineService::note_devices(Client& client, const nlohmann::json& request, const nlohmann::json& reply)
{
    const std::string operation = request["op"].get<std::string>();
    // Operations beginning "ctl." are control requests, and hellos do not count either.
    if (operation.rfind("ctl.", 0) != 0 && operation != kHelloOperation)
        client.program = true;
    const nlohmann::json& result = reply["r"];
    // A missing "error" field counts as a failure, so only an answer with error 0 records the
    // device.
    if (operation == port_op::kOpenDevice && result.is_object() && result.value("error", 1u) == 0)
        client.devices.push_back(result["device"].get<std::uint32_t>());
    else if (operation == port_op::kCloseDevice && result == true)
        std::erase(client.devices, request["a"][0].get<std::uint32_t>());
}

void MachineService::release(Machine& machine, const Client& client)
{
    // What it answered itself is logged before anything of its leaving.
    if (m_shared) {
        take_logged(machine);
        if (client.slot)
            m_shared->free_slot(*client.slot);
    }
    // As the system does for a process that ends, its open devices are closed for it.
    for (const std::uint32_t device : client.devices)
        machine.close_device(device);
    // serve has already removed the leaving client from m_clients, so this looks only at the
    // clients that stay.
    const bool last_program =
        client.program && std::none_of(m_clients.begin(), m_clients.end(), [](const auto& other) { return other->program; });
    // No program is left on the machine: the protocol driver's service, which programs start on
    // demand, stops with the last of them, so the next program finds the machine as after a boot.
    if (last_program && machine.service_state() == ServiceState::Running)
        machine.stop_service(kDriverServiceName);
    if (m_shared)
        m_shared->bump();
}

bool MachineService::flush(Client& client)
{
    while (!client.output.empty()) {
        // MSG_NOSIGNAL turns a vanished peer into an error here rather than a SIGPIPE.
        const ssize_t n = ::send(client.fd, client.output.data(), client.output.size(), MSG_NOSIGNAL);
        if (n > 0) {
            client.output.erase(client.output.begin(), client.output.begin() + n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // Would-block keeps the client and leaves the rest for POLLOUT; any other error or a
            // zero-byte send drops it.
            return n < 0 && errno == EAGAIN;
        }
    }
    return !client.closing;
}

void MachineService::run(Machine& machine, std::uint64_t idle_stop_ms)
{
    share(machine);
    serve(machine, idle_stop_ms);
    if (m_shared)
        take_logged(machine);
}

void MachineService::serve(Machine& machine, std::uint64_t idle_stop_ms)
{
    std::uint64_t idle_since = steady_ms();
    for (;;) {
        std::vector<pollfd> fds;
        fds.push_back({m_stop_pipe[0], POLLIN, 0});
        fds.push_back({m_listen_fd, POLLIN, 0});
        for (const auto& client : m_clients)
            fds.push_back({client->fd, static_cast<short>(POLLIN | (client->output.empty() ? 0 : POLLOUT)), 0});
        int timeout = -1;
        if (m_clients.empty()) {
            const std::uint64_t now = steady_ms();
            // With no client for idle_stop_ms, the service ends; e.g. 300000 ms allowed and 100000
            // gone gives a wait of min(200000, 60000) = 60000 ms, and the check repeats.
            if (now - idle_since >= idle_stop_ms)
                return;
            timeout = static_cast<int>(std::min<std::uint64_t>(idle_stop_ms - (now - idle_since), 60'000));
        }
        // An interrupted poll leaves every revents at 0 and the loop goes round again.
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
            return;
        if (fds[0].revents != 0)
            return;
        // Leaving clients are closed and released only after m_clients holds just the survivors,
        // so release sees who else remains.
        std::vector<std::unique_ptr<Client>> kept;
        std::vector<std::unique_ptr<Client>> left;
        for (std::size_t i = 0; i < m_clients.size(); ++i) {
            Client& client = *m_clients[i];
            // Client entries follow the stop pipe and the listening socket, hence the offset of 2.
            const short events = fds[i + 2].revents;
            bool keep = true;
            if (events & (POLLIN | POLLHUP | POLLERR))
                keep = read_from(machine, client);
            else if (events & POLLOUT)
                keep = flush(client);
            if (keep) {
                kept.push_back(std::move(m_clients[i]));
            } else {
                ::close(client.fd);
                left.push_back(std::move(m_clients[i]));
            }
        }
        m_clients = std::move(kept);
        for (const auto& client : left)
            release(machine, *client);
        // Accepted after the clients are served; the new one is polled from the next round.
        if (fds[1].revents & POLLIN)
            accept_client();
        // Zero marks "not idle"; the idle count restarts when the last client leaves.
        if (!m_clients.empty())
            idle_since = 0;
        else if (idle_since == 0)
            idle_since = steady_ms();
    }
}

}  // namespace machine::service
