#pragma once
// The seam to wpa_supplicant's control interface: a channel that sends a command and takes its
// reply within a deadline of the program's own, and the opener that says why a socket could
// not be opened.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace machine::host {

// What a channel has for the command sent last.
struct WpaReceipt {
    enum class State {
        Reply,     // `reply` holds it
        Pending,   // nothing yet; its deadline has not passed
        TimedOut,  // nothing within its deadline: the channel takes no further command, since
                   // a reply still on its way would be read as the next command's
        Broken,    // it could not be sent or the socket failed (the daemon went)
    };
    State state = State::Broken;
    std::string reply;
    std::chrono::milliseconds waited{0};  // how long this receive waited for it
};

class WpaChannel {
public:
    virtual ~WpaChannel() = default;
    // Sends `command` without waiting; its reply must come within `deadline`.
    virtual void send(std::string_view command, std::chrono::milliseconds deadline) = 0;
    // The reply to the command sent last, waiting for it at most `wait` and never past its
    // deadline. The daemon's unsolicited event lines ("<3>CTRL-EVENT-...") are no reply: they
    // are skipped and do not extend the wait.
    virtual WpaReceipt receive(std::chrono::milliseconds wait) = 0;
};

// Sends `command` and waits for its reply until its deadline.
inline WpaReceipt exchange(WpaChannel& channel, std::string_view command, std::chrono::milliseconds deadline)
{
    channel.send(command, deadline);
    return channel.receive(deadline);
}

struct WpaOpening {
    std::unique_ptr<WpaChannel> channel;  // null when the socket could not be opened
    std::string problem;                  // why, for the one line the user is told
};

class WpaConnector {
public:
    virtual ~WpaConnector() = default;
    // Opens the socket at `socket_path`, the client's own socket bound in `client_folder` (a
    // folder of the user's alone; empty: the library's default, /tmp), and watches it from now on.
    virtual WpaOpening open(const std::string& socket_path, const std::string& client_folder) = 0;
    // Another channel to the socket the last open reached, for requests that must not meet the
    // replies of any other (a connect, a question after a time-out); null when it cannot be had.
    virtual std::unique_ptr<WpaChannel> another_channel(const std::string& socket_path,
                                                        const std::string& client_folder) = 0;
    // Whether the socket the last successful open reached is still the one at its path: a
    // look at the file only, which wakes no other process (the real one looks only after
    // something has happened in the socket's folder).
    virtual bool still_there(const std::string& socket_path) = 0;
};

// The real control interface, through libwpa_client.
std::unique_ptr<WpaConnector> make_wpa_connector();

}  // namespace machine::host
