#include "machine/host/Nl80211Exchange.h"

#include <cerrno>
#include <utility>

#include <netlink/genl/genl.h>
#include <netlink/msg.h>

namespace machine::host {

bool replies_to(const nlmsghdr& message, std::uint32_t sender, const Nl80211Request& request)
{
    return sender == 0 && message.nlmsg_seq == request.sequence && message.nlmsg_pid == request.port;
}

Nl80211Exchange::Nl80211Exchange(Nl80211Request request, AnswerHandler on_answer)
    : m_request(request), m_on_answer(std::move(on_answer))
{
}

int Nl80211Exchange::receive(nl_sock* socket, nl_cb* callbacks)
{
    nl_cb_set(callbacks, NL_CB_SEQ_CHECK, NL_CB_CUSTOM, on_sequence_check, this);
    nl_cb_set(callbacks, NL_CB_VALID, NL_CB_CUSTOM, on_valid, this);
    nl_cb_set(callbacks, NL_CB_FINISH, NL_CB_CUSTOM, on_finish, this);
    nl_cb_set(callbacks, NL_CB_ACK, NL_CB_CUSTOM, on_ack, this);
    nl_cb_err(callbacks, NL_CB_CUSTOM, on_error, this);
    while (waiting())
        // The receive fails after the kernel's error too, which has ended the exchange.
        if (nl_recvmsgs(socket, callbacks) < 0 && waiting())
            return -EIO;
    return m_result;
}

// libnl asks this first for every message it receives; a skipped message reaches no other
// callback. Once the exchange has ended, nothing more is its own.
int Nl80211Exchange::on_sequence_check(nl_msg* message, void* context)
{
    const auto* exchange = static_cast<const Nl80211Exchange*>(context);
    const sockaddr_nl* sender = nlmsg_get_src(message);
    return exchange->waiting() && sender != nullptr &&
                   replies_to(*nlmsg_hdr(message), sender->nl_pid, exchange->m_request)
               ? NL_OK
               : NL_SKIP;
}

// The receive stops after a plain get's one answer and after anything that ends the
// exchange, so that it never goes on to wait for more.
int Nl80211Exchange::on_valid(nl_msg* message, void* context)
{
    auto* exchange = static_cast<Nl80211Exchange*>(context);
    nlmsghdr* header = nlmsg_hdr(message);
    if (header->nlmsg_type != exchange->m_request.family || !genlmsg_valid_hdr(header, 0))
        return NL_SKIP;
    auto* generic = static_cast<genlmsghdr*>(nlmsg_data(header));
    const int length = genlmsg_attrlen(generic, 0);
    if (length >= 0 && exchange->m_on_answer)
        exchange->m_on_answer(
            {static_cast<const std::uint8_t*>(static_cast<void*>(genlmsg_attrdata(generic, 0))),
             static_cast<std::size_t>(length)});
    if (exchange->m_request.dump)
        return NL_OK;
    exchange->m_result = 0;
    return NL_STOP;
}

int Nl80211Exchange::on_finish(nl_msg*, void* context)
{
    static_cast<Nl80211Exchange*>(context)->m_result = 0;
    return NL_STOP;
}

int Nl80211Exchange::on_ack(nl_msg*, void* context)
{
    static_cast<Nl80211Exchange*>(context)->m_result = 0;
    return NL_STOP;
}

int Nl80211Exchange::on_error(sockaddr_nl*, nlmsgerr* error, void* context)
{
    // An error number that is not negative would read as still waiting.
    static_cast<Nl80211Exchange*>(context)->m_result = error->error < 0 ? error->error : -EPROTO;
    return NL_STOP;
}

}  // namespace machine::host
