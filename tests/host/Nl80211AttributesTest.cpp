/*
 * Tests the nl80211 attribute readers against attribute streams built with libnl in the layout the
 * kernel uses. Each test fills a Stream's message, takes its payload with bytes() and hands that
 * to one reader: parse_station, parse_bss, ssid_from_elements, parse_interface or
 * parse_power_save; channel_of_frequency is checked with plain numbers. Besides reading
 * well-formed values, the tests require short attributes, cut streams, element lists that run past
 * their end, and misaligned buffers to be either refused or read correctly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <linux/nl80211.h>
#include <netlink/attr.h>
#include <netlink/msg.h>

#include "machine/host/Nl80211Attributes.h"

namespace {

using namespace machine::host;

// An attribute stream as the kernel sends it, built with libnl.
class Stream {
public:
    // Allocates the message that every nla_put in a test appends to; the destructor frees it, and
    // copying is deleted so no two Streams free the same message.
    Stream() : m_message(nlmsg_alloc()) {}
    ~Stream() { nlmsg_free(m_message); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    nl_msg* message() { return m_message; }
    std::vector<std::uint8_t> bytes() const
    {
        // Copies only the payload after the netlink header, so the readers see the bare attribute
        // stream with no message header in front of it.
        const auto* data = static_cast<const std::uint8_t*>(nlmsg_data(nlmsg_hdr(m_message)));
        return {data, data + nlmsg_datalen(nlmsg_hdr(m_message))};
    }

private:
    nl_msg* m_message;
};

// Only its last byte, 0x11, is checked, which is enough to tell a correctly read address from a
// shifted or partial one.
const std::uint8_t kBssid[6] = {0x02, 0, 0, 0, 0, 0x11};

TEST(Nl80211Station, AddressSignalAndBytes)
{
    Stream s;
    nla_put(s.message(), NL80211_ATTR_MAC, 6, kBssid);
    nlattr* info = nla_nest_start(s.message(), NL80211_ATTR_STA_INFO);
    // -42 is stored as one unsigned byte (214) and must be read back as a signed value.
    nla_put_u8(s.message(), NL80211_STA_INFO_SIGNAL, static_cast<std::uint8_t>(-42));
    // The value needs more than 32 bits, so only the 64-bit counter can carry it intact.
    nla_put_u64(s.message(), NL80211_STA_INFO_TX_BYTES64, 5000000000ULL);
    nla_put_u32(s.message(), NL80211_STA_INFO_RX_BYTES, 77);
    nla_nest_end(s.message(), info);
    const auto station = parse_station(s.bytes());
    ASSERT_TRUE(station);
    EXPECT_EQ(station->bssid[5], 0x11);
    EXPECT_EQ(station->signal_dbm, -42);
    EXPECT_EQ(station->tx_bytes, 5000000000ULL);
    EXPECT_EQ(station->rx_bytes, 77u);
}

TEST(Nl80211Station, ShortOrCutAttributesAreRefused)
{
    {
        Stream s;
        nla_put(s.message(), NL80211_ATTR_MAC, 4, kBssid);  // too short for an address
        nla_nest_end(s.message(), nla_nest_start(s.message(), NL80211_ATTR_STA_INFO));
        EXPECT_FALSE(parse_station(s.bytes()));
    }
    {
        Stream s;
        nla_put(s.message(), NL80211_ATTR_MAC, 6, kBssid);
        nlattr* info = nla_nest_start(s.message(), NL80211_ATTR_STA_INFO);
        nla_put_u8(s.message(), NL80211_STA_INFO_TX_BYTES, 1);  // a u32 sent as one byte
        nla_nest_end(s.message(), info);
        EXPECT_FALSE(parse_station(s.bytes()));
    }
    Stream s;
    nla_put(s.message(), NL80211_ATTR_MAC, 6, kBssid);
    nlattr* info = nla_nest_start(s.message(), NL80211_ATTR_STA_INFO);
    nla_put_u8(s.message(), NL80211_STA_INFO_SIGNAL, 200);
    nla_nest_end(s.message(), info);
    auto bytes = s.bytes();
    // Every prefix, from empty up to one byte short of the whole stream, is tried. A cut may lose
    // the station entirely but must never yield a wrong address.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        const auto station = parse_station(part);
        EXPECT_TRUE(!station || station->bssid[5] == 0x11) << cut;
    }
    // Misaligned in memory, the same bytes read the same.
    std::vector<std::uint8_t> shifted(bytes.size() + 1);
    std::memcpy(shifted.data() + 1, bytes.data(), bytes.size());
    // The signal byte 200 reads as signed, 200 − 256 = −56, and it must read the same from an odd
    // address as from an aligned one.
    EXPECT_EQ(parse_station(std::span(shifted).subspan(1))->signal_dbm, -56);
}

TEST(Nl80211Bss, ScanEntryWithItsElementsCapabilityAndStatus)
{
    Stream s;
    nlattr* bss = nla_nest_start(s.message(), NL80211_ATTR_BSS);
    nla_put(s.message(), NL80211_BSS_BSSID, 6, kBssid);
    nla_put_u32(s.message(), NL80211_BSS_FREQUENCY, 2462);
    // The assertions below expect this capability word to read as private and not ad hoc.
    nla_put_u16(s.message(), NL80211_BSS_CAPABILITY, 0x0011);
    // The value is in hundredths of a dBm, so the expected signal is −4500 / 100 = −45.
    nla_put_u32(s.message(), NL80211_BSS_SIGNAL_MBM, static_cast<std::uint32_t>(-4500));
    nla_put_u32(s.message(), NL80211_BSS_STATUS, NL80211_BSS_STATUS_ASSOCIATED);
    // The name follows another element, so the walk must step over that element by its length to
    // reach the name.
    const std::uint8_t elements[] = {1, 2, 0x82, 0x84, 0, 7, 'H', 'a', 'r', 'b', 'o', 'u', 'r', 3, 1, 11};
    nla_put(s.message(), NL80211_BSS_INFORMATION_ELEMENTS, sizeof elements, elements);
    nla_nest_end(s.message(), bss);
    const auto found = parse_bss(s.bytes());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->ssid, "Harbour");
    EXPECT_EQ(found->frequency_mhz, 2462u);
    EXPECT_EQ(found->signal_dbm, -45);
    EXPECT_TRUE(found->privacy);
    EXPECT_FALSE(found->ibss);
    EXPECT_EQ(found->status, BssStatus::Associated);
}

TEST(Nl80211Bss, InformationElementsAreWalkedWithinTheirLength)
{
    const std::vector<std::vector<std::uint8_t>> overruns = {
        {0, 40, 'a'},                       // longer than what follows
        {1, 9, 1, 2},                       // a first element past the end
        {0, 33, /* 33 bytes: too long */ 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a',
         'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a'},
        {0},
        {},
    };
    // Each malformed list gives an empty name instead of a read past the buffer.
    for (const auto& elements : overruns)
        EXPECT_EQ(ssid_from_elements(elements), "");
    EXPECT_EQ(ssid_from_elements(std::vector<std::uint8_t>{3, 1, 6, 0, 0}), "");  // hidden: empty name
}

