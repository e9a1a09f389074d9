/*
 * Checks the text readers for the kernel's route table, resolv.conf, modules.dep and version
 * strings. Each test feeds a literal text to one plain function and compares what it reads, so the
 * tests need no set-up and may run in any order.
 */
#include <gtest/gtest.h>

#include "machine/host/HostText.h"

namespace {

using namespace machine::host;

TEST(RouteFile, DefaultRoutesGiveEachInterfacesGatewaysLowestMetricFirst)
{
    // Only default-route lines that carry the gateway flag and a readable gateway count. The four
    // lines marked below are dropped, so eth1, eth2 and eth3 get no entry at all.
    const std::string file =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
        "wlan0\t00000000\t FE01A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
        "eth0\t00000000\t0202000A\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
        "eth0\t0002000A\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"   // not a default route
        "eth1\t00000000\t0102000A\t0001\t0\t0\t100\t00000000\t0\t0\t0\n"   // no gateway flag
        "eth2\t00000000\tZZZZZZZZ\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"   // unreadable
        "eth3\t00000000\t0102000A\n";                                       // cut short
    const auto gateways = parse_default_gateways(file);
    ASSERT_EQ(gateways.size(), 2u);
    // The metric-100 line comes first although it is later in the file. Its gateway field, which
    // starts with a space, still reads.
    EXPECT_EQ(gateways.at("wlan0"), (std::vector<std::string>{"192.168.1.254", "192.168.1.1"}));
    EXPECT_EQ(gateways.at("eth0"), std::vector<std::string>{"10.0.2.2"});
}

TEST(ResolvConf, ServersDomainAndALocalStub)
{
    // Lines opening with # or ; are skipped, and the first search word becomes the domain. fe80::1
    // and the word that is no address are left out of the servers, while leading blanks and a CR
    // before the newline do not stop a line from reading.
    const auto list = parse_resolv_conf("# comment\n; nameserver 9.9.9.9\nsearch lan example\nnameserver 192.168.1.1\n"
                                        "nameserver fe80::1\nnameserver\tnot-an-address\n  nameserver 10.0.0.53\r\n");
    EXPECT_EQ(list.servers, (std::vector<std::string>{"192.168.1.1", "10.0.0.53"}));
    EXPECT_EQ(list.domain, "lan");
    EXPECT_FALSE(list.local_stub_only);
    EXPECT_TRUE(parse_resolv_conf("nameserver 127.0.0.53\noptions edns0\n").local_stub_only);
    EXPECT_FALSE(parse_resolv_conf("").local_stub_only);
}

TEST(ModulesDep, FindsTheModulesFileWithDashesAndUnderscoresAlike)
{
    const std::string dep = "kernel/net/mac80211/mac80211.ko.xz: kernel/net/wireless/cfg80211.ko.xz\n"
                            "kernel/drivers/net/wireless/intel/iwlwifi/iwlwifi.ko.zst:\n"
                            "kernel/drivers/net/wireless/realtek/rtw88/rtw88_8822ce.ko:\n"
                            "no colon here\n";
    // A name finds the file whose base name differs only in dashes versus underscores, whatever
    // its compression suffix, and the answer is the path before the colon.
    EXPECT_EQ(module_path_in_dep(dep, "iwlwifi"), "kernel/drivers/net/wireless/intel/iwlwifi/iwlwifi.ko.zst");
    EXPECT_EQ(module_path_in_dep(dep, "rtw88-8822ce"), "kernel/drivers/net/wireless/realtek/rtw88/rtw88_8822ce.ko");
    EXPECT_EQ(module_path_in_dep(dep, "mac80211_hwsim"), "");
    EXPECT_EQ(module_path_in_dep(dep, ""), "");
}

TEST(VersionText, LeadingNumbersUpToThreeEachAByte)
{
    // At most three numbers are read and each must fit in a byte, so 300 gives nullopt. Reading
    // stops at the first part that is not a number, so "36.ca7b901d.0" gives only 36.
    const std::pair<const char*, std::optional<std::vector<std::uint8_t>>> rows[] = {
        {"6.1.0-18-amd64", std::vector<std::uint8_t>{6, 1, 0}},
        {"36.ca7b901d.0", std::vector<std::uint8_t>{36}},
        {"1.2.3.4", std::vector<std::uint8_t>{1, 2, 3}},
        {"2.", std::vector<std::uint8_t>{2}},
        {"300.1", std::nullopt},
        {"N/A", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, numbers] : rows)
        EXPECT_EQ(version_numbers(text), numbers) << text;
}

}  // namespace
