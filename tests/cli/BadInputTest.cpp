// Both programs, run as a person runs them, with a bad value for each option: one line that
// names the problem, exit code 2, and nothing else (after a bad command line, the usage).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "tests/cli/RunProgram.h"
#include "tests/cli/TextLines.h"

namespace {

using cli_test::Outcome;
using cli_test::RunProgram;

// One bad command line for the table below, and the single line the program must print for it on
// standard error.
struct Row {
    std::vector<std::string> args;
    std::string message;  // the one line, after "PROGRAM: "
    bool usage_follows = false;
    // The loop compares this with the program's name and skips the row for the other program;
    // nullptr runs the row against both.
    const char* only = nullptr;  // the one program the row is for, else both
};

TEST(BadInput, EveryOptionWithABadValueGivesOneLineAndExitCodeTwo)
{
    namespace fs = std::filesystem;
    // The folder is cleared first so that files left by an earlier run cannot change what the
    // programs find.
    const fs::path folder = fs::path(testing::TempDir()) / "zephra-bad-input";
    fs::remove_all(folder);
    // RunProgram points XDG_RUNTIME_DIR at folder/run, so it is made and given owner-only
    // permissions before any run.
    fs::create_directories(folder / "run");
    fs::permissions(folder / "run", fs::perms::owner_all);
    // A JSON object cut off after its first key, so the file opens but does not parse.
    std::ofstream(folder / "not-json.json") << "{\"os\": ";
    // Valid JSON whose only network has channel 0, outside the 1 to 14 the message names.
    std::ofstream(folder / "channel0.json")
        << R"({"wireless": {"networks": [{"bssid": "02:00:00:00:00:01", "ssid": "a", "channel": 0, "signal_dbm": -50}]}})";
    // A plain file, given where --snapshot and --machine-dir expect a folder.
    std::ofstream(folder / "a-file") << "x";

    // Two rows expect this message, one run with --snapshot and one without.
    const std::string channel0 = "channel0.json: scenario field wireless.networks[0].channel: expected an integer from 1 to 14";
    const Row rows[] = {
        {{"--scenario"}, "--scenario needs a file name", true},
        {{"--snapshot="}, "--snapshot needs a folder", true},
        {{"--bogus"}, "unknown option: --bogus", true},
        {{"--fresh=yes"}, "unknown option: --fresh=yes", true},
        {{"--snapshot", "pictures", "--snapshot-scale", "0"}, "--snapshot-scale 0: not a whole number from 1 to 4", true},
        {{"--snapshot", "pictures", "--snapshot-scale", "1.5"}, "--snapshot-scale 1.5: not a whole number from 1 to 4", true},
        {{"--snapshot-scale", "2"}, "--snapshot-scale: only with --snapshot", true},
        {{"--scenario", "missing.json", "--snapshot", "pictures"}, "cannot open scenario file missing.json"},
        {{"--scenario", "not-json.json", "--snapshot", "pictures"}, "not-json.json: scenario is not valid JSON"},
        {{"--scenario", "channel0.json", "--snapshot", "pictures"}, channel0},
        {{"--scenario", "channel0.json"}, channel0, false, "zephra"},
        {{"--snapshot", "a-file"}, "cannot create a-file"},
        {{"--machine-dir", "a-file"}, "--machine-dir a-file: not a folder the machine's state can be kept in"},
        {{"--machine-dir", "/proc/zephra"}, "--machine-dir /proc/zephra: not a folder the machine's state can be kept in"},
    };
    // Every row runs against both programs unless its only field names one.
    for (const char* program : {"zephra", "zephra-devmgr"}) {
        for (const Row& row : rows) {
            if (row.only != nullptr && std::string(row.only) != program)
                continue;
            // Relative names such as missing.json resolve inside folder, because RunProgram runs
            // the program there; run.errors holds standard error only.
            const Outcome run = RunProgram(folder.string(), program, row.args);
            // Shows the program and the first one or two arguments, so a failing row can be told
            // apart.
            SCOPED_TRACE(std::string(program) + " " + row.args.front() + (row.args.size() > 1 ? " " + row.args[1] : ""));
            ASSERT_TRUE(WIFEXITED(run.status)) << run.errors;
            EXPECT_EQ(WEXITSTATUS(run.status), 2) << run.errors;
            const std::vector<std::string> lines = cli_test::Lines(run.errors);
            ASSERT_FALSE(lines.empty());
            // For example, zephra with --bogus must print "zephra: unknown option: --bogus".
            EXPECT_EQ(lines.front(), std::string(program) + ": " + row.message);
            // When usage follows, rfind with position 0 checks that the second line starts with
            // "Usage: " and the program's name; at(1) throws, failing the test, when there is no
            // second line.
            if (row.usage_follows)
                EXPECT_EQ(lines.at(1).rfind(std::string("Usage: ") + program, 0), 0u) << run.errors;
            else
                EXPECT_EQ(lines.size(), 1u) << run.errors;
        }
    }
    fs::remove_all(folder);
}

}  // namespace
