/*
 * Drives wpa_supplicant through a queue of steps, each a command and a handler for its reply; a
 * handler may push steps to the front to run next or append them at the back. The sequence lists
 * networks page by page and surveys each one for the user's tag or its priority. It then removes
 * the user's networks and adds, tags, fills and enables a new one. advance sends the front command
 * once, waits within its slice, and pops the step before its handler runs. A handler's false, or a
 * channel that ends without a reply, calls fail, which removes an added network before the state
 * becomes Failed.
 */
#include "machine/host/OwnNetwork.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "machine/host/WpaReplies.h"

namespace machine::host {

namespace {

// Two lowercase digits per byte, high nibble first: byte 0x4F gives "4f", so a three-byte name
// becomes six characters.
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

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

const char* auth_algorithms(std::uint32_t authentication)
{
    switch (authentication) {
    case 1: return "SHARED";
    case 2: return "OPEN SHARED";
    default: return "OPEN";
    }
}

// The fields after the tag, which is set first so that a network half made is found as ours.
std::vector<std::pair<std::string, std::string>> network_fields(const StationSettings& settings, int priority)
{
    std::vector<std::pair<std::string, std::string>> fields = {
        {"ssid", hex(settings.ssid)},  // unquoted: hex, so that any byte of the name goes through
        {"scan_ssid", "1"},
        {"key_mgmt", "NONE"},
        {"priority", std::to_string(priority)},
    };
    if (settings.mode == InfrastructureMode::AdHoc) {
        fields.emplace_back("mode", "1");
        fields.emplace_back("frequency", "2412");
    }
    if (settings.wep_enabled) {
        // Only filled key slots are written, each under its own index, so wep_key1 can appear
        // without wep_key0.
        for (std::size_t slot = 0; slot < settings.keys.size(); ++slot)
            if (!settings.keys[slot].empty())
                fields.emplace_back("wep_key" + std::to_string(slot), hex(settings.keys[slot]));
        fields.emplace_back("wep_tx_keyidx", std::to_string(settings.transmit_key));
        fields.emplace_back("auth_alg", auth_algorithms(settings.authentication));
    }
    return fields;
}

bool ok(std::string_view reply)
{
    return is_ok_reply(reply);
}

// Takes any reply, so a removal never refuses the sequence, even when the network has already
// gone.
bool accepted(std::string_view)
{
    return true;
}

}  // namespace

std::string own_network_tag(unsigned user)
{
    return "zephra-" + std::to_string(user);
}

std::string set_network_command(int id, const std::string& field, const std::string& value)
{
    return "SET_NETWORK " + std::to_string(id) + " " + field + " " + value;
}

OwnNetworkConnect::OwnNetworkConnect(WpaLink& wpa, const StationSettings& settings, std::string tag)
    : m_wpa(wpa), m_settings(settings), m_tag(std::move(tag))
{
    list_page();
}

void OwnNetworkConnect::queue(std::string command, Then then)
{
    m_steps.push_back({std::move(command), std::move(then)});
}

void OwnNetworkConnect::queue_if_own(int id, std::string command, Need need, Then then)
{
    queue("GET_NETWORK " + std::to_string(id) + " id_str",
          [this, need, step = Step{std::move(command), std::move(then)}](std::string_view reply) {
              // The tag is read just before the command; on a match the command goes to the front,
              // so nothing of the sequence runs between the check and the change.
              if (parse_quoted_reply(reply) != m_tag)
                  return need == Need::Optional;
              m_steps.push_front(step);
              return true;
          });
}

// wpa_supplicant cuts a reply at 4 KiB, after the last row that fits: the list is read a page
// at a time, each from the row after the last one the page before brought, until a page brings
// no network not seen yet.
void OwnNetworkConnect::list_page()
{
    queue(m_last_row ? "LIST_NETWORKS LAST_ID=" + std::to_string(*m_last_row) : "LIST_NETWORKS",
          [this](std::string_view reply) {
              bool brought_new = false;
              for (const WpaNetwork& network : parse_network_list(reply)) {
                  m_last_row = network.id;
                  // Rows already seen bring nothing new, but m_last_row still follows every row,
                  // so the next page starts after this page's last.
                  if (m_listed.insert(network.id).second) {
                      brought_new = true;
                      survey(network.id);
                  }
              }
              // This page's surveys were appended before the next page's request, so they run
              // first; the removal and add follow the first page with nothing new.
              if (brought_new)
                  list_page();
              else
                  replace_own();
              return true;
          });
}

// Whether network `id` is ours, and else its priority.
void OwnNetworkConnect::survey(int id)
{
    const std::string prefix = "GET_NETWORK " + std::to_string(id) + " ";
    queue(prefix + "id_str", [this, id, prefix](std::string_view reply) {
        if (parse_quoted_reply(reply) == m_tag) {
            m_own.insert(id);
            return true;
        }
        // Pushed to the front so the priority is read right after the tag; an unreadable priority
        // counts as 0.
        m_steps.push_front({prefix + "priority", [this](std::string_view priority) {
                                m_highest_priority =
                                    std::max(m_highest_priority, parse_number_reply(priority).value_or(0));
                                return true;
                            }});
        return true;
    });
}

void OwnNetworkConnect::replace_own()
{
    for (int id : m_own)
        queue_if_own(id, "REMOVE_NETWORK " + std::to_string(id), Need::Optional, accepted);
    // Without a name the sequence only removes, then ends Done.
    if (m_settings.ssid.empty())
        return;
    queue("ADD_NETWORK", [this](std::string_view reply) {
        const auto id = parse_number_reply(reply);
        // A reply that is no number refuses the sequence before m_added is set, so fail has
        // nothing to remove.
        if (!id)
            return false;
        m_added = *id;
        fill(*id);
        return true;
    });
}

void OwnNetworkConnect::fill(int id)
{
    // A network just added has no tag yet ("FAIL"): one that has is another client's, which
    // took the id after ours was removed.
    queue("GET_NETWORK " + std::to_string(id) + " id_str", [this, id](std::string_view reply) {
        if (!reply.starts_with("FAIL"))
            return false;
        m_steps.push_front({set_network_command(id, "id_str", quoted(m_tag)), ok});
        return true;
    });
    // One above the highest other priority, held at INT_MAX so it cannot overflow: a highest of 7
    // gives 8.
    const int priority = m_highest_priority == INT_MAX ? INT_MAX : m_highest_priority + 1;
    for (const auto& [field, value] : network_fields(m_settings, priority))
        queue_if_own(id, set_network_command(id, field, value), Need::Required, ok);
    queue_if_own(id, "ENABLE_NETWORK " + std::to_string(id), Need::Required, ok);
    queue("REASSOCIATE", ok);
}

void OwnNetworkConnect::fail()
{
    m_steps.clear();
    // With nothing added, or when the cleanup itself was refused, the sequence ends at once.
    if (!m_added || m_removing_half_made) {
        m_state = State::Failed;
        return;
    }
    m_removing_half_made = true;
    // Optional: if another client has taken the id, its network is left alone and the sequence
    // still ends Failed.
    queue_if_own(*m_added, "REMOVE_NETWORK " + std::to_string(*m_added), Need::Optional, accepted);
}

OwnNetworkConnect::State OwnNetworkConnect::advance(std::chrono::milliseconds slice)
{
    std::chrono::milliseconds spent{0};
    while (m_state == State::Running) {
        if (m_steps.empty()) {
            // A queue emptied by the cleanup of a half-made network still ends Failed, because the
            // settings were not applied.
            m_state = m_removing_half_made ? State::Failed : State::Done;
            break;
        }
        if (!m_channel) {
            m_channel = m_wpa.fresh_channel();
            if (!m_channel) {
                // A network half made waits for the daemon to answer again; nothing else does.
                if (!m_removing_half_made || !m_wpa.reachable())
                    m_state = State::Failed;
                break;
            }
        }
        // m_sent keeps a command from going out twice when its reply arrives only in a later call.
        if (!m_sent) {
            m_channel->send(m_steps.front().command, m_wpa.deadline());
            m_sent = true;
        }
        // The wait is what remains of the slice, clamped at zero once the slice is spent.
        const WpaReceipt receipt = m_channel->receive(std::max(slice - spent, std::chrono::milliseconds(0)));
        spent += receipt.waited;
        if (receipt.state == WpaReceipt::State::Pending)
            break;
        m_sent = false;
        if (receipt.state == WpaReceipt::State::Reply) {
            // Popped before its handler runs, because the handler may push steps to the front that
            // must run after this one.
            const Step step = std::move(m_steps.front());
            m_steps.pop_front();
            if (!step.then(receipt.reply))
                fail();
            continue;
        }
        // Any end without a reply drops the channel; the next step then asks for a fresh one.
        m_channel.reset();
        if (receipt.state == WpaReceipt::State::TimedOut) {
            m_wpa.no_reply();
            // The removal starts again, the tag read again, on the next fresh channel.
            if (m_removing_half_made) {
                // Clearing the flag lets fail queue the removal again instead of giving up, since
                // m_added is still set.
                m_steps.clear();
                m_removing_half_made = false;
            }
        }
        fail();
    }
    return m_state;
}

}  // namespace machine::host
