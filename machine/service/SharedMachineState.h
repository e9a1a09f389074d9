#pragma once
// What the machine service shares with its programs in memory, so that a program answers a
// read whose answer still holds without waking the service: the machine's generation, bumped
// by the service after every change of the machine (before the caller that made it is
// answered), the start of the machine's clock, and for each program a ring of the device
// requests it answered itself, which the service adds to the driver's log before it handles
// anything else. The service holds one robust lock (a process-shared pthread mutex) for as long
// as it serves; a program only tries it, and finds it busy while the service serves. However the
// service ends, the try then fails in a way that says so, and a program sees from memory alone,
// without a system call, that what it kept no longer holds. A program holds that lock only for
// the moment after the service ended, so a program that is killed leaves nothing held.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "machine/MachineTypes.h"

namespace machine::service {

class SharedMachineState {
public:
    static constexpr std::uint32_t kSlots = 16;
    // A full ring sends the next request to the service, which empties it: an idle tray fills
    // 512 entries in about three minutes.
    static constexpr std::uint32_t kRingEntries = 512;
    // A logged request's bytes past its record header; a longer one goes to the service.
    static constexpr std::uint32_t kLoggedDataBytes = 96;

    // The service's: a new file at `path` (one left by a service that died is replaced, never
    // reused, so that a program still holding the old one never sees it change size).
    static std::unique_ptr<SharedMachineState> create(const std::filesystem::path& path, std::int64_t clock_start_ns);
    // A program's: the file a service named; nothing when it is not one.
    static std::unique_ptr<SharedMachineState> open(const std::filesystem::path& path);
    ~SharedMachineState();
    SharedMachineState(const SharedMachineState&) = delete;
    SharedMachineState& operator=(const SharedMachineState&) = delete;

    // True while the service that made the file serves: it has neither ended nor been killed.
    bool serving() const;
    std::uint64_t generation() const;
    void bump();
    // The machine's clock as the service reads it, in milliseconds since the machine started.
    std::uint64_t now_ms() const;

    // The service's: a free ring for a program that joined, emptied; nothing when all are taken.
    std::optional<std::uint32_t> take_slot();
    void free_slot(std::uint32_t slot);
    // Every request the programs answered themselves since the last call, in the order they
    // were made.
    std::vector<LoggedRequest> take_logged();

    // A program's: notes a request it answered itself in ring `slot`; false when the ring is
    // full or the request too long, and the request is to go to the service instead.
    bool log(std::uint32_t slot, const LoggedRequest& request);

private:
    struct Layout;
    SharedMachineState(int fd, Layout* layout, std::filesystem::path owned);

    int m_fd;
    Layout* m_layout;
    std::filesystem::path m_owned;  // the service's file, removed with it
    std::vector<bool> m_taken;
};

}  // namespace machine::service
