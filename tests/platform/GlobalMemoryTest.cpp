/*
 * Exercises the GlobalAlloc family inside a MachineFixture: a movable block through lock, size,
 * handle lookup, unlock and free; an allocation failure injected through the machine's faults; and
 * reuse of a freed block. platform::GlobalBytesFrom reports the bytes from a pointer to its
 * block's end, and AllocatedBlockCount the live blocks.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/GlobalMemory.h"
#include "platform/Kernel.h"
#include "platform/OpenHandles.h"
#include "support/MachineFixture.h"

TEST(GlobalMemory, MovableBlockLifeCycle)
{
    zephra_test::MachineFixture f;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 108);
    ASSERT_NE(memory, nullptr);
    auto* bytes = static_cast<BYTE*>(GlobalLock(memory));
    ASSERT_NE(bytes, nullptr);
    // GMEM_ZEROINIT means both the first and the last of the 108 bytes read zero.
    EXPECT_EQ(bytes[0] | bytes[107], 0);
    EXPECT_EQ(GlobalSize(memory), 108u);
    EXPECT_EQ(GlobalHandle(bytes), memory);
    // 108 − 100 leaves 8 bytes; one past the end leaves 0.
    EXPECT_EQ(platform::GlobalBytesFrom(bytes + 100), 8u);
    EXPECT_EQ(platform::GlobalBytesFrom(bytes + 108), 0u);

    // The first unlock returns FALSE because the lock count reaches zero, with NO_ERROR; unlocking
    // again finds the block unlocked.
    EXPECT_FALSE(GlobalUnlock(memory));
    EXPECT_EQ(GetLastError(), NO_ERROR);
    EXPECT_FALSE(GlobalUnlock(memory));
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
    // GlobalFree returns null on success and gives back the handle on failure, so a second free of
    // the same handle returns it.
    EXPECT_EQ(GlobalFree(memory), nullptr);
    EXPECT_EQ(GlobalFree(memory), memory);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(GlobalMemory, InjectedAllocationFailure)
{
    zephra_test::MachineFixture f;
    // One allocation is allowed, so the first call succeeds and the second fails.
    f.machine.faults().allocations_before_failure = 1;
    HGLOBAL first = GlobalAlloc(GPTR, 16);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(GlobalAlloc(GPTR, 16), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    GlobalFree(first);
}

// A freed block's memory may serve the next allocation: it comes zeroed and only as large as asked.
TEST(GlobalMemory, ABlockAfterAFreedOneStartsZeroedAtItsOwnSize)
{
    zephra_test::MachineFixture f;
    HGLOBAL first = GlobalAlloc(GPTR, 64);
    ASSERT_NE(first, nullptr);
    // GPTR gives a fixed block whose handle is its pointer, so it can be written directly.
    std::memset(first, 0xAB, 64);
    ASSERT_EQ(GlobalFree(first), nullptr);

    HGLOBAL second = GlobalAlloc(GPTR, 32);
    ASSERT_NE(second, nullptr);
    const auto* bytes = static_cast<const BYTE*>(second);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
    EXPECT_EQ(GlobalSize(second), 32u);
    EXPECT_EQ(platform::GlobalBytesFrom(bytes), 32u);
    // Only the second block is live; the freed first one is no longer counted.
    EXPECT_EQ(platform::AllocatedBlockCount(), 1u);
    GlobalFree(second);
    // Even if its memory was reused, the first handle stays freed and is rejected.
    EXPECT_EQ(GlobalFree(first), first);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}
