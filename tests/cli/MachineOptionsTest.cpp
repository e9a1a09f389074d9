// The command line of zephra-machine: the service's options, and ctl with its command, whose
// arguments may look like options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/zephra-machine/MachineOptions.h"

namespace {

// One command line for zephra-machine and what ParseMachineOptions must make of it.
struct Case {
    std::vector<const char*> args;
    // The ctl command with its arguments in order, with the options taken out wherever they stood.
    std::vector<std::string> command;
    bool json;
    std::string machine_dir;
    // Empty when parsing must succeed; otherwise only this message is compared.
    std::string error;
};

TEST(MachineOptions, ReadsTheServiceOptionsAndTheCtlCommand)
{
    const Case cases[] = {
        {{}, {}, false, "", ""},
        {{"--machine-dir", "m", "--idle-stop", "5"}, {}, false, "m", ""},
        {{"ctl", "status"}, {"ctl", "status"}, false, "", ""},
        {{"--json", "ctl", "status"}, {"ctl", "status"}, true, "", ""},
        {{"ctl", "--json", "--machine-dir=m", "status"}, {"ctl", "status"}, true, "m", ""},
        // A signal level is an argument, not an option.
        {{"ctl", "signal", "02:48:42:00:01:02", "-70"}, {"ctl", "signal", "02:48:42:00:01:02", "-70"}, false, "", ""},
        {{"ctl"}, {"ctl"}, false, "", ""},
        {{"serve"}, {}, false, "", "unknown command: serve (the only command is ctl)"},
        {{"ctl", "--loud", "status"}, {}, false, "", "unknown option: --loud"},
        // Options after the ctl command, as people type them.
        {{"ctl", "status", "--json"}, {"ctl", "status"}, true, "", ""},
        {{"ctl", "signal", "02:48:42:00:01:02", "-70", "--machine-dir", "m"},
         {"ctl", "signal", "02:48:42:00:01:02", "-70"}, false, "m", ""},
        {{"ctl", "networks", "--json", "--machine-dir=m"}, {"ctl", "networks"}, true, "m", ""},
        {{"ctl", "status", "--loud"}, {}, false, "", "unknown option: --loud"},
        {{"ctl", "status", "--machine-dir"}, {}, false, "", "--machine-dir needs a folder"},
        {{"--idle-stop"}, {}, false, "", "--idle-stop needs a number of seconds"},
    };
    for (const Case& c : cases) {
        // The parser reads a full argv, so the program's name is put in front as argv[0].
        std::vector<const char*> argv = c.args;
        argv.insert(argv.begin(), "zephra-machine");
        // Names the case by its first argument, or "(none)" for the empty command line, so a
        // failure shows which case it was.
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : std::string(c.args.front()));
        const machine_app::MachineOptions options =
            machine_app::ParseMachineOptions(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(options.error, c.error);
        // A failed parse is judged by its message alone; its other fields are not checked.
        if (!c.error.empty())
            continue;
        EXPECT_EQ(options.command, c.command);
        EXPECT_EQ(options.json, c.json);
        EXPECT_EQ(options.machine_dir, c.machine_dir);
    }
}

TEST(MachineOptions, IdleStopIsANumberOfSeconds)
{
    // Seconds become milliseconds, so "0.25" gives 250 and "60" gives 60000; an empty text gives
    // the default, and a negative number, a word, a suffix or nan gives no value.
    const std::pair<const char*, std::optional<std::uint64_t>> rows[] = {
        {"", machine_app::kDefaultIdleStopMs}, {"60", 60'000}, {"0.25", 250}, {"0", 0},
        {"-1", std::nullopt}, {"soon", std::nullopt}, {"5s", std::nullopt}, {"nan", std::nullopt},
    };
    for (const auto& [text, expected] : rows) {
        machine_app::MachineOptions options;
        // Only idle_stop is set, so IdleStopMs is tested without going through the command-line
        // parser.
        options.idle_stop = text;
        EXPECT_EQ(machine_app::IdleStopMs(options), expected) << text;
    }
}

}  // namespace
