/*
 * Checks inotify_watch_ended, which scans a read buffer of inotify records for the IN_IGNORED
 * record of one watch. Helpers build a record the way the kernel lays it out, join records, cut a
 * buffer short or overwrite a header's name length. Each row then runs twice: once as built and
 * once at an odd address inside a larger buffer.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <sys/inotify.h>

#include "machine/host/InotifyRecords.h"

namespace {

using machine::host::inotify_watch_ended;

constexpr int kWatch = 3;

// A record as the kernel writes it: the event, then its name padded to `name_room` bytes.
std::vector<char> record(int watch, std::uint32_t mask, std::uint32_t name_room = 0)
{
    inotify_event event{};
    event.wd = watch;
    event.mask = mask;
    event.len = name_room;
    std::vector<char> bytes(sizeof event + name_room, '\0');
    std::memcpy(bytes.data(), &event, sizeof event);
    // The name room stays zero-filled past the five copied bytes, and a room under five bytes
    // truncates the name.
    if (name_room > 0)
        std::memcpy(bytes.data() + sizeof event, "wlan0", std::min<std::size_t>(name_room, 5));
    return bytes;
}

std::vector<char> joined(std::initializer_list<std::vector<char>> records)
{
    std::vector<char> bytes;
    for (const auto& r : records)
        bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

std::vector<char> cut(std::vector<char> bytes, std::size_t size) { return bytes.resize(size), bytes; }

// A record whose header claims a name of `length` bytes that do not follow.
std::vector<char> claiming(std::vector<char> bytes, std::uint32_t length)
{
    // Only the len field of the first header changes. The bytes after it stay as they were, so
    // that header claims a name reaching far past the buffer's end.
    std::memcpy(bytes.data() + offsetof(inotify_event, len), &length, sizeof length);
    return bytes;
}

struct Row {
    std::string name;
    std::vector<char> bytes;
    bool ended;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class InotifyRecords : public testing::TestWithParam<Row> {};

TEST_P(InotifyRecords, TheWatchEndsOnlyWithItsOwnWholeIgnoredRecord)
{
    const Row& row = GetParam();
    EXPECT_EQ(inotify_watch_ended(row.bytes, kWatch), row.ended);
    // The same bytes off their alignment, as inside a larger buffer.
    std::vector<char> shifted(row.bytes.size() + 1);
    std::copy(row.bytes.begin(), row.bytes.end(), shifted.begin() + 1);
    // subspan(1) starts one byte into the vector, so the records sit off their natural alignment,
    // yet the expected answer is the same as for the aligned copy.
    EXPECT_EQ(inotify_watch_ended(std::span<const char>(shifted).subspan(1), kWatch), row.ended);
}

// Only a whole IN_IGNORED record for kWatch ends the watch. Another watch's record, a header cut
// one byte short, or an IN_IGNORED record lying inside the span a preceding header claims for its
// name all give false. Test names come from Row::name, so each must be a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Rows, InotifyRecords,
    testing::Values(
        Row{"Nothing", {}, false},
        Row{"ASocketMade", record(kWatch, IN_CREATE, 16), false},
        Row{"TheFolderRemoved", joined({record(kWatch, IN_DELETE_SELF), record(kWatch, IN_IGNORED)}), true},
        Row{"AfterRecordsWithNames",
            joined({record(kWatch, IN_CREATE, 16), record(kWatch, IN_MOVED_FROM, 32), record(kWatch, IN_IGNORED)}), true},
        Row{"AnotherWatchEnded", record(kWatch + 1, IN_IGNORED), false},
        Row{"AnIgnoredRecordCutShort", cut(record(kWatch, IN_IGNORED), sizeof(inotify_event) - 1), false},
        Row{"ANameLongerThanTheRead",
            joined({cut(record(kWatch, IN_CREATE, 64), sizeof(inotify_event) + 8), record(kWatch, IN_IGNORED)}), false},
        Row{"ANameClaimingFourGigabytes", joined({claiming(record(kWatch, IN_CREATE), 0xFFFFFFF0u),
                                                   record(kWatch, IN_IGNORED)}), false}),
    [](const testing::TestParamInfo<Row>& row) { return row.param.name; });

}  // namespace
