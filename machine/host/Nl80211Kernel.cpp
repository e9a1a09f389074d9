// nl80211 through libnl-genl: libnl frames the requests, sequences them and collects the
// answers; each answer's attributes go to the bounded readers of Nl80211Attributes.
#include <cerrno>
#include <functional>

#include <linux/nl80211.h>
#include <netlink/genl/ctrl.h>
#include <netlink/genl/genl.h>
#include <netlink/msg.h>

#include "machine/host/WirelessKernel.h"

namespace machine::host {

namespace {

using Attributes = std::span<const std::uint8_t>;

// Each answer is read at once into a buffer this large instead of being peeked at for its size
// first. The kernel makes a dump's datagrams as large as the largest read it has seen on the
// socket (up to 32 KiB), clearing their pages: 16 KiB, what libnl asks for when it peeks,
// holds every answer without making them larger.
constexpr std::size_t kReceiveBuffer = 16 * 1024;

using AnswerHandler = std::function<void(Attributes)>;

struct Exchange {
    const AnswerHandler* on_answer = nullptr;
    bool dump = false;
    int error = 1;  // 1 while waiting; then 0 or a negative error number
};

int on_valid(nl_msg* message, void* context)
{
    auto* exchange = static_cast<Exchange*>(context);
    auto* header = static_cast<genlmsghdr*>(nlmsg_data(nlmsg_hdr(message)));
    const int length = genlmsg_attrlen(header, 0);
    if (length >= 0 && exchange->on_answer != nullptr && *exchange->on_answer)
        (*exchange->on_answer)(
            {reinterpret_cast<const std::uint8_t*>(genlmsg_attrdata(header, 0)), static_cast<std::size_t>(length)});
    // A plain get is answered by one message; a dump ends with its own end message.
    if (!exchange->dump)
        exchange->error = 0;
    return NL_OK;
}

int on_finish(nl_msg*, void* context)
{
    static_cast<Exchange*>(context)->error = 0;
    return NL_SKIP;
}

int on_ack(nl_msg*, void* context)
{
    static_cast<Exchange*>(context)->error = 0;
    return NL_STOP;
}

int on_error(sockaddr_nl*, nlmsgerr* error, void* context)
{
    static_cast<Exchange*>(context)->error = error->error;
    return NL_STOP;
}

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
        if (message == nullptr || callbacks == nullptr) {
            nlmsg_free(message);
            nl_cb_put(callbacks);
            return -ENOMEM;
        }
        Exchange exchange{&on_answer, (flags & NLM_F_DUMP) != 0};
        int result = -ENOBUFS;
        if (genlmsg_put(message, NL_AUTO_PORT, NL_AUTO_SEQ, m_family, 0, flags, command, 0) != nullptr &&
            nla_put_u32(message, NL80211_ATTR_IFINDEX, ifindex) == 0 && (!fill || fill(message) == 0)) {
            nl_cb_set(callbacks, NL_CB_VALID, NL_CB_CUSTOM, on_valid, &exchange);
            nl_cb_set(callbacks, NL_CB_FINISH, NL_CB_CUSTOM, on_finish, &exchange);
            nl_cb_set(callbacks, NL_CB_ACK, NL_CB_CUSTOM, on_ack, &exchange);
            nl_cb_err(callbacks, NL_CB_CUSTOM, on_error, &exchange);
            result = nl_send_auto(m_socket, message) < 0 ? -EIO : 0;
            while (result == 0 && exchange.error > 0)
                if (nl_recvmsgs(m_socket, callbacks) < 0)
                    result = -EIO;
            if (result == 0)
                result = exchange.error;
        }
        nl_cb_put(callbacks);
        nlmsg_free(message);
        return result;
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
    nl_socket_disable_auto_ack(socket);
    if (nl_socket_set_msg_buf_size(socket, kReceiveBuffer) != 0) {
        nl_socket_free(socket);
        return nullptr;
    }
    return std::make_unique<Nl80211Kernel>(socket, family);
}

}  // namespace machine::host
