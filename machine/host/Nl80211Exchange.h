#pragma once
// One nl80211 request and its answers, as libnl's receive hands them over. The socket asks
// for no automatic acknowledgements, and libnl then checks no sequence numbers: an exchange
// that ended partway (a receive that failed in the middle of a dump) leaves the rest of its
// answers queued, and the next request would take them for its own. The kernel copies the
// request's sequence number and port into everything it sends back (an answer, each part of a
// dump and its end, an acknowledgement or error), so a message without both is skipped.

#include <cstdint>
#include <functional>
#include <span>

#include <netlink/handlers.h>
#include <netlink/netlink.h>

namespace machine::host {

struct Nl80211Request {
    int family = 0;              // nl80211's family id, the type of its answers
    std::uint32_t sequence = 0;  // the request's nlmsg_seq
    std::uint32_t port = 0;      // the request's nlmsg_pid: the socket's own port
    bool dump = false;           // answered by parts and an end message, not by one answer
};

// Whether a message received from `sender` (a netlink port; the kernel's is 0) is the
// kernel's reply to `request`.
bool replies_to(const nlmsghdr& message, std::uint32_t sender, const Nl80211Request& request);

class Nl80211Exchange {
public:
    // Called with the attributes of each answer, or of each part of a dump.
    using AnswerHandler = std::function<void(std::span<const std::uint8_t>)>;

    Nl80211Exchange(Nl80211Request request, AnswerHandler on_answer);
    Nl80211Exchange(const Nl80211Exchange&) = delete;
    Nl80211Exchange& operator=(const Nl80211Exchange&) = delete;

    // Receives on `socket` through `callbacks` (pointed at this exchange) until the request has
    // been answered: 0, or the negative error number the kernel answered with; -EIO when a
    // receive fails first, which leaves the rest of the answers queued.
    int receive(nl_sock* socket, nl_cb* callbacks);

private:
    static int on_sequence_check(nl_msg* message, void* context);
    static int on_valid(nl_msg* message, void* context);
    static int on_finish(nl_msg* message, void* context);
    static int on_ack(nl_msg* message, void* context);
    static int on_error(sockaddr_nl* sender, nlmsgerr* error, void* context);

    bool waiting() const { return m_result > 0; }

    Nl80211Request m_request;
    AnswerHandler m_on_answer;
    int m_result = 1;  // 1 while waiting
};

}  // namespace machine::host
