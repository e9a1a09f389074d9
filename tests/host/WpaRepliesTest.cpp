/*
 * Checks the parsers for wpa_supplicant control replies. Status text of key=value lines becomes a
 * map, and the tab-separated network list becomes entries with an id, an ssid and flags. A
 * single-value reply is read as a number, an OK, or a quoted string, and malformed input gives an
 * empty result or nullopt.
 */
#include <gtest/gtest.h>

#include "machine/host/WpaReplies.h"

namespace {

using namespace machine::host;

TEST(WpaReplies, StatusLinesAsKeysAndValues)
{
    // Only the first '=' splits a line, so "ssid=a=b" keeps "a=b". A line with no '=' and a line
    // with an empty key are both dropped, which leaves three entries.
    const auto values = parse_key_values("bssid=02:00:00:00:00:00\nssid=a=b\nwpa_state=COMPLETED\nnoequals\n=x\n");
    EXPECT_EQ(values.at("bssid"), "02:00:00:00:00:00");
    EXPECT_EQ(values.at("ssid"), "a=b");
    EXPECT_EQ(values.at("wpa_state"), "COMPLETED");
    EXPECT_EQ(values.size(), 3u);
}

TEST(WpaReplies, NetworkListSkipsTheHeaderAndBrokenLines)
{
    // Three lines are skipped: the header, a line whose id is not a number, and a line with only
    // two fields. A line with three fields and no flags column is still kept, so id 3 lands at
    // index 2.
    const auto networks = parse_network_list("network id / ssid / bssid / flags\n"
                                             "0\tHome\tany\t[CURRENT]\n"
                                             "1\tCafe\tany\t[DISABLED]\n"
                                             "x\tBad\tany\t\n"
                                             "2\tShort\n"
                                             "3\tOld\tany\n");
    ASSERT_EQ(networks.size(), 3u);
    EXPECT_EQ(networks[0].id, 0);
    EXPECT_TRUE(networks[0].current);
    EXPECT_EQ(networks[1].ssid, "Cafe");
    EXPECT_TRUE(networks[1].disabled);
    EXPECT_EQ(networks[2].id, 3);
    EXPECT_TRUE(parse_network_list("").empty());
}

TEST(WpaReplies, NumbersOkAndQuotedValues)
{
    EXPECT_EQ(parse_number_reply("12\n"), 12);
    EXPECT_EQ(parse_number_reply("FAIL\n"), std::nullopt);
    EXPECT_EQ(parse_number_reply(""), std::nullopt);
    // Twenty nines overflow the number type, so the reply counts as unparsable rather than
    // wrapping.
    EXPECT_EQ(parse_number_reply("99999999999999999999"), std::nullopt);
    EXPECT_TRUE(is_ok_reply("OK\n"));
    EXPECT_FALSE(is_ok_reply("OKAY\n"));
    EXPECT_FALSE(is_ok_reply("FAIL-BUSY\n"));
    EXPECT_EQ(parse_quoted_reply("\"zephra\""), "zephra");
    EXPECT_EQ(parse_quoted_reply("\""), std::nullopt);
    // A reply without surrounding double quotes is not taken as text, even when it looks like hex.
    // A lone quote is too short to hold both quotes.
    EXPECT_EQ(parse_quoted_reply("4c616b65"), std::nullopt);
}

}  // namespace
