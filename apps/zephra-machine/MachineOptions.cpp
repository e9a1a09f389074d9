/*
 * Reads the machine service's command line and turns its values into what the service needs. One
 * option table feeds both parsing and the manual. ParseMachineOptions parses in up to three
 * passes, so options may come before "ctl", between "ctl" and its command word, and after the
 * command; there words are sorted into the command's arguments or options by their leading dashes.
 * MachineDirectory and IdleStopMs derive the state folder and the idle timeout, IdleStopMs
 * reporting bad input as nullopt rather than as an error text.
 */
#include "apps/zephra-machine/MachineOptions.h"

#include <charconv>
#include <cmath>

#include "machine/StateDirectory.h"

namespace machine_app {

namespace {

const std::vector<cli::Option<MachineOptions>>& OptionTable()
{
    // Each entry pairs its texts with the MachineOptions member it sets; a switch has an empty
    // argument text, which TakesValue relies on.
    static const std::vector<cli::Option<MachineOptions>> table = {
        {{"--scenario", "", "FILE", "a file name",
          "the machine to serve, a JSON scenario (default: the built-in one)"},
         &MachineOptions::scenario_file},
        {{"--machine-dir", "", "DIR", "a folder", "the machine kept in DIR instead of its own directory"},
         &MachineOptions::machine_dir},
        {{"--fresh", "", "", "", "start from the scenario's initial state, replacing the kept one"},
         &MachineOptions::fresh},
        {{"--idle-stop", "", "SECONDS", "a number of seconds",
          "stop once no program has been connected for SECONDS (default: 60)"},
         &MachineOptions::idle_stop},
        {{"--ready-fd", "", "FD", "a file descriptor",
          "write one byte to FD once the service listens (for the program that starts it)"},
         &MachineOptions::ready_fd},
        {{"--json", "", "", "", "with ctl: print the answer as JSON, for scripts"}, &MachineOptions::json},
        {{"--help", "-h", "", "", "print the usage and the options, then exit"}, &MachineOptions::help},
    };
    return table;
}

// "--machine-dir" is followed by its value; "--machine-dir=m" and a switch are one word.
bool TakesValue(const std::string& word)
{
    // Only an exact long name matches, so "--machine-dir=m", a short name or an unknown word give
    // false and take no following word with them.
    for (const cli::Option<MachineOptions>& option : OptionTable())
        if (word == option.text.name)
            return !option.text.argument.empty();
    return false;
}

}  // namespace

MachineOptions ParseMachineOptions(int argc, const char* const* argv)
{
    MachineOptions options;
    std::vector<std::string> operands;
    options.error = cli::ParseCommandLine(OptionTable(), argc, argv, options, &operands);
    // Without operands the program runs as the service; a parse error is returned as it stands.
    if (!options.error.empty() || operands.empty())
        return options;
    if (operands.front() != "ctl") {
        options.error = "unknown command: " + operands.front() + " (the only command is ctl)";
        return options;
    }
    // Options may follow "ctl" too, up to the ctl command itself.
    std::vector<const char*> rest;
    // "ctl" comes first, in the place of argv[0] that the program name held in the first pass;
    // rest points into operands, which outlives every use of it.
    for (const std::string& word : operands)
        rest.push_back(word.c_str());
    std::vector<std::string> command;
    // This pass takes the options between "ctl" and the command word; the words left over begin
    // with the command word itself, such as "status".
    options.error = cli::ParseCommandLine(OptionTable(), static_cast<int>(rest.size()), rest.data(), options, &command);
    if (!options.error.empty())
        return options;
    // And after it, as people type them ("ctl status --json"): a word of two dashes is an
    // option there, while an argument such as a signal level ("-70") has one at most.
    std::vector<const char*> trailing = {"ctl"};
    options.command = {"ctl"};
    // command[0] is always kept as the command word; for "ctl signal B -70 --json", "signal", "B"
    // and "-70" join options.command, while "--json" goes to trailing.
    for (std::size_t i = 0; i < command.size(); ++i) {
        if (i == 0 || !command[i].starts_with("--")) {
            options.command.push_back(command[i]);
            continue;
        }
        trailing.push_back(command[i].c_str());
        // A value option such as "--scenario FILE" takes its next word along, so the file name is
        // not read as a command argument; as the last word it is passed alone.
        if (TakesValue(command[i]) && i + 1 < command.size())
            trailing.push_back(command[++i].c_str());
    }
    // The third pass parses the trailing options into the same MachineOptions, and its result is
    // the error returned, empty when they are all accepted.
    options.error = cli::ParseCommandLine(OptionTable(), static_cast<int>(trailing.size()), trailing.data(), options);
    return options;
}

std::string MachineUsageText() { return cli::UsageText(MachineManual()); }

const cli::Manual& MachineManual()
{
    // Built once; its options list comes from the table the parser uses, and its commands are the
    // texts of the ctl words sorted above.
    static const cli::Manual manual{
        .program = "zephra-machine",
        .purpose = "the simulated machine that zephra and zephra-devmgr share, and its control command",
        .description = {
            "Runs one simulated machine (its wireless adapter and radio world, its registry, the driver service, "
            "its clock) as a service for the user's programs, or with ctl looks at and changes the machine that "
            "runs.",
            "zephra(1) and zephra-devmgr(1) use the service of their machine when one runs and start it when none "
            "does, so that both see one adapter and one registry; their --in-process option keeps a machine of "
            "their own instead. The service listens on a socket in $XDG_RUNTIME_DIR/zephra/ that only its user can "
            "reach, keeps the machine's state in the machine's directory (as zephra(1) describes), and stops, "
            "saving that state, once no program has been connected for a while, or at once on SIGTERM or SIGINT. "
            "It does not start (exit status 1), saying why in one line, when either folder belongs to another "
            "user, others may write to it, or it is a symbolic link.",
            "The ctl command reaches the service of the machine its options name (by default the built-in "
            "machine). It prints its answer for a person, or as JSON with --json, and exits with status 1 when "
            "no service runs or the machine refuses the change, 2 for a bad command line.",
        },
        .options = cli::Texts(OptionTable()),
        .operands = "[ctl COMMAND [ARGUMENT...]]",
        .commands = {
            {"ctl status", "The adapter (present, bound), the network it is joined to with its signal, the driver "
                           "service's state, the traffic counters and the faults that are on."},
            {"ctl networks", "The radio world: every network with its BSSID, name, channel, signal, mode, "
                             "privacy and whether it is on."},
            {"ctl unplug, ctl plug", "Pull the card out, put it back."},
            {"ctl service stop|start", "Stop or start the protocol driver's service."},
            {"ctl signal BSSID DBM", "The network BSSID is now heard at DBM (-120 to -10)."},
            {"ctl switch-off BSSID, ctl switch-on BSSID", "Switch the network BSSID off or on."},
            {"ctl add-network JSON", "Add a network, given as in a scenario's wireless networks list: "
                                     "{\"bssid\": \"02:00:00:00:00:09\", \"ssid\": \"Pier\", \"channel\": 6, "
                                     "\"signal_dbm\": -60}."},
            {"ctl fault NAME on|off", "Switch the fault NAME on or off; ctl faults lists every name. code:HEX "
                                      "fails a device-control code, oid:HEX an object identifier."},
            {"ctl faults", "The faults the machine knows, with what each does."},
            {"ctl traffic TX RX", "The adapter now sends TX and receives RX bytes per second while joined."},
        },
        .environment = {
            {"XDG_STATE_HOME", "Where a machine's lasting state is kept; ~/.local/state when unset."},
            {"XDG_RUNTIME_DIR", "Where the service's socket is; /tmp/zephra-UID when unset, used only when it "
                                "is a directory of the user's own that no one else may enter."},
        },
        .files = {
            {"$XDG_RUNTIME_DIR/zephra/machine-CODE.sock",
             "The socket of the service of one machine, CODE naming the machine's directory; mode 0600."},
            {"$XDG_RUNTIME_DIR/zephra/machine-CODE.lock",
             "Held by the running service of that machine; it holds the service's process id."},
            {"$XDG_RUNTIME_DIR/zephra/machine-CODE.log",
             "What a service that a program started says: requests it refused, failures. A service started by "
             "hand writes to its standard error instead."},
        },
        .see_also = {"zephra(1)", "zephra-devmgr(1)"},
    };
    return manual;
}

std::string MachineDirectory(const MachineOptions& options)
{
    // An explicit --machine-dir wins; otherwise machine_state_directory chooses from the scenario
    // file, and RunService treats an empty result as having nowhere to keep the machine.
    return options.machine_dir.empty() ? machine::machine_state_directory(options.scenario_file) : options.machine_dir;
}

std::optional<std::uint64_t> IdleStopMs(const MachineOptions& options)
{
    // Unset gives the default, kDefaultIdleStopMs; only an invalid value gives nullopt.
    if (options.idle_stop.empty())
        return kDefaultIdleStopMs;
    double seconds = 0;
    const char* end = options.idle_stop.data() + options.idle_stop.size();
    // from_chars reads a plain decimal without leading spaces or "+" and ignores the locale; rest
    // must reach the end, so "60s" is refused.
    const auto [rest, error] = std::from_chars(options.idle_stop.data(), end, seconds);
    constexpr double kMaxSeconds = 86'400.0 * 365;
    // !(seconds >= 0) also refuses NaN, which compares false with everything; the one-year cap
    // refuses infinity and keeps seconds * 1000 far inside llround's range.
    if (error != std::errc() || rest != end || !(seconds >= 0) || seconds > kMaxSeconds)
        return std::nullopt;
    // Rounded to the nearest millisecond: "1.5" gives 1500, "0.0004" gives 0, and "0" is accepted
    // as 0.
    return static_cast<std::uint64_t>(std::llround(seconds * 1000));
}

}  // namespace machine_app
