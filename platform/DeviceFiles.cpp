/*
 * Implements the Win32 device calls on top of the current machine's device port. Opening asks the
 * machine for a device id and hands out a made-up handle, mapped to that id in one process-wide
 * table. DeviceIoControl copies the input into a buffer kept per thread, has the machine run the
 * request and copies back at most the caller's output size. CloseHandle removes the mapping before
 * closing the device.
 */
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "machine/MachinePort.h"
#include "platform/OpenHandles.h"
#include "platform/CurrentMachine.h"
#include "platform/GlobalMemory.h"
#include "platform/Kernel.h"

namespace {

// Only this exact name, compared case-sensitively, marks a device as reading the caller's memory.
constexpr const char* kDirectMemoryDevice = "\\\\.\\zmux19x.vxd";

struct OpenDevice {
    std::uint32_t id = 0;
    bool reads_caller_memory = false;
};

std::map<HANDLE, OpenDevice>& devices()
{
    static std::map<HANDLE, OpenDevice> table;
    return table;
}

HANDLE next_handle()
{
    static std::uintptr_t counter = 0;
    // Handles run 0x10004, 0x10008 and so on, and a closed handle's value is never given out
    // again, so a stale handle fails its lookup.
    return reinterpret_cast<HANDLE>(0x10000 + 4 * ++counter);
}

}  // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE)
{
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    machine::OpenResult opened = platform::CurrentMachine().open_device(fileName);
    // The last error is set from the open result even when the open succeeds.
    SetLastError(opened.error);
    if (opened.device == 0)
        return INVALID_HANDLE_VALUE;
    HANDLE handle = next_handle();
    // A 9x driver reads the caller's buffers in place rather than a copy of the input.
    devices()[handle] = {opened.device, std::strcmp(fileName, kDirectMemoryDevice) == 0};
    return handle;
}

BOOL CloseHandle(HANDLE object)
{
    auto it = devices().find(object);
    if (it == devices().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::uint32_t id = it->second.id;
    // The entry is erased before close_device, so the handle is gone even when the close fails.
    devices().erase(it);
    if (!platform::CurrentMachine().close_device(id)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID inBuffer, DWORD inBufferSize, LPVOID outBuffer,
                     DWORD outBufferSize, LPDWORD bytesReturned, LPOVERLAPPED)
{
    auto it = devices().find(device);
    if (it == devices().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if ((inBufferSize && !inBuffer) || (outBufferSize && !outBuffer)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::size_t visible = inBufferSize;
    if (it->second.reads_caller_memory && inBuffer)
        visible = std::max(visible, platform::GlobalBytesFrom(inBuffer));
    auto* in = static_cast<const std::uint8_t*>(inBuffer);
    // One buffer for every request of the thread: the tray's few a second allocate nothing.
    static thread_local std::vector<std::uint8_t> memory;
    memory.assign(in, in + (in ? visible : 0));

    const machine::ControlResult result =
        platform::CurrentMachine().device_control(it->second.id, code, memory, inBufferSize, outBufferSize);
    if (!result.ok) {
        SetLastError(result.error);
        return FALSE;
    }
    // Output beyond outBufferSize is dropped, and bytesReturned reports only the bytes copied.
    auto count = static_cast<DWORD>(std::min<std::size_t>(result.output.size(), outBufferSize));
    if (count)
        std::memcpy(outBuffer, result.output.data(), count);
    if (bytesReturned)
        *bytesReturned = count;
    return TRUE;
}

std::size_t platform::OpenDeviceCount() { return devices().size(); }
