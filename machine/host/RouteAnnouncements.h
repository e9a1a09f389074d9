#pragma once
// The kernel's announcements of changed interfaces, IPv4 addresses and IPv4 routes, heard on
// a routing netlink socket kept open for them, so that what was read of them is read again
// only after a change.

#include <cstdint>

struct nl_sock;

namespace machine::host {

class RouteAnnouncements {
public:
    RouteAnnouncements();
    ~RouteAnnouncements();
    RouteAnnouncements(const RouteAnnouncements&) = delete;
    RouteAnnouncements& operator=(const RouteAnnouncements&) = delete;

    // Takes every announcement waiting, without waiting for one; the number moves on when
    // there was one, when the kernel dropped some (the socket's queue overran) or when there
    // is no socket to hear them on.
    std::uint64_t generation();

private:
    bool heard_change();

    nl_sock* m_socket = nullptr;
    std::uint64_t m_generation = 1;
    bool m_heard = false;
};

}  // namespace machine::host
