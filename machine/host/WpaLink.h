#pragma once
// The one control socket of wpa_supplicant for the interface: opened again when the daemon
// comes back, its trouble told once in one line. No request waits longer than the link's
// deadline; a daemon that let one pass is "not answering" until it answers a question asked
// again at most every kAskAgainMs, which never waits.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/MessageSink.h"
#include "machine/Clock.h"
#include "machine/host/WpaControl.h"

namespace machine::host {

struct WpaPlace {
    std::string socket_path;    // the daemon's control socket
    std::string client_folder;  // where the client's own sockets are bound; empty: /tmp
};

class WpaLink {
public:
    // `clock` times the questions asked again; the deadline is real time.
    WpaLink(std::unique_ptr<WpaConnector> connector, WpaPlace place, std::chrono::milliseconds deadline,
            Clock& clock, MessageSink& log);

    // Looks at the socket (a look at its file, which wakes nobody) and opens it again when it
    // was replaced or has come back; while the daemon is not answering, takes the reply to the
    // question asked again, or asks again when it is time. Never waits. True while the socket
    // is open, whether or not the daemon answers.
    bool refresh();
    bool answering() const { return m_open && !m_silent; }
    // A command's reply, waited for at most the deadline; nothing at once without a socket or
    // while the daemon is not answering. A broken socket is opened again by the next refresh.
    std::optional<std::string> request(std::string_view command);
    // A channel of its own for a sequence of requests; null unless the daemon is answering.
    std::unique_ptr<WpaChannel> fresh_channel();
    // A request on a channel of the link's got no reply within the deadline.
    void no_reply();
    bool reachable() const { return m_open; }
    std::chrono::milliseconds deadline() const { return m_deadline; }
    const std::string& socket_path() const { return m_place.socket_path; }

    // How often a daemon that is not answering is asked again, on the machine's clock.
    static constexpr std::uint64_t kAskAgainMs = 5000;

private:
    void open();
    void ask_again();
    void answered();
    void tell(const std::string& problem);

    std::unique_ptr<WpaConnector> m_connector;
    WpaPlace m_place;
    std::chrono::milliseconds m_deadline;
    Clock& m_clock;
    MessageSink& m_log;
    bool m_open = false;
    std::unique_ptr<WpaChannel> m_channel;  // the link's own requests'
    bool m_silent = false;                  // a request went unanswered, and nothing since
    std::unique_ptr<WpaChannel> m_question; // asked while silent, its reply not yet taken
    std::uint64_t m_ask_at = 0;             // when to ask again while silent
    std::string m_told;                     // the problem last told, so each is told once
};

}  // namespace machine::host
