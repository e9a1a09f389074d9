#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "apps/zephra/Options.h"

namespace {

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

    EXPECT_EQ(Parse({"--machine-dir=/tmp/n"}).machine_dir, "/tmp/n");
    EXPECT_EQ(Parse({"--machine-dir"}).error, "--machine-dir needs a folder");
    EXPECT_EQ(Parse({"--machine-dir="}).error, "--machine-dir needs a folder");
    EXPECT_EQ(Parse({"--scenario"}).error, "--scenario needs a file name");
    EXPECT_EQ(Parse({"--fresh=yes"}).error, "unknown option: --fresh=yes");
}

TEST(Options, ASnapshotKeepsNothing)
{
    zephra_app::Options o = Parse({"--snapshot", "/tmp/pictures", "--machine-dir", "/tmp/m"});
    EXPECT_EQ(zephra_app::MachineStorageFor(o).directory, "");
}

TEST(Options, TheHelpListsTheMachineOptions)
{
    const std::string usage = zephra_app::UsageText();
    for (const char* option : {"--scenario FILE", "--machine-dir DIR", "--fresh", "--snapshot DIR", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

namespace {

// A computer's interfaces, as /sys/class/net lists them, below a folder of the test's own.
class Interfaces {
public:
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
    machine::host::HostFiles files() const { return machine::host::HostFiles(m_root); }

private:
    std::filesystem::path m_root;
};

struct Choice {
    std::vector<const char*> args;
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
    ASSERT_EQ(o.error, "");
    machine::CapturingSink err;
    EXPECT_EQ(zephra_app::SettleMachineChoice(o, "zephra", err, interfaces.files()), c.error);
    if (std::string(c.error).empty()) {
        EXPECT_EQ(o.host, c.host);
        EXPECT_EQ(o.interface, c.interface);
    }
    EXPECT_EQ(err.text(), c.said);
}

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
        Choice{{"--host", "--scenario", "a.json"}, true, false, "", "",
               "--scenario names a simulated machine; it cannot go with --host, --interface or --wpa-ctrl-dir"}));

TEST(Options, TheHostMachineKeepsItsStateInADirectoryPerInterface)
{
    zephra_app::Options o = Parse({"--interface", "wlan1"});
    machine::CapturingSink err;
    zephra_app::SettleMachineChoice(o, "zephra", err);
    EXPECT_EQ(o.wpa_ctrl_dir, "/run/wpa_supplicant");
    const std::string directory = zephra_app::MachineStorageFor(o).directory;
    EXPECT_TRUE(directory.ends_with("/zephra/host-wlan1")) << directory;
}

}  // namespace
