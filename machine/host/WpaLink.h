#pragma once
// The one control socket of wpa_supplicant for the interface: opened again when the daemon
// comes back, its trouble told once in one line.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/MessageSink.h"
#include "machine/host/WpaControl.h"

namespace machine::host {

class WpaLink {
public:
    WpaLink(std::unique_ptr<WpaConnector> connector, std::string socket_path, MessageSink& log);

    // Looks at the socket (a look at its file, which wakes nobody) and opens it again when it
    // was replaced or has come back. True while a channel is open.
    bool refresh();
    bool answering() const { return m_channel != nullptr; }
    // A command's reply; nothing without a channel or when the request fails. A failed
    // request closes the channel, so that the next refresh opens it again.
    std::optional<std::string> request(std::string_view command);
    const std::string& socket_path() const { return m_socket_path; }

private:
    void open();

    std::unique_ptr<WpaConnector> m_connector;
    std::string m_socket_path;
    MessageSink& m_log;
    std::unique_ptr<WpaChannel> m_channel;
    std::string m_told;  // the problem last told, so each is told once
};

}  // namespace machine::host
