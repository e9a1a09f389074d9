#pragma once
// Datagrams handed to libnl's receive in place of a socket's, so that what a request takes of
// them is seen without a kernel, and messages for them built with libnl.

#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include <netlink/genl/genl.h>
#include <netlink/msg.h>
#include <netlink/netlink.h>

#include "machine/host/Nl80211Exchange.h"

namespace host_test {

struct Datagram {
    std::uint32_t sender = 0;  // the port it comes from; the kernel's is 0
    std::vector<std::uint8_t> bytes;
    bool fails = false;  // the receive fails here instead (as when the socket's queue overran)
};

// Each datagram queued is read once, whichever request reads it.
class NetlinkFeed {
public:
    NetlinkFeed() : m_socket(nl_socket_alloc()), m_callbacks(nl_cb_alloc(NL_CB_DEFAULT))
    {
        // As the nl80211 socket is set up.
        nl_socket_disable_auto_ack(m_socket);
        nl_cb_overwrite_recv(m_callbacks, next);
    }
    ~NetlinkFeed()
    {
        nl_cb_put(m_callbacks);
        nl_socket_free(m_socket);
    }
    NetlinkFeed(const NetlinkFeed&) = delete;
    NetlinkFeed& operator=(const NetlinkFeed&) = delete;

    void push(Datagram datagram) { m_queued.push_back(std::move(datagram)); }
    bool empty() const { return m_queued.empty(); }

    // What the exchange's receive gives, reading the datagrams queued; once they have run out,
    // a receive fails.
    int receive(machine::host::Nl80211Exchange& exchange)
    {
        s_feed = this;
        const int result = exchange.receive(m_socket, m_callbacks);
        s_feed = nullptr;
        return result;
    }

private:
    static int next(nl_sock*, sockaddr_nl* from, unsigned char** buffer, ucred**)
    {
        auto& queued = s_feed->m_queued;
        if (queued.empty())
            return -NLE_AGAIN;
        const Datagram datagram = std::move(queued.front());
        queued.pop_front();
        if (datagram.fails)
            return -NLE_NOMEM;
        *from = sockaddr_nl{};
        from->nl_family = AF_NETLINK;
        from->nl_pid = datagram.sender;
        if (datagram.bytes.empty())
            return 0;
        // libnl frees what it is given.
        *buffer = static_cast<unsigned char*>(std::malloc(datagram.bytes.size()));
        std::memcpy(*buffer, datagram.bytes.data(), datagram.bytes.size());
        return static_cast<int>(datagram.bytes.size());
    }

    static inline NetlinkFeed* s_feed = nullptr;
    nl_sock* m_socket;
    nl_cb* m_callbacks;
    std::deque<Datagram> m_queued;
};

// The bytes of a message built with libnl, as they travel.
inline std::vector<std::uint8_t> bytes_of(nl_msg* message)
{
    const nlmsghdr* header = nlmsg_hdr(message);
    const auto* start = reinterpret_cast<const std::uint8_t*>(header);
    std::vector<std::uint8_t> bytes(start, start + header->nlmsg_len);
    nlmsg_free(message);
    return bytes;
}

}  // namespace host_test
