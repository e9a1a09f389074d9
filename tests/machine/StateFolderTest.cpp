// A machine's state folder holds WEP keys in clear, and its registry names the command a link
// runs: one that is not the user's alone is neither read nor written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "machine/StateDirectory.h"
#include "machine/registry/HiveStore.h"
#include "machine/registry/HiveText.h"
#include "machine/registry/MachineRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/UntrustedFolder.h"

namespace {

namespace fs = std::filesystem;
using machine::RegistryRoot;

constexpr const char* kLinkKey = "Software\\Norvel\\Links";

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// A hive someone else wrote: it names the command a link runs.
std::string PlantedHive()
{
    machine::RegistryHive hive;
    hive.create(RegistryRoot::LocalMachine, kLinkKey);
    return machine::format_hive(hive);
}

machine::RegistryHive Initial()
{
    machine::RegistryHive hive;
    hive.create(RegistryRoot::LocalMachine, "Software\\Initial");
    return hive;
}

class UntrustedStateFolder : public ::testing::TestWithParam<zephra_test::UntrustedRow> {};

TEST_P(UntrustedStateFolder, IsNeitherReadNorWrittenAndSaysWhyInOneLine)
{
    zephra_test::ScopedTempFolder temp("zephra-state");
    ASSERT_FALSE(temp.path().empty());
    const fs::path directory = temp.path() / "host-wlan0";
    const zephra_test::UntrustedFolder made = zephra_test::MakeUntrustedFolder(directory, GetParam().kind);
    if (made.problem.empty())
        GTEST_SKIP() << "cannot give a folder to another user here";
    const std::string planted = PlantedHive();
    std::ofstream(made.contents / "registry") << planted;

    testing::internal::CaptureStderr();
    {
        machine::MachineRegistry registry(Initial(), false, std::make_unique<machine::HiveStore>(directory.string()));
        EXPECT_EQ(registry.hive(), Initial());
        registry.create_key(RegistryRoot::LocalMachine, "Software\\Changed", true);
        registry.save();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "zephra machine: " + made.problem + "; the registry is not kept\n");
    EXPECT_EQ(ReadFile(made.contents / "registry"), planted);
    EXPECT_EQ(Names(made.contents), std::vector<std::string>{"registry"});
    EXPECT_EQ(machine::open_state_directory(directory.string()).problem(), made.problem);
}

INSTANTIATE_TEST_SUITE_P(Folders, UntrustedStateFolder, ::testing::ValuesIn(zephra_test::kUntrustedRows),
                         zephra_test::UntrustedRowName());

// A folder of the user's own that others could only read holds nothing of theirs: it is made
// private and used.
TEST(StateFolder, OneOthersCouldOnlyReadIsMadePrivateAndUsed)
{
    zephra_test::ScopedTempFolder temp("zephra-state");
    ASSERT_FALSE(temp.path().empty());
    const fs::path directory = temp.path() / "default";
    ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
    ASSERT_EQ(chmod(directory.c_str(), 0755), 0);
    const machine::PrivateFolder folder = machine::open_state_directory(directory.string());
    EXPECT_TRUE(folder.usable()) << folder.problem();
    struct stat info {};
    ASSERT_EQ(stat(directory.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A registry that is a symbolic link, to a file of the user's, is not read, and the file is
// left as it was when the registry is saved.
TEST(StateFolder, ARegistryThatIsASymbolicLinkIsNotReadNorWrittenThrough)
{
    zephra_test::ScopedTempFolder temp("zephra-state");
    ASSERT_FALSE(temp.path().empty());
    const fs::path directory = temp.path() / "default";
    ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
    const fs::path users_file = temp.path() / "notes.txt";
    const std::string planted = PlantedHive();
    std::ofstream(users_file) << planted;
    fs::create_symlink(users_file, directory / "registry");

    testing::internal::CaptureStderr();
    {
        machine::MachineRegistry registry(Initial(), false, std::make_unique<machine::HiveStore>(directory.string()));
        EXPECT_EQ(registry.hive(), Initial());
        registry.create_key(RegistryRoot::LocalMachine, "Software\\Changed", true);
        registry.save();
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile(users_file), planted);
    EXPECT_FALSE(fs::is_symlink(directory / "registry"));
}

}  // namespace
