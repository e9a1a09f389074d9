// The replies of a connect to wpa_supplicant: one reply after another, each ending with a NUL
// byte; the daemon answers nothing more once they run out. Whatever they say, the connect ends
// or waits for the daemon, never sends SAVE_CONFIG, and changes or removes a network only
// right after reading that it carries the user's tag (or, for the tag itself, that it has none).
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/MessageSink.h"
#include "machine/Clock.h"
#include "machine/host/OwnNetwork.h"

namespace {

using machine::host::WpaReceipt;

constexpr const char* kTag = "zephra-1000";

struct Script {
    std::vector<std::string> replies;
    std::size_t next = 0;
    std::string last_read;      // "ID REPLY" of the last GET_NETWORK ID id_str
    std::string last_command;
};

[[noreturn]] void fault() { __builtin_trap(); }

// Trap unless `command` may go to the daemon after what was read before it.
void check(Script& script, const std::string& command)
{
    std::istringstream in(command);
    std::string verb, id, field;
    in >> verb >> id >> field;
    if (verb == "SAVE_CONFIG")
        fault();
    const bool changes = verb == "SET_NETWORK" || verb == "REMOVE_NETWORK" || verb == "ENABLE_NETWORK";
    if (changes) {
        const bool read_just_before = script.last_command == "GET_NETWORK " + id + " id_str";
        const std::string& read = script.last_read;
        const bool tag_itself = verb == "SET_NETWORK" && field == "id_str";
        const bool ours = read == std::string("\"") + kTag + "\"";
        const bool untagged = std::string_view(read).starts_with("FAIL");
        if (!read_just_before || !(tag_itself ? untagged : ours))
            fault();
    }
    script.last_command = command;
}

struct ScriptedChannel final : machine::host::WpaChannel {
    explicit ScriptedChannel(Script& s) : script(s) {}
    void send(std::string_view command, std::chrono::milliseconds) override
    {
        check(script, std::string(command));
        pending = script.next < script.replies.size();
        if (pending)
            reply = script.replies[script.next++];
    }
    WpaReceipt receive(std::chrono::milliseconds) override
    {
        if (!pending)
            return {WpaReceipt::State::TimedOut, "", {}};
        pending = false;
        if (std::string_view(script.last_command).starts_with("GET_NETWORK"))
            script.last_read = reply.substr(0, reply.find('\n'));
        return {WpaReceipt::State::Reply, reply, {}};
    }
    Script& script;
    bool pending = false;
    std::string reply;
};

struct ScriptedConnector final : machine::host::WpaConnector {
    explicit ScriptedConnector(Script& s) : script(s) {}
    machine::host::WpaOpening open(const std::string&, const std::string&) override
    {
        return {std::make_unique<ScriptedChannel>(script), ""};
    }
    std::unique_ptr<machine::host::WpaChannel> another_channel(const std::string&, const std::string&) override
    {
        return std::make_unique<ScriptedChannel>(script);
    }
    bool still_there(const std::string&) override { return true; }
    Script& script;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Script script;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\0'), text.size());
        script.replies.emplace_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    machine::VirtualClock clock;
    machine::CapturingSink log;
    machine::host::WpaLink link(std::make_unique<ScriptedConnector>(script), {"/run/wpa_supplicant/wlan0", ""},
                                std::chrono::milliseconds(50), clock, log);
    machine::StationSettings settings;
    settings.ssid = "Harbour";
    settings.wep_enabled = true;
    settings.keys[0] = {0x11, 0x22, 0x33, 0x44, 0x55};
    machine::host::OwnNetworkConnect connect(link, settings, kTag);
    // Each advance reads at least one reply or ends; one that reads none while the connect
    // runs on waits for a daemon that answers no more.
    for (;;) {
        const std::size_t before = script.next;
        if (connect.advance(std::chrono::milliseconds(10)) != machine::host::OwnNetworkConnect::State::Running ||
            script.next == before)
            return 0;
    }
}
