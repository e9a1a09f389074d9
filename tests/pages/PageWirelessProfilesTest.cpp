/*
 * Checks what the wireless page writes to the registry when it connects, and what it reloads from
 * there. StoredSettings runs every registry read and write through ui.run, so the program's thread
 * does them. It reads profile values under the product's Profiles key by SSID. It also reads the
 * driver's parameter key, whose path comes from the page's m_pPrtUtil. Keyed connects should leave
 * a profile (ESSID, WepReq, Key1 to Key4, DefKeyID, WepAuto) and the driver's ESSID, WepReq,
 * DefaultKeyId and DefaultKeys. A plain connect writes only the driver values, and a limited user
 * writes nothing.
 */
#include <gtest/gtest.h>

#include <optional>

#include "WirelessPageFixture.h"
#include "registry/DriverParams.h"
#include "registry/Registry.h"

namespace {

using namespace wireless_test;

constexpr char kProfiles[] = "Software\\Norvel\\KX710\\Profiles\\";

// The registry as the program's thread sees it.
class StoredSettings {
public:
    explicit StoredSettings(WirelessPage& page) : m_page(page) {}

    // Returns nullopt when the key cannot be opened or the value is missing, so an absent value
    // stays distinct from an empty string.
    std::optional<std::string> String(const std::string& path, const char* name)
    {
        std::optional<std::string> value;
        m_page.ui.run([&] {
            CRegistry key;
            CString text;
            if (key.OpenKey(HKEY_LOCAL_MACHINE, path.c_str(), KEY_READ) && key.ReadString(name, text))
                value = text.str();
        });
        return value;
    }
    std::optional<DWORD> Dword(const std::string& path, const char* name)
    {
        std::optional<DWORD> value;
        m_page.ui.run([&] {
            CRegistry key;
            DWORD number = 0;
            if (key.OpenKey(HKEY_LOCAL_MACHINE, path.c_str(), KEY_READ) && key.ReadDword(name, number))
                value = number;
        });
        return value;
    }
    bool Exists(const std::string& path)
    {
        bool exists = false;
        m_page.ui.run([&] {
            CRegistry key;
            exists = key.OpenKey(HKEY_LOCAL_MACHINE, path.c_str(), KEY_READ) != FALSE;
        });
        return exists;
    }
    // Computed on the program's thread from the page's own m_pPrtUtil, so it names the key of the
    // adapter the page is using.
    std::string DriverKey()
    {
        std::string path;
        m_page.ui.run([&] { path = DriverKeyPath(*m_page.Page().m_pPrtUtil).str(); });
        return path;
    }
    std::optional<std::string> Driver(const char* name) { return String(DriverKey(), name); }
    // A profile as an earlier save would have left it.
    void StoreProfile(const std::string& ssid, const std::vector<std::pair<const char*, std::string>>& strings,
                      const std::vector<std::pair<const char*, DWORD>>& numbers)
    {
        // A failed CreateKey returns only from the lambda, so the writes are skipped and the test
        // goes on.
        m_page.ui.run([&] {
            CRegistry key;
            ASSERT_TRUE(key.CreateKey(HKEY_LOCAL_MACHINE, (kProfiles + ssid).c_str()));
            // ESSID is always written and matches the subkey's name; the given strings and numbers
            // follow.
            key.WriteString("ESSID", ssid.c_str());
            for (const auto& [name, value] : strings)
                key.WriteString(name, value.c_str());
            for (const auto& [name, value] : numbers)
                key.WriteDword(name, value);
        });
    }

private:
    WirelessPage& m_page;
};

// Each profile is a subkey of kProfiles named by its SSID.
std::string Profile(const std::string& ssid) { return kProfiles + ssid; }

TEST(PageWirelessStored, APlainConnectWritesTheDriversNetworkAndNoProfileOnEverySystem)
{
    // Every OS stores the plain connect in the driver's key alike.
    for (const char* os : {"98", "me", "2000", "xp"}) {
        SCOPED_TRACE(os);
        WirelessPage p(machine::default_scenario(os));
        p.Open();
        StoredSettings stored(p);
        ASSERT_FALSE(stored.DriverKey().empty());
        p.ClickRow("Corner-Cafe");
        p.ui.click(p.C(IDC_CONNECT));
        EXPECT_EQ(stored.Driver("ESSID"), "Corner-Cafe");
        // Corner-Cafe is an infrastructure network and gives "1"; choosing mode 0 and the ad hoc
        // PicnicNet gives "0" below.
        EXPECT_EQ(stored.Driver("NetworkMode"), "1");
        EXPECT_EQ(stored.Driver("WepReq"), "0");
        // A plain connect has no key, so no DefaultKeys value and no profile subkey are written.
        EXPECT_EQ(stored.Driver("DefaultKeys"), std::nullopt);
        EXPECT_FALSE(stored.Exists(Profile("Corner-Cafe")));
        EXPECT_EQ(p.Ringed(), (std::vector<std::string>{"Corner-Cafe"}));

        p.ui.select(p.C(IDC_MODE), 0);
        p.ClickRow("PicnicNet");
        p.ui.click(p.C(IDC_CONNECT));
        EXPECT_EQ(stored.Driver("NetworkMode"), "0");
    }
}

TEST(PageWirelessStored, AStoredKeyInSlotTwoShowsItsMaskAndConnectsWithPlaceholdersInTheEmptySlots)
{
    WirelessPage p;
    p.Open();
    StoredSettings stored(p);
    // DefKeyID is zero-based: 1 names Key2, the only filled slot, under requirement "3".
    stored.StoreProfile("Harbour-Office", {{"WepReq", "3"}, {"Key1", ""}, {"Key2", "1A2B3C4D5E"}, {"Key3", ""}, {"Key4", ""}},
                        {{"DefKeyID", 1}, {"WepAuto", 0}});
    p.ClickRow("Harbour-Office");
    // The edit holds one asterisk per stored character, ten for ten hex digits, never the key
    // itself.
    EXPECT_EQ(p.Text(IDC_KEY), "**********");
    EXPECT_EQ(p.Selection(IDC_KEY_INDEX), 1);
    EXPECT_EQ(p.Selection(IDC_KEY_FORMAT), 1);
    EXPECT_EQ(p.Selection(IDC_KEY_LENGTH), 1);
    ASSERT_TRUE(p.Enabled(IDC_CONNECT_WEP));

    p.ui.machine().clear_request_log();
    p.ui.click(p.C(IDC_CONNECT_WEP));
    EXPECT_EQ(p.SetOids(), kKeyedConnect);
    const auto& key = p.LastSet(OID_802_11_ADD_WEP)->data;
    EXPECT_EQ(DwordAt(key, 0), 16U);
    // The low bits carry the stored DefKeyID, 1.
    EXPECT_EQ(DwordAt(key, 4), 0x80000001U);
    // Ten hex digits give 5 key bytes, starting at offset 12.
    EXPECT_EQ(DwordAt(key, 8), 5U);
    EXPECT_EQ(std::vector<std::uint8_t>(key.begin() + 12, key.begin() + 17), (std::vector<std::uint8_t>{0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));
    EXPECT_EQ(p.Ringed(), (std::vector<std::string>{"Harbour-Office"}));

    const std::string profile = Profile("Harbour-Office");
    EXPECT_EQ(stored.Dword(profile, "DefKeyID"), 1U);
    EXPECT_EQ(stored.String(profile, "WepReq"), "3");
    EXPECT_EQ(stored.Dword(profile, "WepAuto"), 0U);
    EXPECT_EQ(stored.String(profile, "Key2"), "1A2B3C4D5E");
    // Empty slots are saved as "00000", a placeholder of the 40-bit class's five-character length.
    for (const char* slot : {"Key1", "Key3", "Key4"})
        EXPECT_EQ(stored.String(profile, slot), "00000") << slot;
    EXPECT_EQ(stored.Driver("DefaultKeyId"), "1");
    // The driver value joins the four slots in order, with Key2's digits in second place.
    EXPECT_EQ(stored.Driver("DefaultKeys"), "3030303030" "1A2B3C4D5E" "3030303030" "3030303030");
    EXPECT_EQ(stored.Driver("WepReq"), "3");
    EXPECT_EQ(stored.Driver("ESSID"), "Harbour-Office");
}

TEST(PageWirelessStored, AThirteenCharacterKeyIsStoredAndGivenToTheDriverAsHex)
{
    WirelessPage p;
    p.Open();
    StoredSettings stored(p);
    // The product's key does not exist before the first save.
    EXPECT_FALSE(stored.Exists("Software\\Norvel\\KX710\\"));
    p.ClickRow("Granary-Lab");
    p.ui.type(p.C(IDC_KEY), "granary-lab13");
    p.ui.click(p.C(IDC_CONNECT_WEP));
    // The first save makes the product's keys too.
    for (const char* key : {"Language\\", "WindowPos\\", "Profiles\\", "Options\\"})
        EXPECT_TRUE(stored.Exists(std::string("Software\\Norvel\\KX710\\") + key)) << key;
    const std::string profile = Profile("Granary-Lab");
    EXPECT_EQ(stored.String(profile, "ESSID"), "Granary-Lab");
    // A 13-character key stores requirement "7", unlike "3" for the 40-bit keys above.
    EXPECT_EQ(stored.String(profile, "WepReq"), "7");
    EXPECT_EQ(stored.String(profile, "Key1"), "granary-lab13");
    // An empty slot under the 104-bit class gets a 13-character placeholder.
    EXPECT_EQ(stored.String(profile, "Key2"), "0000000000000");
    EXPECT_EQ(stored.Dword(profile, "DefKeyID"), 0U);
    EXPECT_EQ(stored.Driver("WepReq"), "7");
    EXPECT_EQ(stored.Driver("DefaultKeyId"), "0");
    // The driver gets the key's characters as hex digits, two per character, so 13 characters
    // become 26 digits.
    EXPECT_EQ(stored.Driver("DefaultKeys"), "6772616e6172792d6c61623133");

    // Back on the network later: the mask of the stored key, never the key.
    p.ClickRow("Lakeside");
    // Leaving the row and coming back reloads the profile from the registry.
    p.ClickRow("Granary-Lab");
    EXPECT_EQ(p.Text(IDC_KEY), "*************");
    // A 13-character key keeps the index box locked, as when it was typed.
    EXPECT_FALSE(p.Enabled(IDC_KEY_INDEX));
    EXPECT_TRUE(p.Enabled(IDC_CONNECT_WEP));
}

TEST(PageWirelessStored, AutomaticKeysStoreOnlyTheNameAndTheFlag)
{
    WirelessPage p;
    p.Open();
    StoredSettings stored(p);
    p.ClickRow("Station-Hall");
    p.ui.click(p.C(IDC_WEP_AUTO));
    p.ui.click(p.C(IDC_CONNECT_WEP));
    const std::string profile = Profile("Station-Hall");
    // Under automatic keys only ESSID and WepAuto = 1 are saved. No key slots, requirement or
    // default index are written, and the driver gets the same values as a plain connect.
    EXPECT_EQ(stored.String(profile, "ESSID"), "Station-Hall");
    EXPECT_EQ(stored.Dword(profile, "WepAuto"), 1U);
    for (const char* name : {"Key1", "WepReq"})
        EXPECT_EQ(stored.String(profile, name), std::nullopt) << name;
    EXPECT_EQ(stored.Dword(profile, "DefKeyID"), std::nullopt);
    EXPECT_EQ(stored.Driver("ESSID"), "Station-Hall");
    EXPECT_EQ(stored.Driver("NetworkMode"), "1");
    EXPECT_EQ(stored.Driver("WepReq"), "0");
    EXPECT_EQ(stored.Driver("DefaultKeys"), std::nullopt);

    p.ClickRow("Lakeside");
    p.ClickRow("Station-Hall");
    // The reload restores the tick, which disables key entry but leaves the WEP connect enabled.
    EXPECT_EQ(p.ui.check(p.C(IDC_WEP_AUTO)), BST_CHECKED);
    EXPECT_TRUE(p.Enabled(IDC_CONNECT_WEP));
    EXPECT_FALSE(p.Enabled(IDC_KEY));
}

TEST(PageWirelessStored, AStoredDefaultKeyOutsideTheFourSlotsIsNoUsableKey)
{
    WirelessPage p;
    p.Open();
    StoredSettings stored(p);
    // DefKeyID 7 names none of the four slots, so nothing loads. The edit is empty and open for
    // typing, the index shows 0 and the WEP connect stays disabled.
    stored.StoreProfile("Harbour-Office", {{"WepReq", "3"}, {"Key1", "harb2"}}, {{"DefKeyID", 7}, {"WepAuto", 0}});
    p.ClickRow("Harbour-Office");
    EXPECT_EQ(p.Text(IDC_KEY), "");
    EXPECT_EQ(p.Selection(IDC_KEY_INDEX), 0);
    EXPECT_FALSE(p.Enabled(IDC_CONNECT_WEP));
    EXPECT_TRUE(p.Enabled(IDC_KEY));
}

// A slot whose stored key is empty or of no key length, loaded when its index is chosen, takes
// the kind of the key in the edit: the next connect sends that kind's key length and fills
// the empty slots with placeholders of its class.
TEST(PageWirelessStored, AStoredSlotOfNoKeyLengthTakesTheKindOfTheKeyShown)
{
    // Row one has requirement "3", an empty Key1 and hex Key2 as the default; it then picks slot
    // 0. Row two has requirement "7", a hex Key1 as the default and a three-character Key2; it
    // then picks slot 1. Both show a ten-character mask first.
    const struct {
        const char* requirement;
        const char* key1;
        const char* key2;
        DWORD defaultKey;
        int chosen;
    } rows[] = {{"3", "", "1A2B3C4D5E", 1, 0}, {"7", "1A2B3C4D5E", "abc", 0, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chosen);
        WirelessPage p;
        p.Open();
        StoredSettings stored(p);
        stored.StoreProfile("Harbour-Office", {{"WepReq", row.requirement}, {"Key1", row.key1}, {"Key2", row.key2},
                                               {"Key3", ""}, {"Key4", ""}},
                            {{"DefKeyID", row.defaultKey}, {"WepAuto", 0}});
        p.ClickRow("Harbour-Office");
        ASSERT_EQ(p.Text(IDC_KEY), "**********");
        p.ui.select(p.C(IDC_KEY_INDEX), row.chosen);
        EXPECT_EQ(p.Selection(IDC_KEY_INDEX), row.chosen);
        EXPECT_EQ(p.Text(IDC_KEY), "");
        ASSERT_TRUE(p.Enabled(IDC_CONNECT_WEP));

        p.ui.machine().clear_request_log();
        p.ui.click(p.C(IDC_CONNECT_WEP));
        ASSERT_NE(p.LastSet(OID_802_11_ADD_WEP), nullptr);
        const auto& key = p.LastSet(OID_802_11_ADD_WEP)->data;
        // The low bits are the chosen index, and both rows send 5 key bytes, the kind of the
        // ten-digit key shown before the switch.
        EXPECT_EQ(DwordAt(key, 4), 0x80000000U + static_cast<std::uint32_t>(row.chosen));
        EXPECT_EQ(DwordAt(key, 8), 5U);
        const std::string profile = Profile("Harbour-Office");
        EXPECT_EQ(stored.Dword(profile, "DefKeyID"), static_cast<DWORD>(row.chosen));
        // The 5-byte kind saves requirement "3" even for the profile stored under "7".
        EXPECT_EQ(stored.String(profile, "WepReq"), "3");
        // The chosen slot keeps its stored text ("" or "abc") rather than a placeholder.
        EXPECT_EQ(stored.String(profile, row.chosen == 0 ? "Key1" : "Key2"), row.chosen == 0 ? row.key1 : row.key2);
        for (const char* slot : {"Key3", "Key4"})
            EXPECT_EQ(stored.String(profile, slot), "00000") << slot;
    }
}

// Loading a profile shows the default slot by its key's length, whatever the requirement
// that read it: a 40-bit key under the 104-bit requirement still shows its mask and kind.
TEST(PageWirelessStored, TheDefaultSlotShowsByItsKeysLength)
{
    // A five-character key shows format 0 and length 0, and ten hex digits show format 1 and
    // length 1, both under requirement "7".
    const struct {
        const char* key;
        const char* mask;
        int format;
        int length;
    } rows[] = {{"harb2", "*****", 0, 0}, {"1A2B3C4D5E", "**********", 1, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        WirelessPage p;
        p.Open();
        StoredSettings stored(p);
        stored.StoreProfile("Harbour-Office", {{"WepReq", "7"}, {"Key1", row.key}, {"Key2", ""}, {"Key3", ""}, {"Key4", ""}},
                            {{"DefKeyID", 0}, {"WepAuto", 0}});
        p.ClickRow("Harbour-Office");
        EXPECT_EQ(p.Text(IDC_KEY), row.mask);
        EXPECT_EQ(p.Selection(IDC_KEY_FORMAT), row.format);
        EXPECT_EQ(p.Selection(IDC_KEY_LENGTH), row.length);
        EXPECT_EQ(p.Selection(IDC_KEY_INDEX), 0);
        // A 40-bit default slot leaves the index box enabled, unlike the 13-character key above.
        EXPECT_TRUE(p.Enabled(IDC_KEY_INDEX));
        EXPECT_TRUE(p.Enabled(IDC_CONNECT_WEP));
    }
}

TEST(PageWirelessStored, ALimitedUserConnectsButNothingIsStoredAndNothingSaid)
{
    machine::Scenario scenario = machine::default_scenario();
    scenario.limited_user = true;
    WirelessPage p(scenario);
    p.Open();
    StoredSettings stored(p);
    // Captured before the connect, possibly nullopt, to show the driver's value does not change.
    const auto essidBefore = stored.Driver("ESSID");
    p.ClickRow("Granary-Lab");
    p.ui.type(p.C(IDC_KEY), "granary-lab13");
    p.ui.click(p.C(IDC_CONNECT_WEP));
    // The connect itself still joins the network.
    EXPECT_EQ(p.Ringed(), (std::vector<std::string>{"Granary-Lab"}));
    EXPECT_FALSE(stored.Exists(Profile("Granary-Lab")));
    EXPECT_EQ(stored.Driver("ESSID"), essidBefore);
    EXPECT_EQ(stored.Driver("DefaultKeys"), std::nullopt);
    p.ClickRow("Corner-Cafe");
    p.ui.click(p.C(IDC_CONNECT));
    EXPECT_EQ(p.Ringed(), (std::vector<std::string>{"Corner-Cafe"}));
    EXPECT_EQ(stored.Driver("ESSID"), essidBefore);
    // Nothing is stored and no message box reports it.
    EXPECT_TRUE(p.ui.message_boxes().empty());
}

}  // namespace
