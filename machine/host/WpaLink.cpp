#include "machine/host/WpaLink.h"

namespace machine::host {

namespace {
// Answered by every wpa_supplicant with "PONG", and changes nothing.
constexpr std::string_view kQuestion = "PING";
}  // namespace

WpaLink::WpaLink(std::unique_ptr<WpaConnector> connector, WpaPlace place, std::chrono::milliseconds deadline,
                 Clock& clock, MessageSink& log)
    : m_connector(std::move(connector)), m_place(std::move(place)), m_deadline(deadline), m_clock(clock), m_log(log)
{
    open();
}

void WpaLink::tell(const std::string& problem)
{
    if (problem != m_told)
        m_log.say("zephra: wpa_supplicant control socket " + m_place.socket_path + ": " + problem);
    m_told = problem;
}

void WpaLink::open()
{
    WpaOpening opening = m_connector->open(m_place.socket_path, m_place.client_folder);
    m_channel = std::move(opening.channel);
    m_open = m_channel != nullptr;
    if (!m_open) {
        tell(opening.problem);
        return;
    }
    if (!m_silent)
        m_told.clear();
    // A daemon that was not answering may have been started again: ask it at once.
    m_question.reset();
    m_ask_at = m_clock.now_ms();
}

bool WpaLink::refresh()
{
    if (m_open && !m_connector->still_there(m_place.socket_path)) {
        m_open = false;
        m_channel.reset();
    }
    if (!m_open)
        open();
    if (m_open && m_silent)
        ask_again();
    return m_open;
}

void WpaLink::ask_again()
{
    const std::uint64_t now = m_clock.now_ms();
    if (m_question) {
        const WpaReceipt receipt = m_question->receive(std::chrono::milliseconds(0));
        if (receipt.state == WpaReceipt::State::Reply) {
            // The question's channel has taken its reply: the link's requests go on it.
            m_channel = std::move(m_question);
            answered();
            return;
        }
        if (receipt.state == WpaReceipt::State::Pending && now < m_ask_at)
            return;
        m_question.reset();
    }
    if (now < m_ask_at)
        return;
    m_ask_at = now + kAskAgainMs;
    // A fresh channel each time, so that no late reply to an earlier question is taken.
    m_question = m_connector->another_channel(m_place.socket_path, m_place.client_folder);
    if (m_question)
        m_question->send(kQuestion, m_deadline);
}

void WpaLink::answered()
{
    m_silent = false;
    m_question.reset();
    m_told.clear();
    m_log.say("zephra: wpa_supplicant control socket " + m_place.socket_path + ": answering again");
}

void WpaLink::no_reply()
{
    // The channel's late reply would be read as the next request's: its requests end with it.
    m_channel.reset();
    if (m_silent)
        return;
    m_silent = true;
    m_ask_at = m_clock.now_ms() + kAskAgainMs;
    tell("not answering (no reply within " + std::to_string(m_deadline.count()) + " ms); asked again every " +
         std::to_string(kAskAgainMs / 1000) + " s");
}

std::optional<std::string> WpaLink::request(std::string_view command)
{
    if (!m_channel || m_silent)
        return std::nullopt;
    WpaReceipt receipt = exchange(*m_channel, command, m_deadline);
    switch (receipt.state) {
    case WpaReceipt::State::Reply:
        return std::move(receipt.reply);
    case WpaReceipt::State::TimedOut:
    case WpaReceipt::State::Pending:
        no_reply();
        return std::nullopt;
    case WpaReceipt::State::Broken:
        m_channel.reset();
        m_open = false;
        return std::nullopt;
    }
    return std::nullopt;
}

std::unique_ptr<WpaChannel> WpaLink::fresh_channel()
{
    if (!answering())
        return nullptr;
    return m_connector->another_channel(m_place.socket_path, m_place.client_folder);
}

}  // namespace machine::host
