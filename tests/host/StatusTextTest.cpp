/*
 * Checks that mac_text reads an address only from exactly six two-digit hex pairs joined by
 * colons, in either letter case, and refuses any other text with nullopt.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "machine/host/StatusText.h"

namespace {

using machine::MacAddress;
using machine::host::mac_text;

struct Row {
    std::string text;
    std::optional<MacAddress> address;
};

// Prints the text in quotes so that empty or space-led rows stay visible in failure output.
void PrintTo(const Row& row, std::ostream* out) { *out << '"' << row.text << '"'; }

class AddressText : public testing::TestWithParam<Row> {};

TEST_P(AddressText, ReadsSixPairsOfHexDigitsBetweenColonsAndNothingElse)
{
    EXPECT_EQ(mac_text(GetParam().text), GetParam().address);
}

// Covers both letter and digit pairs, and both ends of the byte range.
constexpr MacAddress kAddress = {0x02, 0xab, 0xcd, 0x00, 0x01, 0xff};

// Only the first three rows parse. Every cut, longer, signed, spaced, prefixed or differently
// separated text must be refused, never partly read.
INSTANTIATE_TEST_SUITE_P(
    Rows, AddressText,
    testing::Values(Row{"02:ab:cd:00:01:ff", kAddress}, Row{"02:AB:Cd:00:01:FF", kAddress},
                    Row{"00:00:00:00:00:00", MacAddress{}}, Row{"", std::nullopt},
                    Row{"02:ab:cd:00:01:f", std::nullopt},    // cut short
                    Row{"02:ab:cd:00:01:0\xff\xff", std::nullopt},  // a pair cut short, then other bytes
                    Row{"02:ab:cd:00:01:ff:", std::nullopt},  // something after it
                    Row{"02:ab:cd:00:01:ffjunk", std::nullopt},
                    Row{"-1:-1:-1:-1:-1:-1", std::nullopt},   // signs
                    Row{" 2: b: d: 0: 1: f", std::nullopt},   // spaces
                    Row{"02-ab-cd-00-01-ff", std::nullopt},   // another separator
                    Row{"0x2:b:cd:00:01:ff", std::nullopt},
                    Row{"02:ab:cd:00:01:fg", std::nullopt}));

}  // namespace
