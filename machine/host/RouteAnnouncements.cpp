// libnl frames and reads the messages; only their arrival matters here, not what they say.
#include "machine/host/RouteAnnouncements.h"

#include <linux/rtnetlink.h>
#include <netlink/errno.h>
#include <netlink/netlink.h>
#include <netlink/socket.h>

namespace machine::host {

namespace {

int on_announcement(nl_msg*, void* heard)
{
    *static_cast<bool*>(heard) = true;
    return NL_OK;
}

}  // namespace

RouteAnnouncements::RouteAnnouncements()
{
    m_socket = nl_socket_alloc();
    if (m_socket == nullptr)
        return;
    // Announcements are not answers to a request of ours: they carry no sequence of ours.
    nl_socket_disable_seq_check(m_socket);
    nl_socket_modify_cb(m_socket, NL_CB_VALID, NL_CB_CUSTOM, on_announcement, &m_heard);
    if (nl_connect(m_socket, NETLINK_ROUTE) != 0 ||
        nl_socket_add_memberships(m_socket, RTNLGRP_LINK, RTNLGRP_IPV4_IFADDR, RTNLGRP_IPV4_ROUTE, 0) != 0 ||
        nl_socket_set_nonblocking(m_socket) != 0) {
        nl_socket_free(m_socket);
        m_socket = nullptr;
    }
}

RouteAnnouncements::~RouteAnnouncements()
{
    nl_socket_free(m_socket);
}

std::uint64_t RouteAnnouncements::generation()
{
    if (heard_change())
        ++m_generation;
    return m_generation;
}

bool RouteAnnouncements::heard_change()
{
    if (m_socket == nullptr)
        return true;
    m_heard = false;
    for (;;) {
        const int result = nl_recvmsgs_default(m_socket);
        if (result == -NLE_AGAIN)
            return m_heard;
        // An overrun (ENOBUFS) lost announcements: everything counts as changed. Any other
        // failure the same, so that a broken socket costs a read and never a stale answer.
        if (result < 0) {
            if (result == -NLE_NOMEM)
                m_heard = true;
            else
                return true;
        }
    }
}

}  // namespace machine::host
