/*
 * Turns nl80211 attribute streams from netlink into station, BSS, interface and power-save records
 * through libnl. Each parser first aligns the stream, then parses the top-level attributes under
 * one shared policy. Station and BSS records then parse their nested attribute under a policy of
 * their own. Each fails only when its policy is broken or a required attribute is missing, and
 * sets optional fields only when they are present. Two helpers find a network name in the
 * information elements and a channel number from a frequency.
 */
#include "machine/host/Nl80211Attributes.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include <linux/nl80211.h>
#include <netlink/attr.h>

namespace machine::host {

namespace {

constexpr std::uint16_t kCapabilityIbss = 0x0002;
constexpr std::uint16_t kCapabilityPrivacy = 0x0010;
constexpr std::uint8_t kSsidElement = 0;
constexpr std::size_t kMaxSsidLength = 32;

// libnl reads the attribute headers in place: a stream that does not start on a 4-byte
// boundary is copied first.
class AlignedStream {
public:
    // An empty stream or an aligned one is viewed in place; otherwise the bytes are copied into
    // 32-bit words, whose storage is aligned.
    explicit AlignedStream(std::span<const std::uint8_t> bytes)
    {
        if (bytes.empty() || reinterpret_cast<std::uintptr_t>(bytes.data()) % 4 == 0) {
            m_view = bytes;
        } else {
            // Rounds up to whole words, so 10 bytes take 3 words (12 bytes); the view still covers
            // only the 10 bytes.
            m_copy.resize((bytes.size() + 3) / 4);
            std::memcpy(m_copy.data(), bytes.data(), bytes.size());
            m_view = {reinterpret_cast<const std::uint8_t*>(m_copy.data()), bytes.size()};
        }
    }
    // const_cast because libnl takes non-const pointers; the parsers only read through it.
    nlattr* head() const { return reinterpret_cast<nlattr*>(const_cast<std::uint8_t*>(m_view.data())); }
    // -1 for a stream too long for libnl's lengths.
    int length() const { return m_view.size() > INT32_MAX ? -1 : static_cast<int>(m_view.size()); }

private:
    std::vector<std::uint32_t> m_copy;
    std::span<const std::uint8_t> m_view;
};

template <std::size_t Count>
using Table = std::array<nlattr*, Count>;

// Parses `stream` into `table` under `policy`; false when an attribute breaks its policy. The
// table points into the stream, which must outlive it.
template <std::size_t Count>
bool parse(Table<Count>& table, const AlignedStream& stream, nla_policy* policy)
{
    // nla_parse takes the highest attribute type, so a table of Count entries gets Count - 1. A
    // too-long stream (length -1) fails before libnl is called.
    return stream.length() >= 0 &&
           nla_parse(table.data(), static_cast<int>(Count - 1), stream.head(), stream.length(), policy) == 0;
}

template <std::size_t Count>
bool parse_nested(Table<Count>& table, nlattr* nested, nla_policy* policy)
{
    return nla_parse_nested(table.data(), static_cast<int>(Count - 1), nested, policy) == 0;
}

// The policies hold each MAC attribute to exactly kMacLength bytes before it reaches this copy.
MacAddress mac_of(nlattr* attribute)
{
    MacAddress address{};
    std::memcpy(address.data(), nla_data(attribute), address.size());
    return address;
}

constexpr std::uint16_t kMacLength = 6;

// Built once. Attributes left out keep a zeroed entry, which libnl treats as unchecked.
nla_policy* top_policy()
{
    static std::array<nla_policy, NL80211_ATTR_MAX + 1> policy = [] {
        std::array<nla_policy, NL80211_ATTR_MAX + 1> p{};
        p[NL80211_ATTR_IFINDEX].type = NLA_U32;
        p[NL80211_ATTR_IFTYPE].type = NLA_U32;
        p[NL80211_ATTR_WIPHY].type = NLA_U32;
        p[NL80211_ATTR_PS_STATE].type = NLA_U32;
        // The fields are type, minimum length and maximum length, so the MAC must be exactly
        // kMacLength bytes.
        p[NL80211_ATTR_MAC] = {NLA_UNSPEC, kMacLength, kMacLength};
        p[NL80211_ATTR_STA_INFO].type = NLA_NESTED;
        p[NL80211_ATTR_BSS].type = NLA_NESTED;
        return p;
    }();
    return policy.data();
}

}  // namespace

std::optional<LinkStation> parse_station(std::span<const std::uint8_t> attributes)
{
    const AlignedStream stream(attributes);
    Table<NL80211_ATTR_MAX + 1> top{};
    // A station needs both its address and its nested information.
    if (!parse(top, stream, top_policy()) || top[NL80211_ATTR_MAC] == nullptr ||
        top[NL80211_ATTR_STA_INFO] == nullptr)
        return std::nullopt;
    static std::array<nla_policy, NL80211_STA_INFO_MAX + 1> policy = [] {
        std::array<nla_policy, NL80211_STA_INFO_MAX + 1> p{};
        p[NL80211_STA_INFO_SIGNAL].type = NLA_U8;
        p[NL80211_STA_INFO_SIGNAL_AVG].type = NLA_U8;
        p[NL80211_STA_INFO_TX_BYTES].type = NLA_U32;
        p[NL80211_STA_INFO_RX_BYTES].type = NLA_U32;
        p[NL80211_STA_INFO_TX_BYTES64].type = NLA_U64;
        p[NL80211_STA_INFO_RX_BYTES64].type = NLA_U64;
        return p;
    }();
    Table<NL80211_STA_INFO_MAX + 1> info{};
    if (!parse_nested(info, top[NL80211_ATTR_STA_INFO], policy.data()))
        return std::nullopt;
    LinkStation station;
    station.bssid = mac_of(top[NL80211_ATTR_MAC]);
    // The kernel sends the signal as a signed byte of dBm.
    if (nlattr* signal = info[NL80211_STA_INFO_SIGNAL] ? info[NL80211_STA_INFO_SIGNAL] : info[NL80211_STA_INFO_SIGNAL_AVG])
        station.signal_dbm = static_cast<std::int8_t>(nla_get_u8(signal));
    // The 64-bit counters are preferred where sent, and the 32-bit ones are used otherwise.
    if (info[NL80211_STA_INFO_TX_BYTES64])
        station.tx_bytes = nla_get_u64(info[NL80211_STA_INFO_TX_BYTES64]);
    else if (info[NL80211_STA_INFO_TX_BYTES])
        station.tx_bytes = nla_get_u32(info[NL80211_STA_INFO_TX_BYTES]);
    if (info[NL80211_STA_INFO_RX_BYTES64])
        station.rx_bytes = nla_get_u64(info[NL80211_STA_INFO_RX_BYTES64]);
    else if (info[NL80211_STA_INFO_RX_BYTES])
        station.rx_bytes = nla_get_u32(info[NL80211_STA_INFO_RX_BYTES]);
    return station;
}

std::string ssid_from_elements(std::span<const std::uint8_t> elements)
{
    std::size_t at = 0;
    // Walks elements as id, length, data: the bytes 0, 3, 'a', 'b', 'c' give "abc". An element
    // that runs past the end ends the walk with "".
    while (at + 2 <= elements.size()) {
        const std::uint8_t id = elements[at];
        const std::size_t length = elements[at + 1];
        if (at + 2 + length > elements.size())
            return "";
        // The first SSID element decides: longer than kMaxSsidLength gives "", and a zero-length
        // one also gives "".
        if (id == kSsidElement)
            return length > kMaxSsidLength
                       ? ""
                       : std::string(reinterpret_cast<const char*>(elements.data() + at + 2), length);
        at += 2 + length;
    }
    return "";
}

std::optional<ScannedBss> parse_bss(std::span<const std::uint8_t> attributes)
{
    const AlignedStream stream(attributes);
    Table<NL80211_ATTR_MAX + 1> top{};
    if (!parse(top, stream, top_policy()) || top[NL80211_ATTR_BSS] == nullptr)
        return std::nullopt;
    static std::array<nla_policy, NL80211_BSS_MAX + 1> policy = [] {
        std::array<nla_policy, NL80211_BSS_MAX + 1> p{};
        p[NL80211_BSS_BSSID] = {NLA_UNSPEC, kMacLength, kMacLength};
        p[NL80211_BSS_FREQUENCY].type = NLA_U32;
        p[NL80211_BSS_CAPABILITY].type = NLA_U16;
        p[NL80211_BSS_SIGNAL_MBM].type = NLA_U32;
        p[NL80211_BSS_STATUS].type = NLA_U32;
        p[NL80211_BSS_INFORMATION_ELEMENTS].type = NLA_UNSPEC;
        p[NL80211_BSS_BEACON_IES].type = NLA_UNSPEC;
        return p;
    }();
    Table<NL80211_BSS_MAX + 1> bss{};
    // A BSS without its address is refused.
    if (!parse_nested(bss, top[NL80211_ATTR_BSS], policy.data()) || bss[NL80211_BSS_BSSID] == nullptr)
        return std::nullopt;
    ScannedBss result;
    result.bssid = mac_of(bss[NL80211_BSS_BSSID]);
    if (bss[NL80211_BSS_FREQUENCY])
        result.frequency_mhz = nla_get_u32(bss[NL80211_BSS_FREQUENCY]);
    if (bss[NL80211_BSS_SIGNAL_MBM])
        result.signal_dbm = static_cast<std::int32_t>(nla_get_u32(bss[NL80211_BSS_SIGNAL_MBM])) / 100;
    if (bss[NL80211_BSS_CAPABILITY]) {
        const std::uint16_t capability = nla_get_u16(bss[NL80211_BSS_CAPABILITY]);
        result.privacy = (capability & kCapabilityPrivacy) != 0;
        result.ibss = (capability & kCapabilityIbss) != 0;
    }
    // The information elements are preferred, and the beacon's elements are used otherwise.
    nlattr* elements = bss[NL80211_BSS_INFORMATION_ELEMENTS] ? bss[NL80211_BSS_INFORMATION_ELEMENTS]
                                                              : bss[NL80211_BSS_BEACON_IES];
    if (elements != nullptr)
        result.ssid = ssid_from_elements(
            {static_cast<const std::uint8_t*>(nla_data(elements)), static_cast<std::size_t>(nla_len(elements))});
    if (bss[NL80211_BSS_STATUS]) {
        // A status not listed leaves the record's default.
        switch (nla_get_u32(bss[NL80211_BSS_STATUS])) {
        case NL80211_BSS_STATUS_AUTHENTICATED: result.status = BssStatus::Authenticated; break;
        case NL80211_BSS_STATUS_ASSOCIATED: result.status = BssStatus::Associated; break;
        case NL80211_BSS_STATUS_IBSS_JOINED: result.status = BssStatus::IbssJoined; break;
        default: break;
        }
    }
    return result;
}

std::optional<WirelessInterface> parse_interface(std::span<const std::uint8_t> attributes)
{
    const AlignedStream stream(attributes);
    Table<NL80211_ATTR_MAX + 1> top{};
    // An interface needs its index; the other fields are set only when present.
    if (!parse(top, stream, top_policy()) || top[NL80211_ATTR_IFINDEX] == nullptr)
        return std::nullopt;
    WirelessInterface result;
    result.ifindex = nla_get_u32(top[NL80211_ATTR_IFINDEX]);
    if (top[NL80211_ATTR_IFTYPE])
        result.iftype = nla_get_u32(top[NL80211_ATTR_IFTYPE]);
    if (top[NL80211_ATTR_WIPHY])
        result.wiphy = nla_get_u32(top[NL80211_ATTR_WIPHY]);
    if (top[NL80211_ATTR_MAC])
        result.address = mac_of(top[NL80211_ATTR_MAC]);
    return result;
}

std::optional<bool> parse_power_save(std::span<const std::uint8_t> attributes)
{
    const AlignedStream stream(attributes);
    Table<NL80211_ATTR_MAX + 1> top{};
    if (!parse(top, stream, top_policy()) || top[NL80211_ATTR_PS_STATE] == nullptr)
        return std::nullopt;
    // True only for NL80211_PS_ENABLED; any other value gives false.
    return nla_get_u32(top[NL80211_ATTR_PS_STATE]) == NL80211_PS_ENABLED;
}

int channel_of_frequency(std::uint32_t frequency_mhz)
{
    // 2.4 GHz: 2437 gives (2437-2407)/5 = 6. 6 GHz: 5955 gives 1. 5 GHz: 5180 gives 36. Anything
    // else, such as 5950, gives 0.
    if (frequency_mhz == 2484)
        return 14;
    if (frequency_mhz >= 2412 && frequency_mhz < 2484)
        return static_cast<int>(frequency_mhz - 2407) / 5;
    if (frequency_mhz >= 5955 && frequency_mhz <= 7115)
        return static_cast<int>(frequency_mhz - 5950) / 5;
    if (frequency_mhz >= 5000 && frequency_mhz <= 5900)
        return static_cast<int>(frequency_mhz - 5000) / 5;
    return 0;
}

}  // namespace machine::host
