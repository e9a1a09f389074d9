#include "platform/GlobalMemory.h"
#include "platform/OpenHandles.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "machine/MachinePort.h"
#include "platform/CurrentMachine.h"
#include "platform/Kernel.h"

namespace {

struct Block {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
    std::size_t capacity = 0;
    bool movable = false;
    int locks = 0;

    HGLOBAL handle() { return movable ? static_cast<HGLOBAL>(this) : static_cast<HGLOBAL>(bytes.get()); }
};

// A freed block up to this size is kept for the next allocation: the tray's poll allocates and
// frees one request buffer a second, which then costs no trip through the heap.
constexpr std::size_t kLargestKeptBlock = 64 * 1024;

// The live blocks (a program holds a few at a time), and the one kept after it was freed.
struct Blocks {
    std::vector<std::unique_ptr<Block>> live;
    std::unique_ptr<Block> kept;
};

Blocks& blocks()
{
    static Blocks table;
    return table;
}

std::vector<std::unique_ptr<Block>>::iterator find_live(HGLOBAL memory)
{
    auto& live = blocks().live;
    return std::find_if(live.begin(), live.end(), [memory](const auto& block) { return block->handle() == memory; });
}

Block* find(HGLOBAL memory)
{
    auto it = find_live(memory);
    return it == blocks().live.end() ? nullptr : it->get();
}

std::unique_ptr<Block> fresh_block(std::size_t bytes)
{
    Blocks& table = blocks();
    std::unique_ptr<Block> block = std::move(table.kept);
    if (block && block->capacity >= bytes) {
        std::memset(block->bytes.get(), 0, bytes);
    } else {
        block = std::make_unique<Block>();
        block->capacity = bytes ? bytes : 1;
        block->bytes = std::make_unique<std::uint8_t[]>(block->capacity);
    }
    block->size = bytes;
    block->locks = 0;
    return block;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    if (!platform::CurrentMachine().permit_allocation()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Every block starts zeroed, with or without GMEM_ZEROINIT.
    std::unique_ptr<Block> block = fresh_block(bytes);
    block->movable = (flags & GMEM_MOVEABLE) != 0;
    HGLOBAL handle = block->handle();
    blocks().live.push_back(std::move(block));
    return handle;
}

LPVOID GlobalLock(HGLOBAL memory)
{
    Block* block = find(memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (block->movable)
        ++block->locks;
    return block->bytes.get();
}

HGLOBAL GlobalHandle(LPCVOID address)
{
    for (const auto& block : blocks().live)
        if (block->bytes.get() == address)
            return block->handle();
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

BOOL GlobalUnlock(HGLOBAL memory)
{
    Block* block = find(memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!block->movable)
        return TRUE;
    if (block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--block->locks > 0)
        return TRUE;
    SetLastError(NO_ERROR);
    return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL memory)
{
    Blocks& table = blocks();
    auto it = find_live(memory);
    if (it == table.live.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    std::unique_ptr<Block> block = std::move(*it);
    table.live.erase(it);
    if (block->capacity <= kLargestKeptBlock)
        table.kept = std::move(block);
    return nullptr;
}

SIZE_T GlobalSize(HGLOBAL memory)
{
    Block* block = find(memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return block->size;
}

namespace platform {

std::size_t GlobalBytesFrom(const void* address)
{
    auto* p = static_cast<const std::uint8_t*>(address);
    for (const auto& block : blocks().live) {
        const std::uint8_t* start = block->bytes.get();
        if (p >= start && p < start + block->size)
            return static_cast<std::size_t>(start + block->size - p);
    }
    return 0;
}

}  // namespace platform

std::size_t platform::AllocatedBlockCount() { return blocks().live.size(); }
