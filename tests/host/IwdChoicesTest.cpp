/*
 * Checks the two iwd helpers: iwd_security, which turns a network's Type string into the
 * encryption and authentication values the adapter reports, and plan_iwd_join, which turns the
 * page's station settings into one of iwd's own actions. Every join row runs against one fixed
 * view, kSeen with kDevice, in which the station wlan2 is connected to Harbour. Each row supplies
 * the settings and the path of the network the program itself joined, and expects a whole
 * IwdJoinPlan back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "machine/adapter/Identifiers.h"
#include "machine/host/IwdChoices.h"

namespace {

using machine::InfrastructureMode;
using machine::StationSettings;
using machine::host::iwd_security;
using machine::host::IwdDevice;
using machine::host::IwdJoinAction;
using machine::host::IwdJoinPlan;
using machine::host::IwdNetwork;
using machine::host::IwdObjects;
using machine::host::LinkSecurity;
using machine::host::plan_iwd_join;

struct SecurityRow {
    std::string type;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> security;  // encryption, authentication
};

void PrintTo(const SecurityRow& row, std::ostream* out) { *out << '"' << row.type << '"'; }

class IwdSecurity : public testing::TestWithParam<SecurityRow> {};

TEST_P(IwdSecurity, ANetworksTypeReadsAsTheAdaptersEncryptionAndAuthentication)
{
    const std::optional<LinkSecurity> read = iwd_security(GetParam().type);
    ASSERT_EQ(read.has_value(), GetParam().security.has_value());
    if (read) {
        EXPECT_EQ(read->encryption, GetParam().security->first);
        EXPECT_EQ(read->authentication, GetParam().security->second);
    }
}

// Only open, wep, psk and 8021x map to values; sae and an empty type read as no value.
INSTANTIATE_TEST_SUITE_P(Rows, IwdSecurity,
                         testing::Values(SecurityRow{"open", {{machine::oid::kWepDisabled, 0}}},
                                         SecurityRow{"wep", {{machine::oid::kWepEnabled, 0}}},
                                         SecurityRow{"psk", {{6, 4}}}, SecurityRow{"8021x", {{6, 3}}},
                                         SecurityRow{"sae", std::nullopt}, SecurityRow{"", std::nullopt}));

const std::string kStation = "/net/connman/iwd/0/4", kOther = "/net/connman/iwd/1/7";

IwdNetwork Network(std::string name, std::string type, bool known, std::string device = kStation)
{
    // The path is always built under kStation, so Elsewhere differs from the other networks only
    // in its device field, not in its path.
    return IwdNetwork{kStation + "/" + name + "_" + type, name, type, std::move(device), false, known};
}

// The station sees these; Harbour is connected.
const IwdObjects kSeen{
    {},
    {Network("Harbour", "open", false), Network("Castle", "psk", true), Network("Keep", "psk", false),
     Network("Lighthouse", "wep", false), Network("Office", "8021x", true), Network("Twin", "psk", false),
     Network("Twin", "open", false), Network("Elsewhere", "open", false, kOther)}};
// The station is connected to Harbour, the network the no-SSID rows compare against own_network.
const IwdDevice kDevice{kStation, "wlan2", true, "connected", kStation + "/Harbour_open", false};

StationSettings Settings(std::string ssid, bool wep = false, InfrastructureMode mode = InfrastructureMode::Infrastructure)
{
    StationSettings settings;
    settings.ssid = std::move(ssid);
    settings.wep_enabled = wep;
    settings.mode = mode;
    return settings;
}

struct JoinRow {
    const char* name;
    StationSettings settings;
    // Path of the network the program joined, empty when it joined none.
    std::string own_network;
    // A value-initialized plan is what the rows expect when nothing is to be done.
    IwdJoinPlan plan;
};

void PrintTo(const JoinRow& row, std::ostream* out) { *out << row.name; }

class IwdJoin : public testing::TestWithParam<JoinRow> {};

TEST_P(IwdJoin, UsesIwdsOwnCallsAndRefusesWhatIwdCannotJoin)
{
    EXPECT_EQ(plan_iwd_join(kSeen, kDevice, GetParam().settings, GetParam().own_network), GetParam().plan);
}

IwdJoinPlan Connect(const std::string& name, const std::string& type)
{
    return {IwdJoinAction::Connect, kStation + "/" + name + "_" + type, ""};
}

// A refusal carries no network path, only the line the program writes.
IwdJoinPlan Refuse(std::string line) { return {IwdJoinAction::Refuse, "", std::move(line)}; }

const std::string kOwnHarbour = kStation + "/Harbour_open";

// Known networks connect with what iwd saved, even when the page asks for WEP. Any WEP request or
// WEP network, an unknown psk network, and ad hoc mode are refused with a line that names the
// SSID. Automatic mode joins Harbour as infrastructure does. An SSID not seen on this station's
// device asks for a scan. In these rows an empty SSID disconnects just when own_network is the
// connected network.
INSTANTIATE_TEST_SUITE_P(
    Rows, IwdJoin,
    testing::Values(
        JoinRow{"open", Settings("Harbour"), "", Connect("Harbour", "open")},
        // A known network is joined with what iwd saved, whatever the page gave.
        JoinRow{"known WPA", Settings("Castle"), "", Connect("Castle", "psk")},
        JoinRow{"known WPA with WEP on the page", Settings("Castle", true), "", Connect("Castle", "psk")},
        JoinRow{"known 802.1X", Settings("Office"), "", Connect("Office", "8021x")},
        JoinRow{"WEP asked for", Settings("Harbour", true), "",
                Refuse("zephra: iwd does not support WEP; Harbour is not joined")},
        JoinRow{"WEP network", Settings("Lighthouse"), "",
                Refuse("zephra: iwd does not support WEP; Lighthouse is not joined")},
        JoinRow{"WEP network not seen", Settings("Faraway", true), "",
                Refuse("zephra: iwd does not support WEP; Faraway is not joined")},
        JoinRow{"new WPA", Settings("Keep"), "",
                Refuse("zephra: iwd has no saved passphrase for it (psk); join it once with iwd's own tools, "
                       "which ask for one; Keep is not joined")},
        // One name, two securities: the open one is the one the page can join.
        JoinRow{"open beside WPA", Settings("Twin"), "", Connect("Twin", "open")},
        JoinRow{"ad hoc", Settings("Harbour", false, InfrastructureMode::AdHoc), "",
                Refuse("zephra: iwd joins ad hoc networks only in a mode of its own for the whole interface, "
                       "which the program does not switch to; Harbour is not joined")},
        JoinRow{"automatic mode", Settings("Harbour", false, InfrastructureMode::Automatic), "",
                Connect("Harbour", "open")},
        JoinRow{"not seen", Settings("Faraway"), "", {IwdJoinAction::Scan, "", ""}},
        JoinRow{"seen by another station only", Settings("Elsewhere"), "", {IwdJoinAction::Scan, "", ""}},
        JoinRow{"no SSID, the program's network", Settings(""), kOwnHarbour, {IwdJoinAction::Disconnect, "", ""}},
        // The user's own connection is never left.
        JoinRow{"no SSID, the user's network", Settings(""), kStation + "/Castle_psk", {}},
        JoinRow{"no SSID, nothing joined", Settings(""), "", {}}));

TEST(IwdJoinLeave, NoSsidLeavesNothingWhileTheStationIsNotConnected)
{
    // own_network still names Harbour, but with connected_network cleared there is nothing of the
    // program's to leave, so the plan stays empty.
    IwdDevice disconnected = kDevice;
    disconnected.connected_network.clear();
    EXPECT_EQ(plan_iwd_join(kSeen, disconnected, Settings(""), kOwnHarbour), IwdJoinPlan{});
}

}  // namespace
