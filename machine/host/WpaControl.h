#pragma once
// The seam to wpa_supplicant's control interface: a channel that sends one command and
// returns its reply, and the opener that says why a socket could not be opened.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace machine::host {

class WpaChannel {
public:
    virtual ~WpaChannel() = default;
    // The reply to `command`; nothing when the request failed or timed out.
    virtual std::optional<std::string> request(std::string_view command) = 0;
};

struct WpaOpening {
    std::unique_ptr<WpaChannel> channel;  // null when the socket could not be opened
    std::string problem;                  // why, for the one line the user is told
};

class WpaConnector {
public:
    virtual ~WpaConnector() = default;
    virtual WpaOpening open(const std::string& socket_path) = 0;
    // Whether the socket the last successful open reached is still the one at its path: a
    // look at the file only, which wakes no other process (the real one looks only after
    // something has happened in the socket's folder).
    virtual bool still_there(const std::string& socket_path) = 0;
};

// The real control interface, through libwpa_client.
std::unique_ptr<WpaConnector> make_wpa_connector();

}  // namespace machine::host
