/*
 * Turns iwd's network types into the adapter's security pair, and decides how one station can
 * reach the SSID in the settings. plan_iwd_join gathers the networks on that station with exactly
 * that name. It then tries these in order: leaving the program's own network on an empty SSID,
 * refusing ad hoc, connecting to a network iwd knows, refusing WEP, connecting to an open network,
 * and refusing what it cannot join. If it sees no such network, it asks for a scan.
 */
#include "machine/host/IwdChoices.h"

#include <vector>

#include "machine/adapter/Identifiers.h"

namespace machine::host {
namespace {

// Builds a one-line refusal: the cause "iwd does not support WEP" with the SSID "Home" gives the
// program's prefix, then "iwd does not support WEP; Home is not joined".
std::string not_joined(std::string_view cause, std::string_view ssid)
{
    return "zephra: " + std::string(cause) + "; " + std::string(ssid) + " is not joined";
}

// A refusal carries no network path; only Connect plans fill it.
IwdJoinPlan refuse(std::string line) { return {IwdJoinAction::Refuse, "", std::move(line)}; }

}  // namespace

// Any other type, including an empty one, gives nullopt, so security() reports nothing for it.
std::optional<LinkSecurity> iwd_security(std::string_view type)
{
    if (type == "open")
        return LinkSecurity{oid::kWepDisabled, oid::kAuthOpenSystem};
    if (type == "wep")
        return LinkSecurity{oid::kWepEnabled, oid::kAuthOpenSystem};
    if (type == "psk")
        return LinkSecurity{oid::kEncryptionAes, oid::kAuthWpaPsk};
    if (type == "8021x")
        return LinkSecurity{oid::kEncryptionAes, oid::kAuthWpa};
    return std::nullopt;
}

std::string iwd_not_seen(std::string_view ssid) { return not_joined("iwd sees no network of that name", ssid); }

IwdJoinPlan plan_iwd_join(const IwdObjects& objects, const IwdDevice& station, const StationSettings& settings,
                          std::string_view own_network)
{
    // An empty SSID only ever leaves, and only the program's own network; with no own network the
    // default plan (Nothing) is returned.
    if (settings.ssid.empty()) {
        if (!own_network.empty() && station.connected_network == own_network)
            return {IwdJoinAction::Disconnect, "", ""};
        return {};
    }
    if (settings.mode == InfrastructureMode::AdHoc)
        return refuse(not_joined("iwd joins ad hoc networks only in a mode of its own for the whole interface, "
                                 "which the program does not switch to",
                                 settings.ssid));

    // The pointers point into objects.networks and stay valid only while that vector is unchanged.
    std::vector<const IwdNetwork*> seen;
    for (const IwdNetwork& network : objects.networks)
        if (network.device == station.path && network.name == settings.ssid)
            seen.push_back(&network);
    // One name may stand for networks of several securities: a known one first, then an
    // open one.
    for (const IwdNetwork* network : seen)
        if (network->known)
            return {IwdJoinAction::Connect, network->path, ""};
    // This is checked after known networks, so a known WEP network still joins with iwd's saved
    // settings.
    if (settings.wep_enabled)
        return refuse(not_joined("iwd does not support WEP", settings.ssid));
    for (const IwdNetwork* network : seen)
        if (network->type == "open")
            return {IwdJoinAction::Connect, network->path, ""};
    // An unknown WEP network is refused even when the settings did not ask for WEP.
    for (const IwdNetwork* network : seen)
        if (network->type == "wep")
            return refuse(not_joined("iwd does not support WEP", settings.ssid));
    // What remains is seen but neither known, open nor WEP; the line names the first such
    // network's type.
    if (!seen.empty())
        return refuse(not_joined("iwd has no saved passphrase for it (" + seen.front()->type +
                                     "); join it once with iwd's own tools, which ask for one",
                                 settings.ssid));
    // The caller scans and plans again; it decides when to give up.
    return {IwdJoinAction::Scan, "", ""};
}

}  // namespace machine::host
