#include "machine/host/WpaLink.h"

namespace machine::host {

WpaLink::WpaLink(std::unique_ptr<WpaConnector> connector, std::string socket_path, MessageSink& log)
    : m_connector(std::move(connector)), m_socket_path(std::move(socket_path)), m_log(log)
{
    open();
}

void WpaLink::open()
{
    WpaOpening opening = m_connector->open(m_socket_path);
    m_channel = std::move(opening.channel);
    if (m_channel) {
        m_told.clear();
        return;
    }
    if (opening.problem != m_told)
        m_log.say("zephra: wpa_supplicant control socket " + m_socket_path + ": " + opening.problem);
    m_told = opening.problem;
}

bool WpaLink::refresh()
{
    if (m_channel && !m_connector->still_there(m_socket_path))
        m_channel.reset();
    if (!m_channel)
        open();
    return answering();
}

std::optional<std::string> WpaLink::request(std::string_view command)
{
    if (!m_channel)
        return std::nullopt;
    auto reply = m_channel->request(command);
    if (!reply)
        m_channel.reset();
    return reply;
}

}  // namespace machine::host
