// What an nl80211 request takes of the messages it receives: the sequence check, the end of a
// get, a dump or a change, and each answer's attributes read as a station, a network of the
// scan dump (with its channel), an interface and a power-save state.
//
// The first byte picks a get or a dump and how the rest is received: as the attributes of one
// answer the kernel sends to the request (followed, for a dump, by its end), or as a whole
// datagram from the kernel, headers and all, for a request with sequence number 100 and port
// 0x2a0001 of family 28.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "host/NetlinkFeed.h"
#include "machine/host/Nl80211Attributes.h"

namespace {

using namespace machine::host;

constexpr int kFamily = 28;
constexpr std::uint32_t kSequence = 100;
constexpr std::uint32_t kPort = 0x2a0001;

void read_answer(std::span<const std::uint8_t> attributes)
{
    (void)parse_station(attributes);
    (void)parse_interface(attributes);
    (void)parse_power_save(attributes);
    if (const auto bss = parse_bss(attributes)) {
        const int channel = channel_of_frequency(bss->frequency_mhz);
        if (bss->ssid.size() > 32 || channel < 0 || channel > 233)
            __builtin_trap();
    }
}

// The kernel's answer carrying `attributes`, and a dump's end.
host_test::Datagram wrapped(std::span<const std::uint8_t> attributes, bool dump)
{
    nl_msg* message = nlmsg_alloc_size(NLMSG_HDRLEN + GENL_HDRLEN + attributes.size() + NLMSG_ALIGNTO);
    genlmsg_put(message, kPort, kSequence, kFamily, 0, dump ? NLM_F_MULTI : 0, 1, 0);
    if (void* room = nlmsg_reserve(message, attributes.size(), NLMSG_ALIGNTO); room != nullptr && !attributes.empty())
        std::memcpy(room, attributes.data(), attributes.size());
    host_test::Datagram datagram{0, host_test::bytes_of(message)};
    if (dump) {
        nl_msg* end = nlmsg_alloc();
        nlmsg_put(end, kPort, kSequence, NLMSG_DONE, sizeof(int), NLM_F_MULTI);
        const auto end_bytes = host_test::bytes_of(end);
        datagram.bytes.insert(datagram.bytes.end(), end_bytes.begin(), end_bytes.end());
    }
    return datagram;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool dump = (data[0] & 1) != 0;
    const bool whole = (data[0] & 2) != 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);

    static host_test::NetlinkFeed feed;
    feed.push(whole ? host_test::Datagram{0, {rest.begin(), rest.end()}} : wrapped(rest, dump));
    Nl80211Exchange exchange({kFamily, kSequence, kPort, dump}, read_answer);
    const int result = feed.receive(exchange);
    // Ended by an answer or its acknowledgement, by the kernel's error, or by the receive.
    if (result > 0)
        __builtin_trap();
    return 0;
}
