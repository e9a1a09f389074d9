/*
 * Tests of CRegistry::FindDriverKey, which looks through the numbered sub-keys of a network class
 * key for the one whose DriverDesc equals a given text. Each test fills a machine fixture's
 * registry through Add, then checks the returned path and the key the object last opened. Version
 * 4 searches the NT class and version 1 the Net class under Services. When nothing matches, the
 * class path itself comes back. Sub-keys are tried by four-digit index up to their count, so a gap
 * in the numbering hides the later keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registry/Registry.h"
#include "support/MachineFixture.h"

namespace {

constexpr const char* kKx710 = "Norvel WLAN 802.11B KX710";
constexpr const char* kNtClass = "System\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\";
// The version argument that selects the NT class path; 1 selects the Services Net class, as the
// Windows 98 test shows.
constexpr int kXp = 4;

// A machine whose network class holds the given sub-keys, each with its DriverDesc ("" none).
class FindDriverKeyTest : public testing::Test {
protected:
    // The fixture's machine starts with no class devices, so the only sub-keys are the ones a test
    // adds.
    FindDriverKeyTest() : f(NoDevices()) {}

    static machine::Scenario NoDevices()
    {
        machine::Scenario s = machine::default_scenario();
        s.class_devices.clear();
        return s;
    }

    void Add(const std::string& name, const char* description)
    {
        CRegistry r;
        ASSERT_TRUE(r.CreateKey(HKEY_LOCAL_MACHINE, CString(kNtClass) + name.c_str()));
        if (*description) {
            ASSERT_TRUE(r.WriteString("DriverDesc", description));
        }
    }

    zephra_test::MachineFixture f;
};

std::string Index(int i)
{
    char name[8];
    // Four digits with leading zeros: 10 gives "0010" and 100 gives "0100", the same form as the
    // names the search builds.
    std::snprintf(name, sizeof name, "%04d", i);
    return name;
}

}  // namespace

TEST_F(FindDriverKeyTest, StopsAtTheFirstMatchAndClosesIt)
{
    Add("0000", "Fast Ethernet Controller");
    Add("0001", kKx710);
    Add("0002", kKx710);
    CRegistry r;
    EXPECT_EQ(r.FindDriverKey(kKx710, kXp), CString(kNtClass) + "0001");
    EXPECT_EQ(r.m_keyPath, CString(kNtClass) + "0001");  // the last key it opened
    EXPECT_EQ(r.m_hKey, nullptr);
}

TEST_F(FindDriverKeyTest, FourDigitNamesReachTheEleventhAndTheHundredAndFirstKey)
{
    // This adds 101 keys, 0000 to 0100, so the match at 0100 lies past the first hundred indices.
    for (int i = 0; i <= 100; ++i)
        Add(Index(i), "Other adapter");
    for (const char* name : {"0010", "0100"}) {
        Add(name, kKx710);
        CRegistry r;
        EXPECT_EQ(r.FindDriverKey(kKx710, kXp), CString(kNtClass) + name);
        // The text is put back so the next round's key is the only match.
        Add(name, "Other adapter");
    }
}

TEST_F(FindDriverKeyTest, AGapHidesTheKeysPastTheCount)
{
    Add("0000", "Fast Ethernet Controller");
    Add("0001", "");  // no DriverDesc: the text of 0000 carries over and does not match
    Add("0003", kKx710);
    CRegistry r;
    // Three sub-keys are counted, so the search tries 0000 to 0002. 0002 is absent and 0003 is
    // never reached, so the class path comes back.
    EXPECT_EQ(r.FindDriverKey(kKx710, kXp), kNtClass);
    EXPECT_EQ(r.m_keyPath, CString(kNtClass) + "0002");
}

TEST_F(FindDriverKeyTest, WithoutSubKeysOrWithoutTheClassTheClassPathComesBack)
{
    CRegistry r;
    EXPECT_EQ(r.FindDriverKey(kKx710, kXp), kNtClass);
    EXPECT_EQ(r.FindDriverKey(kKx710, 1), "System\\CurrentControlSet\\Services\\Class\\Net\\");
}

TEST(FindDriverKey, OnWindows98TheSearchRunsUnderTheNetClass)
{
    zephra_test::MachineFixture f(machine::default_scenario("98"));
    CRegistry r;
    EXPECT_EQ(r.FindDriverKey(kKx710, 1), "System\\CurrentControlSet\\Services\\Class\\Net\\0001");
    EXPECT_EQ(r.FindDriverKey(kKx710, kXp), kNtClass);
}

TEST(FindDriverKey, TheBuiltInMachineHasTheAdaptersKey)
{
    zephra_test::MachineFixture f;
    CRegistry r;
    EXPECT_EQ(r.FindDriverKey(kKx710, kXp), CString(kNtClass) + "0001");
}
