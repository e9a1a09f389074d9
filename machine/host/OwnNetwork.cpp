#include "machine/host/OwnNetwork.h"

#include <algorithm>
#include <vector>

#include "machine/host/WpaReplies.h"

namespace machine::host {

namespace {

std::string hex(const std::string& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

std::string hex(const WepKey& key)
{
    return hex(std::string(key.begin(), key.end()));
}

const char* auth_algorithms(std::uint32_t authentication)
{
    switch (authentication) {
    case 1: return "SHARED";
    case 2: return "OPEN SHARED";
    default: return "OPEN";
    }
}

struct Survey {
    std::vector<int> own;
    int highest_priority = 0;
};

// Our networks, and the highest priority of the others.
std::optional<Survey> survey(WpaLink& wpa)
{
    const auto list = wpa.request("LIST_NETWORKS");
    if (!list)
        return std::nullopt;
    Survey result;
    for (const WpaNetwork& network : parse_network_list(*list)) {
        const std::string prefix = "GET_NETWORK " + std::to_string(network.id) + " ";
        const auto tag = wpa.request(prefix + "id_str");
        if (tag && parse_quoted_reply(*tag) == kOwnNetworkTag) {
            result.own.push_back(network.id);
            continue;
        }
        if (const auto priority = wpa.request(prefix + "priority"))
            result.highest_priority = std::max(result.highest_priority, parse_number_reply(*priority).value_or(0));
    }
    return result;
}

std::vector<std::pair<std::string, std::string>> network_fields(const StationSettings& settings, int priority)
{
    std::vector<std::pair<std::string, std::string>> fields = {
        {"ssid", hex(settings.ssid)},  // unquoted: hex, so that any byte of the name goes through
        {"scan_ssid", "1"},
        {"key_mgmt", "NONE"},
        {"id_str", std::string("\"") + kOwnNetworkTag + "\""},
        {"priority", std::to_string(priority)},
    };
    if (settings.mode == InfrastructureMode::AdHoc) {
        fields.emplace_back("mode", "1");
        fields.emplace_back("frequency", "2412");
    }
    if (settings.wep_enabled) {
        for (std::size_t slot = 0; slot < settings.keys.size(); ++slot)
            if (!settings.keys[slot].empty())
                fields.emplace_back("wep_key" + std::to_string(slot), hex(settings.keys[slot]));
        fields.emplace_back("wep_tx_keyidx", std::to_string(settings.transmit_key));
        fields.emplace_back("auth_alg", auth_algorithms(settings.authentication));
    }
    return fields;
}

bool ok(WpaLink& wpa, const std::string& command)
{
    const auto reply = wpa.request(command);
    return reply && is_ok_reply(*reply);
}

}  // namespace

std::string set_network_command(int id, const std::string& field, const std::string& value)
{
    return "SET_NETWORK " + std::to_string(id) + " " + field + " " + value;
}

bool connect_own_network(WpaLink& wpa, const StationSettings& settings)
{
    const auto found = survey(wpa);
    if (!found)
        return false;
    for (int id : found->own)
        ok(wpa, "REMOVE_NETWORK " + std::to_string(id));
    if (settings.ssid.empty())
        return true;
    const auto added = wpa.request("ADD_NETWORK");
    const auto id = added ? parse_number_reply(*added) : std::nullopt;
    if (!id)
        return false;
    bool done = true;
    for (const auto& [field, value] : network_fields(settings, found->highest_priority + 1))
        done = done && ok(wpa, set_network_command(*id, field, value));
    done = done && ok(wpa, "ENABLE_NETWORK " + std::to_string(*id)) && ok(wpa, "REASSOCIATE");
    if (!done)
        ok(wpa, "REMOVE_NETWORK " + std::to_string(*id));
    return done;
}

}  // namespace machine::host
