#include <gtest/gtest.h>

#include <cstring>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "machine/host/RouteAnnouncements.h"

namespace {

constexpr int kNoNamespace = 77;

bool SetLoopbackUp(bool up)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strcpy(request.ifr_name, "lo");
    bool done = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(up ? request.ifr_flags | IFF_UP : request.ifr_flags & ~IFF_UP);
    done = done && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    return done;
}

// In a network namespace of its own, where nothing else changes anything: the number stands
// still until a change is made, moves on once for it, and an overrun of the socket's queue
// counts as a change without leaving the socket failing. The exit code names the first fault.
int WatchALoopbackOfOurOwn()
{
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
        return kNoNamespace;
    machine::host::RouteAnnouncements announcements;
    const std::uint64_t first = announcements.generation();
    if (announcements.generation() != first)
        return 1;
    if (!SetLoopbackUp(true))
        return 2;
    const std::uint64_t after_up = announcements.generation();
    if (after_up == first)
        return 3;
    if (announcements.generation() != after_up)
        return 4;
    if (!SetLoopbackUp(false))
        return 2;
    const std::uint64_t after_down = announcements.generation();
    if (after_down == after_up)
        return 5;
    // More changes than the socket's queue holds: the kernel drops some and says so once.
    for (int i = 0; i < 2000; ++i)
        if (!SetLoopbackUp(i % 2 == 0))
            return 2;
    const std::uint64_t after_overrun = announcements.generation();
    if (after_overrun == after_down)
        return 6;
    if (announcements.generation() != after_overrun)
        return 7;
    return 0;
}

TEST(RouteAnnouncements, StandStillWithoutAChangeAndMoveOnAtOne)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(WatchALoopbackOfOurOwn());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoNamespace)
        GTEST_SKIP() << "no user and network namespace may be made here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
