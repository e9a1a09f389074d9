#include "machine/host/WpaSupplicantManager.h"

#include "machine/adapter/Identifiers.h"
#include "machine/host/StatusText.h"
#include "machine/host/WpaReplies.h"

namespace machine::host {

WpaSupplicantManager::WpaSupplicantManager(std::unique_ptr<WpaConnector> connector, WpaPlace place,
                                           std::chrono::milliseconds deadline, Clock& clock, MessageSink& log,
                                           std::string tag)
    : m_link(std::move(connector), std::move(place), deadline, clock, log), m_tag(std::move(tag))
{
}

std::optional<LinkSecurity> WpaSupplicantManager::security(const StationSettings& settings)
{
    const auto status = m_link.request("STATUS");
    if (!status)
        return std::nullopt;
    const auto values = parse_key_values(*status);
    LinkSecurity security{settings.wep_enabled ? oid::kWepEnabled : oid::kWepDisabled, settings.authentication};
    const auto state = values.find("wpa_state");
    const auto cipher = values.find("pairwise_cipher");
    if (state != values.end() && state->second == "COMPLETED" && cipher != values.end())
        security.encryption = encryption_of(cipher->second, settings.wep_enabled);
    // The authentication of a network of ours is the one we set; wpa_supplicant does not say it.
    const auto tag = values.find("id_str");
    const auto key_management = values.find("key_mgmt");
    if ((tag == values.end() || tag->second != m_tag) && key_management != values.end())
        security.authentication = authentication_of(key_management->second)
                                      .value_or(settings.wep_enabled ? settings.authentication : 0);
    return security;
}

bool WpaSupplicantManager::request_scan()
{
    // A scan already running ("FAIL-BUSY") serves this request too.
    const auto reply = m_link.request("SCAN");
    return reply && (is_ok_reply(*reply) || reply->starts_with("FAIL-BUSY"));
}

bool WpaSupplicantManager::set_power_save(bool on, const StationSettings&)
{
    // wpa_supplicant holds the network administrator's right the user lacks.
    const auto reply = m_link.request(on ? "SET ps 1" : "SET ps 0");
    return reply && is_ok_reply(*reply);
}

void WpaSupplicantManager::join(const StationSettings& settings)
{
    // A join under way gives way: this one removes whatever of ours it left.
    m_join = std::make_unique<OwnNetworkConnect>(m_link, settings, m_tag);
}

void WpaSupplicantManager::advance_join(std::chrono::milliseconds slice)
{
    if (m_join && m_join->advance(slice) != OwnNetworkConnect::State::Running)
        m_join.reset();
}

}  // namespace machine::host
