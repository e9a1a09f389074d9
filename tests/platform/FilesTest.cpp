/*
 * Checks the harness's Windows directory, file search and system drive against the scenario each
 * MachineFixture is built from. WindowsDirectory wraps GetWindowsDirectoryA and gives an empty
 * string when the result does not fit. The search tests place the driver file through the
 * scenario's driver_file_time and read its write time back. The drive tests follow the drive's
 * root on the host file system past the end of its machine.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "machine/Clock.h"
#include "platform/Files.h"
#include "platform/Kernel.h"
#include "support/MachineFixture.h"

namespace {

// GetWindowsDirectoryA returns the copied length when the path fits, or the size it needs when it
// does not, so a length of MAX_PATH or more means nothing usable was written.
std::string WindowsDirectory()
{
    char buffer[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryA(buffer, MAX_PATH);
    return std::string(buffer, length < MAX_PATH ? length : 0);
}

TEST(WindowsDirectory, IsNamedAfterTheSystemAndAskedForMoreRoomWhenTheBufferIsShort)
{
    // Each system gets its own machine: 2000 expects C:\WINNT and the other three C:\WINDOWS.
    for (auto [os, expected] : {std::pair{"xp", "C:\\WINDOWS"}, {"98", "C:\\WINDOWS"}, {"me", "C:\\WINDOWS"}, {"2000", "C:\\WINNT"}}) {
        zephra_test::MachineFixture m(machine::default_scenario(os));
        EXPECT_EQ(WindowsDirectory(), expected) << os;
    }
    zephra_test::MachineFixture m;
    // No terminator is set, so any write at all would show in small[0].
    char small[5] = {'x', 'x', 'x', 'x', 'x'};
    // 11 is the ten characters of C:\WINDOWS plus the terminator: the size the caller must supply,
    // not a copied length.
    EXPECT_EQ(GetWindowsDirectoryA(small, sizeof small), 11U);
    EXPECT_EQ(small[0], 'x') << "nothing is written into a buffer that is too short";
}

TEST(FindFile, FindsTheDriverFileWithTheScenariosTimeReadAsLocalTime)
{
    machine::Scenario s = machine::default_scenario();
    // The time is a local wall-clock time, so the test converts ftLastWriteTime back to local time
    // before comparing its parts.
    s.driver_file_time = "2004-02-09 23:45:10";
    zephra_test::MachineFixture m(s);
    // An exact name, the same name in other case and a wildcard must all find the one file, so
    // matching ignores case and honours * and ?.
    for (const char* pattern : {"\\system32\\drivers\\qtnd23.sys", "\\SYSTEM32\\Drivers\\QTND23.SYS", "\\system32\\drivers\\*.s?s"}) {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((WindowsDirectory() + pattern).c_str(), &found);
        ASSERT_NE(search, INVALID_HANDLE_VALUE) << pattern;
        EXPECT_STREQ(found.cFileName, "qtnd23.sys");
        FILETIME local;
        SYSTEMTIME parts;
        ASSERT_TRUE(FileTimeToLocalFileTime(&found.ftLastWriteTime, &local));
        ASSERT_TRUE(FileTimeToSystemTime(&local, &parts));
        EXPECT_EQ(std::tuple(parts.wYear, parts.wMonth, parts.wDay, parts.wHour, parts.wMinute, parts.wSecond),
                  std::tuple(2004, 2, 9, 23, 45, 10));
        // The drivers folder has one match only, so the search ends at once with
        // ERROR_NO_MORE_FILES.
        EXPECT_FALSE(FindNextFileA(search, &found));
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(search));
    }
}

TEST(FindFile, MissingFilesAndPathsOffTheDriveAreNotFound)
{
    machine::Scenario s = machine::default_scenario();
    // An empty time leaves out the driver file, so its folder exists but the file does not, which
    // gives ERROR_FILE_NOT_FOUND.
    s.driver_file_time = "";
    zephra_test::MachineFixture m(s);
    WIN32_FIND_DATAA found;
    EXPECT_EQ(FindFirstFileA((WindowsDirectory() + "\\system32\\drivers\\qtnd23.sys").c_str(), &found), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Climbing out with .., another drive letter, a host path and a missing folder must each fail
    // as a path, never reaching host files.
    for (const char* path : {"C:\\WINDOWS\\..\\..\\..\\etc\\passwd", "D:\\WINDOWS\\win.ini", "/etc/passwd", "C:\\NOWHERE\\x"}) {
        EXPECT_EQ(FindFirstFileA(path, &found), INVALID_HANDLE_VALUE) << path;
        EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND) << path;
    }
}

TEST(SystemDrive, ATemporaryDriveGoesWithItsMachine)
{
    // The root is kept outside the machine's scope so it can be checked after the machine is gone.
    std::filesystem::path root;
    {
        zephra_test::MachineFixture m;
        root = m.machine.drive().root();
        EXPECT_TRUE(std::filesystem::is_regular_file(root / "WINDOWS" / machine::kDriverFileRelative));
    }
    EXPECT_FALSE(std::filesystem::exists(root));
}

TEST(SystemDrive, AKeptMachinesDriveLivesInItsPrivateStateDirectory)
{
    // mkdtemp fills in the XXXXXX in place, which base.data() permits as a writable buffer.
    std::string base = testing::TempDir() + "zephra-drive-XXXXXX";
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    const std::string state = base + "/machine";
    machine::VirtualClock clock;
    std::filesystem::path root;
    {
        machine::Machine kept(machine::default_scenario(), clock, {state, false});
        root = kept.drive().root();
        // A machine given a state directory puts its drive root directly inside it.
        EXPECT_EQ(root.parent_path(), std::filesystem::path(state));
        struct stat info {};
        ASSERT_EQ(stat(state.c_str(), &info), 0);
        // The state directory is made readable only by its owner.
        EXPECT_EQ(info.st_mode & 0777, 0700U);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(root / "WINDOWS" / machine::kDriverFileRelative))
        << "the drive is part of the machine's lasting state";
    // The kept drive outlives its machine, so the test removes its own directory.
    std::filesystem::remove_all(base);
}

}  // namespace
