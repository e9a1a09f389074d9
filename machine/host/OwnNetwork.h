#pragma once
// The program's own network in wpa_supplicant: the station settings written as one network
// that carries the user's tag, replacing only earlier ones of the user's. A network is read
// again before each change, and one whose tag is not the user's is never changed: other
// clients of the daemon may remove, add and renumber networks at any moment. Nothing is saved
// to the daemon's configuration.
//
// The connect is a sequence of requests on a channel of its own, advanced a slice of waiting
// at a time, so that no call holds its caller longer than that slice.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "machine/adapter/StationSettings.h"
#include "machine/host/WpaLink.h"

namespace machine::host {

// The tag (id_str) of the networks of the user `user`; wpa_supplicant reports it in STATUS as
// "id_str". Another user of the same daemon has a tag of its own.
std::string own_network_tag(unsigned user);

class OwnNetworkConnect {
public:
    enum class State { Running, Done, Failed };

    // Removes the user's earlier networks and, for a network name, adds one for `settings`
    // above every other network's priority and lets wpa_supplicant pick it. A network half made
    // is removed again, on a fresh channel once the daemon answers again after a time-out.
    OwnNetworkConnect(WpaLink& wpa, const StationSettings& settings, std::string tag);

    // Sends requests and takes their replies until the sequence ends or `slice` has been spent
    // waiting for them.
    State advance(std::chrono::milliseconds slice);
    State state() const { return m_state; }

private:
    // Reads a reply; false when it refuses the sequence.
    using Then = std::function<bool(std::string_view reply)>;
    struct Step {
        std::string command;
        Then then;
    };
    enum class Need { Optional, Required };

    void queue(std::string command, Then then);
    // `command` on network `id` after its tag is read again and found the user's; a network no
    // longer the user's refuses the sequence when `need` is Required, else it is left alone.
    void queue_if_own(int id, std::string command, Need need, Then then);
    void list_page();
    void survey(int id);
    void replace_own();
    void fill(int id);
    void fail();

    WpaLink& m_wpa;
    StationSettings m_settings;
    std::string m_tag;
    std::unique_ptr<WpaChannel> m_channel;
    std::deque<Step> m_steps;
    bool m_sent = false;  // the first step's command is out, its reply awaited
    State m_state = State::Running;

    std::set<int> m_listed;          // every network the list pages brought
    std::optional<int> m_last_row;   // the last row of the last page
    std::set<int> m_own;
    int m_highest_priority = 0;      // of the other networks
    std::optional<int> m_added;
    bool m_removing_half_made = false;
};

// The command that sets one field of network `id` (for tests of what is sent).
std::string set_network_command(int id, const std::string& field, const std::string& value);

}  // namespace machine::host
