// nl80211 through libnl-genl: libnl frames the requests and sequences them, an Nl80211Exchange
// takes each request's own answers; each answer's attributes go to the bounded readers of
// Nl80211Attributes.
#include <cerrno>
#include <functional>

#include <linux/nl80211.h>
#include <netlink/genl/ctrl.h>
#include <netlink/genl/genl.h>
#include <netlink/msg.h>

#include "machine/host/Nl80211Exchange.h"
#include "machine/host/WirelessKernel.h"

namespace machine::host {

namespace {

using Attributes = std::span<const std::uint8_t>;

// Each answer is read at once into a buffer this large instead of being peeked at for its size
// first. The kernel makes a dump's datagrams as large as the largest read it has seen on the
// socket (up to 32 KiB), clearing their pages: 16 KiB, what libnl asks for when it peeks,
// holds every answer without making them larger.
constexpr std::size_t kReceiveBuffer = 16 * 1024;

using AnswerHandler = Nl80211Exchange::AnswerHandler;

class Nl80211Kernel final : public WirelessKernel {
public:
    Nl80211Kernel(nl_sock* socket, int family) : m_socket(socket), m_family(family) {}
    ~Nl80211Kernel() override { nl_socket_free(m_socket); }
    Nl80211Kernel(const Nl80211Kernel&) = delete;
    Nl80211Kernel& operator=(const Nl80211Kernel&) = delete;

    std::optional<LinkStation> link_station(std::uint32_t ifindex) override
    {
        // The station found last is asked for by its address while it is there: one short
        // answer, where a dump costs the kernel two large ones. A managed interface's only
        // station is its access point; once that has gone, the dump finds the one there now.
        if (m_last_station && m_last_station->ifindex == ifindex) {
            const MacAddress address = m_last_station->address;
            std::optional<LinkStation> found;
            run(
                NL80211_CMD_GET_STATION, 0, ifindex,
                [&address](nl_msg* message) {
                    return nla_put(message, NL80211_ATTR_MAC, static_cast<int>(address.size()), address.data());
                },
                [&](Attributes a) { found = parse_station(a); });
            if (found && found->bssid == address)
                return found;
        }
        std::optional<LinkStation> found;
        run(NL80211_CMD_GET_STATION, NLM_F_DUMP, ifindex, nullptr, [&](Attributes a) {
            if (!found)
                found = parse_station(a);
        });
        m_last_station = found ? std::optional<KnownStation>(KnownStation{ifindex, found->bssid}) : std::nullopt;
        return found;
    }

    std::vector<ScannedBss> scan_results(std::uint32_t ifindex) override
    {
        std::vector<ScannedBss> found;
        run(NL80211_CMD_GET_SCAN, NLM_F_DUMP, ifindex, nullptr, [&](Attributes a) {
            if (auto bss = parse_bss(a))
                found.push_back(std::move(*bss));
        });
        return found;
    }

    std::optional<WirelessInterface> interface_info(std::uint32_t ifindex) override
    {
        std::optional<WirelessInterface> found;
        run(NL80211_CMD_GET_INTERFACE, 0, ifindex, nullptr, [&](Attributes a) { found = parse_interface(a); });
        return found;
    }

    std::optional<bool> power_save(std::uint32_t ifindex) override
    {
        std::optional<bool> found;
        run(NL80211_CMD_GET_POWER_SAVE, 0, ifindex, nullptr, [&](Attributes a) { found = parse_power_save(a); });
        return found;
    }

    int set_power_save(std::uint32_t ifindex, bool on) override
    {
        return run(NL80211_CMD_SET_POWER_SAVE, NLM_F_ACK, ifindex, [on](nl_msg* message) {
            return nla_put_u32(message, NL80211_ATTR_PS_STATE, on ? NL80211_PS_ENABLED : NL80211_PS_DISABLED);
        });
    }

    int set_legacy_rates(std::uint32_t ifindex, const std::vector<std::uint8_t>& rates) override
    {
        return run(NL80211_CMD_SET_TX_BITRATE_MASK, NLM_F_ACK, ifindex, [&rates](nl_msg* message) {
            if (rates.empty())
                return 0;
            nlattr* bands = nla_nest_start(message, NL80211_ATTR_TX_RATES);
            nlattr* band = nla_nest_start(message, NL80211_BAND_2GHZ);
            if (bands == nullptr || band == nullptr ||
                nla_put(message, NL80211_TXRATE_LEGACY, static_cast<int>(rates.size()), rates.data()) < 0)
                return -1;
            nla_nest_end(message, band);
            nla_nest_end(message, bands);
            return 0;
        });
    }

private:
    // Sends one request and reads every answer to it. Returns 0 or a negative error number.
    int run(std::uint8_t command, int flags, std::uint32_t ifindex, const std::function<int(nl_msg*)>& fill,
            const AnswerHandler& on_answer = {})
    {
        nl_msg* message = nlmsg_alloc();
        nl_cb* callbacks = nl_cb_alloc(NL_CB_DEFAULT);
        int result = -ENOMEM;
        if (message != nullptr && callbacks != nullptr) {
            result = -ENOBUFS;
            if (genlmsg_put(message, NL_AUTO_PORT, NL_AUTO_SEQ, m_family, 0, flags, command, 0) != nullptr &&
                nla_put_u32(message, NL80211_ATTR_IFINDEX, ifindex) == 0 && (!fill || fill(message) == 0))
                result = nl_send_auto(m_socket, message) < 0 ? -EIO : receive(message, callbacks, on_answer);
        }
        nl_cb_put(callbacks);
        nlmsg_free(message);
        return result;
    }

    // Reads the answers to `sent` (its sequence number and port filled in by the sending);
    // whatever else is waiting on the socket is skipped.
    int receive(nl_msg* sent, nl_cb* callbacks, const AnswerHandler& on_answer)
    {
        const nlmsghdr* header = nlmsg_hdr(sent);
        Nl80211Exchange exchange(
            {m_family, header->nlmsg_seq, header->nlmsg_pid, (header->nlmsg_flags & NLM_F_DUMP) == NLM_F_DUMP},
            on_answer);
        return exchange.receive(m_socket, callbacks);
    }

    struct KnownStation {
        std::uint32_t ifindex = 0;
        MacAddress address{};
    };

    nl_sock* m_socket;
    int m_family;
    std::optional<KnownStation> m_last_station;
};

}  // namespace

std::unique_ptr<WirelessKernel> make_nl80211_kernel()
{
    nl_sock* socket = nl_socket_alloc();
    if (socket == nullptr)
        return nullptr;
    int family = -1;
    if (genl_connect(socket) != 0 || (family = genl_ctrl_resolve(socket, "nl80211")) < 0) {
        nl_socket_free(socket);
        return nullptr;
    }
    // Only a change asks for an acknowledgement; a get ends with its answer, a dump with its end.
    // libnl then checks no sequence numbers: each exchange checks its own.
    nl_socket_disable_auto_ack(socket);
    if (nl_socket_set_msg_buf_size(socket, kReceiveBuffer) != 0) {
        nl_socket_free(socket);
        return nullptr;
    }
    return std::make_unique<Nl80211Kernel>(socket, family);
}

}  // namespace machine::host
