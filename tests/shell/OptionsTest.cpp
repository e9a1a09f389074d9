/*
 * Checks the command-line path of the program: Parse puts a program name in front of the arguments
 * and hands them to ParseOptions, whose Options then go to SettleMachineChoice, which decides
 * between the simulated machine and a host wireless interface, and on to MachineStorageFor and
 * MachineDirProblem, which derive and vet the folder the machine's state is kept in. Interfaces
 * builds a fake /sys/class/net tree so the interface lookup reads the test's own files. The
 * untrusted-folder cases point XDG_STATE_HOME at a temporary folder and put it back before any
 * check or skip.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "apps/zephra/Options.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/UntrustedFolder.h"

namespace {

// The vector is taken by value, so inserting the program name as argv[0] leaves the caller's list
// alone; data() then serves as argv.
zephra_app::Options Parse(std::vector<const char*> args)
{
    args.insert(args.begin(), "zephra");
    return zephra_app::ParseOptions(static_cast<int>(args.size()), args.data());
}

}  // namespace

TEST(Options, TheMachineDirectoryAndAFreshStart)
{
    zephra_app::Options o = Parse({"--scenario", "a.json", "--machine-dir", "/tmp/m", "--fresh"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.scenario_file, "a.json");
    EXPECT_EQ(o.machine_dir, "/tmp/m");
    EXPECT_TRUE(o.fresh);
    machine::MachineStorage storage = zephra_app::MachineStorageFor(o);
    EXPECT_EQ(storage.directory, "/tmp/m");
    EXPECT_TRUE(storage.fresh);

    // Both "--option value" and "--option=value" are accepted; an empty value after the sign
    // counts as none, and --fresh takes no value, so "--fresh=yes" is rejected whole as unknown.
    EXPECT_EQ(Parse({"--machine-dir=/tmp/n"}).machine_dir, "/tmp/n");
    EXPECT_EQ(Parse({"--machine-dir"}).error, "--machine-dir needs a folder");
    EXPECT_EQ(Parse({"--machine-dir="}).error, "--machine-dir needs a folder");
    EXPECT_EQ(Parse({"--scenario"}).error, "--scenario needs a file name");
    EXPECT_EQ(Parse({"--fresh=yes"}).error, "unknown option: --fresh=yes");
}

TEST(Options, ASnapshotKeepsNothing)
{
    // A snapshot run gets an empty storage directory even with --machine-dir given, so no machine
    // state is kept.
    zephra_app::Options o = Parse({"--snapshot", "/tmp/pictures", "--machine-dir", "/tmp/m"});
    EXPECT_EQ(zephra_app::MachineStorageFor(o).directory, "");
}

TEST(Options, TheHelpListsTheMachineOptions)
{
    const std::string usage = zephra_app::UsageText();
    // Each option must appear together with its placeholder word; the streamed option names the
    // one missing when the check fails.
    for (const char* option : {"--scenario FILE", "--machine-dir DIR", "--fresh", "--snapshot DIR", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

namespace {

// A computer's interfaces, as /sys/class/net lists them, below a folder of the test's own.
class Interfaces {
public:
    // mkdtemp replaces XXXXXX with a unique name and creates the folder, writing into the string's
    // own buffer. Each listed name gets a folder under sys/class/net with an ifindex file, plus a
    // wireless subfolder when its flag is true, which is what makes it count as wireless in the
    // rows below.
    explicit Interfaces(std::vector<std::pair<const char*, bool>> list)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zephra-sys-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
        for (const auto& [name, wireless] : list) {
            const auto folder = m_root / "sys/class/net" / name;
            std::filesystem::create_directories(wireless ? folder / "wireless" : folder);
            std::ofstream(folder / "ifindex") << "2\n";
        }
    }
    ~Interfaces() { std::filesystem::remove_all(m_root); }
    // Host files rooted at the fake tree, so SettleMachineChoice reads these folders instead of
    // the computer's own.
    machine::host::HostFiles files() const { return machine::host::HostFiles(m_root); }

private:
    std::filesystem::path m_root;
};

struct Choice {
    std::vector<const char*> args;
    // has_wireless adds wlp2s0, a wireless interface, beside eth0; host, interface, said and error
    // are what SettleMachineChoice should leave in Options, print and return.
    bool has_wireless;
    bool host;
    const char* interface;
    const char* said;   // on standard error
    const char* error;  // what is wrong, or ""
};

class MachineChoice : public testing::TestWithParam<Choice> {};

TEST_P(MachineChoice, TheOptionsNameOneMachine)
{
    const Choice& c = GetParam();
    const Interfaces interfaces(c.has_wireless ? std::vector<std::pair<const char*, bool>>{{"eth0", false}, {"wlp2s0", true}}
                                               : std::vector<std::pair<const char*, bool>>{{"eth0", false}});
    zephra_app::Options o = Parse(c.args);
    // Parsing must succeed, so any error compared below comes from SettleMachineChoice alone.
    ASSERT_EQ(o.error, "");
    machine::CapturingSink err;
    EXPECT_EQ(zephra_app::SettleMachineChoice(o, "zephra", err, interfaces.files()), c.error);
    // host and interface are only compared when the row expects no error.
    if (std::string(c.error).empty()) {
        EXPECT_EQ(o.host, c.host);
        EXPECT_EQ(o.interface, c.interface);
    }
    EXPECT_EQ(err.text(), c.said);
}

// The rows show the rules: no option keeps the simulated machine silently; --host, --wpa-ctrl-dir
// and --wifi-manager iwd each pick the interface with a wireless folder, wlp2s0, never eth0;
// --interface takes its name as given even with no wireless interface present; --auto says on
// standard error which machine it chose and falls back to the simulated one; an unknown manager,
// or --scenario with --host, is an error.
INSTANTIATE_TEST_SUITE_P(
    Rows, MachineChoice,
    testing::Values(
        Choice{{}, true, false, "", "", ""},
        Choice{{"--host"}, true, true, "wlp2s0", "", ""},
        Choice{{"--host"}, false, false, "", "",
               "this computer has no wireless interface (none in /sys/class/net has a wireless directory)"},
        Choice{{"--interface", "wlan1"}, false, true, "wlan1", "", ""},
        Choice{{"--wpa-ctrl-dir", "/tmp/ctrl"}, true, true, "wlp2s0", "", ""},
        Choice{{"--auto"}, true, true, "wlp2s0", "zephra: running on this computer's wireless interface wlp2s0\n", ""},
        Choice{{"--auto"}, false, false, "",
               "zephra: this computer has no wireless interface; running on the simulated machine\n", ""},
        Choice{{"--wifi-manager", "iwd"}, true, true, "wlp2s0", "", ""},
        Choice{{"--wifi-manager", "connman"}, true, true, "", "",
               "--wifi-manager connman: not networkmanager, iwd or wpa_supplicant"},
        Choice{{"--host", "--scenario", "a.json"}, true, false, "", "",
               "--scenario names a simulated machine; it cannot go with --host, --interface, --wpa-ctrl-dir or "
               "--wifi-manager"}));

TEST(Options, TheHostMachineKeepsItsStateInADirectoryPerInterface)
{
    zephra_app::Options o = Parse({"--interface", "wlan1"});
    machine::CapturingSink err;
    // Called without HostFiles; the interface comes from --interface.
    zephra_app::SettleMachineChoice(o, "zephra", err);
    // With no --wpa-ctrl-dir the control folder is /run/wpa_supplicant, and the storage folder is
    // named host- followed by the interface, here host-wlan1, under the program's folder of
    // machines.
    EXPECT_EQ(o.wpa_ctrl_dir, "/run/wpa_supplicant");
    const std::string directory = zephra_app::MachineStorageFor(o).directory;
    EXPECT_TRUE(directory.ends_with("/zephra/host-wlan1")) << directory;
}

// The program stops, saying why in one line, rather than keep the user's keys in a state folder
// another user can read or change, or take settings from it: the machine's own folder, the
// program's folder of machines above it, or the folder --machine-dir names.
enum class StatePlace { MachineFolder, FolderOfMachines, MachineDirOption };

// Each place is crossed with every row of kUntrustedRows, so each kind of untrusted folder is
// tried at all three places.
class UntrustedStatePlace
    : public ::testing::TestWithParam<std::tuple<StatePlace, zephra_test::UntrustedRow>> {};

TEST_P(UntrustedStatePlace, StopsTheProgram)
{
    const auto [place, row] = GetParam();
    zephra_test::ScopedTempFolder temp("zephra-options");
    ASSERT_FALSE(temp.path().empty());
    // The old value is copied into a string before setenv, which may overwrite the storage getenv
    // returned; with the variable at the temp folder the test expects the folder of machines at
    // zephra inside it and wlan0's machine folder at zephra/host-wlan0.
    const char* old_state = std::getenv("XDG_STATE_HOME");
    const std::string kept_state = old_state != nullptr ? old_state : "";
    setenv("XDG_STATE_HOME", temp.path().c_str(), 1);

    const std::filesystem::path machines = temp.path() / "zephra";
    const std::filesystem::path untrusted = place == StatePlace::FolderOfMachines ? machines
                                            : place == StatePlace::MachineFolder  ? machines / "host-wlan0"
                                                                                  : temp.path() / "chosen";
    // Only for the machine's own folder must the parent exist first, so MakeUntrustedFolder can
    // make host-wlan0 inside it.
    if (place == StatePlace::MachineFolder)
        std::filesystem::create_directory(machines);
    const zephra_test::UntrustedFolder made = zephra_test::MakeUntrustedFolder(untrusted, row.kind);
    zephra_app::Options o = place == StatePlace::MachineDirOption
                                ? Parse({"--interface", "wlan0", "--machine-dir", untrusted.c_str()})
                                : Parse({"--interface", "wlan0"});
    machine::CapturingSink err;
    zephra_app::SettleMachineChoice(o, "zephra", err);
    // Read before XDG_STATE_HOME is put back, since the folders checked are found through it.
    const std::string problem = zephra_app::MachineDirProblem(o);

    // Put back before GTEST_SKIP can return from the test, so a skipped case does not leave the
    // variable changed for later tests.
    if (old_state != nullptr)
        setenv("XDG_STATE_HOME", kept_state.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
    // An empty problem means the helper could not hand the folder to another user here, so there
    // is nothing to check.
    if (made.problem.empty())
        GTEST_SKIP() << "cannot give a folder to another user here";
    EXPECT_EQ(problem, made.problem);
}

// kPlaces must list names in the enum's order, since the enum value indexes it; the place and the
// row's name are joined into one test name.
std::string StatePlaceName(const testing::TestParamInfo<UntrustedStatePlace::ParamType>& row)
{
    static const char* const kPlaces[] = {"MachineFolder", "FolderOfMachines", "MachineDirOption"};
    return std::string(kPlaces[static_cast<int>(std::get<0>(row.param))]) + std::get<1>(row.param).name;
}

INSTANTIATE_TEST_SUITE_P(Folders, UntrustedStatePlace,
                         ::testing::Combine(::testing::Values(StatePlace::MachineFolder, StatePlace::FolderOfMachines,
                                                              StatePlace::MachineDirOption),
                                            ::testing::ValuesIn(zephra_test::kUntrustedRows)),
                         StatePlaceName);

}  // namespace
