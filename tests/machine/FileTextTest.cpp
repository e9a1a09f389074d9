/*
 * Checks that whole-file writes and reads keep every byte. It also checks that a read can stop at
 * a byte limit or after a line end, that a write over a symbolic link replaces the link rather
 * than the file it points to, and that failures come back as nullopt or false. Each test works in
 * its own temporary folder, which must have been made.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>

#include "common/FileText.h"
#include "tests/support/ScopedTempFolder.h"

namespace {

namespace fs = std::filesystem;

// Texts that a reader in steps gets wrong: empty, binary, without a last line end, and longer
// than one step of the read.
TEST(FileText, WhatIsWrittenIsReadBackByteForByte)
{
    zephra_test::ScopedTempFolder folder("zephra-filetext");
    ASSERT_FALSE(folder.path().empty());
    const fs::path file = folder.path() / "text";
    std::string long_text;
    // The text grows past 100 KiB, so a reader that works in steps needs more than one step.
    for (int i = 0; long_text.size() < 100 * 1024; ++i)
        long_text += "line " + std::to_string(i) + "\n";
    // The second text is built with an explicit length because it holds a NUL byte, where a
    // C-string constructor would stop.
    const std::string texts[] = {"", std::string("a\0b\n\xff", 5), "no line end", long_text, "short again"};
    for (const std::string& text : texts) {
        // The trace shows each text's size, since the texts themselves may be binary or very long.
        SCOPED_TRACE(text.size());
        ASSERT_TRUE(machine::write_file_text(file, text));
        EXPECT_EQ(machine::read_file_text(file), text);
    }
}

TEST(FileText, AReadStopsAtItsLimitOrOnceALineHasEnded)
{
    zephra_test::ScopedTempFolder folder("zephra-filetext");
    ASSERT_FALSE(folder.path().empty());
    const fs::path file = folder.path() / "text";
    const std::string rest(50 * 1024, 'x');
    ASSERT_TRUE(machine::write_file_text(file, "first\n" + rest));
    // A limit below the first line's length cuts inside that line.
    EXPECT_EQ(machine::read_file_text(file, 3), "fir");
    // The file is 6 + 51200 = 51206 bytes. A limit of 5 + 51200 is one byte short, so only the
    // last x is missing.
    EXPECT_EQ(machine::read_file_text(file, 5 + rest.size()), "first\n" + rest.substr(0, rest.size() - 1));
    // With no limit, LineEnd stops after the read step that held the first line end. More than
    // "first\n" comes back, yet less than the 50 KiB that follow.
    const auto line = machine::read_file_text(file, SIZE_MAX, machine::ReadUntil::LineEnd);
    ASSERT_TRUE(line.has_value());
    EXPECT_TRUE(line->starts_with("first\nx")) << line->size();
    EXPECT_LT(line->size(), rest.size());
}

// A file rewritten where someone put a symbolic link to a file of the user's replaces the link;
// the user's file is left as it was.
TEST(FileText, AWriteReplacesASymbolicLinkInsteadOfWritingThroughIt)
{
    zephra_test::ScopedTempFolder folder("zephra-filetext");
    ASSERT_FALSE(folder.path().empty());
    const fs::path users_file = folder.path() / "notes.txt";
    ASSERT_TRUE(machine::write_file_text(users_file, "the user's own\n"));
    const fs::path file = folder.path() / "entry";
    fs::create_symlink(users_file, file);
    ASSERT_TRUE(machine::write_file_text(file, "new text"));
    EXPECT_EQ(machine::read_file_text(users_file), "the user's own\n");
    // The link itself is gone, and a plain file stands at its name.
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(machine::read_file_text(file), "new text");
    // Only the user's file and the new one remain, so the write left no other file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

TEST(FileText, WhatCannotBeReadOrWrittenSaysSo)
{
    zephra_test::ScopedTempFolder folder("zephra-filetext");
    ASSERT_FALSE(folder.path().empty());
    EXPECT_EQ(machine::read_file_text(folder.path() / "missing"), std::nullopt);
    EXPECT_EQ(machine::read_file_text(folder.path()), std::nullopt);  // a folder
    // A write into a folder that does not exist fails and does not create that folder.
    EXPECT_FALSE(machine::write_file_text(folder.path() / "missing" / "file", "text"));
    EXPECT_FALSE(machine::write_file_text(folder.path(), "text"));
    EXPECT_FALSE(fs::exists(folder.path() / "missing"));
}

}  // namespace