TEST(Nl80211Interface, TypeIndexAndPowerSave)
{
    Stream s;
    nla_put_u32(s.message(), NL80211_ATTR_IFINDEX, 3);
    nla_put_u32(s.message(), NL80211_ATTR_IFTYPE, NL80211_IFTYPE_ADHOC);
    nla_put_u32(s.message(), NL80211_ATTR_WIPHY, 1);
    const auto info = parse_interface(s.bytes());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->ifindex, 3u);
    EXPECT_EQ(info->iftype, static_cast<std::uint32_t>(NL80211_IFTYPE_ADHOC));
    // The interface stream carries no power-save attribute, so that reader has nothing to report.
    EXPECT_FALSE(parse_power_save(s.bytes()));

    Stream p;
    nla_put_u32(p.message(), NL80211_ATTR_PS_STATE, NL80211_PS_ENABLED);
    EXPECT_EQ(parse_power_save(p.bytes()), true);
}

TEST(Nl80211Channels, FrequenciesOfEachBand)
{
    // The channels follow a 5 MHz step from each band's base, for example (2437 − 2407) / 5 = 6
    // and (5180 − 5000) / 5 = 36. Channel 14 at 2484 breaks that step. 60480 and 0 must both give
    // 0.
    const std::pair<std::uint32_t, int> rows[] = {{2412, 1}, {2437, 6}, {2472, 13}, {2484, 14}, {5180, 36},
                                                  {5825, 165}, {5955, 1}, {60480, 0}, {0, 0}};
    for (const auto& [mhz, channel] : rows)
        EXPECT_EQ(channel_of_frequency(mhz), channel) << mhz;
}

}  // namespace
