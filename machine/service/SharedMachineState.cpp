#include "machine/service/SharedMachineState.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace machine::service {

namespace {

constexpr std::uint64_t kMagic = 0x5a45504852414733ull;  // "ZEPHRAG3"

struct Entry {
    std::uint64_t ticket;
    std::uint32_t code;
    std::uint32_t input_size;
    std::uint32_t oid;
    std::uint32_t length;
    std::uint32_t succeeded;
    std::uint32_t data_size;
    std::uint8_t data[SharedMachineState::kLoggedDataBytes];
};

// One program writes, the service reads: `written` and `taken` count entries ever written and
// taken, so the ring is full when they differ by its size.
struct Ring {
    std::atomic<std::uint32_t> written;
    std::atomic<std::uint32_t> taken;
    Entry entries[SharedMachineState::kRingEntries];
};

// Makes `life` a robust lock shared between processes and takes it. Fails where the system
// cannot mark a robust lock whose holder ended: without that mark nothing shows a killed service.
bool hold_life(pthread_mutex_t& life)
{
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0)
        return false;
    const bool made = pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED) == 0 &&
                      pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST) == 0 &&
                      pthread_mutex_init(&life, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
    return made && pthread_mutex_lock(&life) == 0;
}

std::int64_t steady_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

struct SharedMachineState::Layout {
    std::uint64_t magic;
    std::int64_t clock_start_ns;
    std::atomic<std::uint64_t> generation;
    // Orders the requests of all programs.
    std::atomic<std::uint64_t> tickets;
    // Set when the service stops serving: by the service before it lets go of `life`, or by the
    // first program to find that the service ended while holding it.
    std::atomic<std::uint32_t> closed;
    // Held by the service while it serves. Robust: when the thread that holds it ends, the next
    // pthread_mutex_trylock reports EOWNERDEAD instead of EBUSY.
    pthread_mutex_t life;
    Ring rings[kSlots];
};

static_assert(std::atomic<std::uint64_t>::is_always_lock_free && std::atomic<std::uint32_t>::is_always_lock_free,
              "the shared state's atomics must work across processes");

SharedMachineState::SharedMachineState(int fd, Layout* layout, std::filesystem::path owned)
    : m_fd(fd), m_layout(layout), m_owned(std::move(owned)), m_taken(kSlots, false)
{
}

SharedMachineState::~SharedMachineState()
{
    // Let go while the lock is still mapped, so that the thread's list of robust locks does not
    // keep its address. From another thread this fails, and the lock stays held by that thread
    // until it ends; `closed` tells programs meanwhile.
    if (!m_owned.empty()) {
        m_layout->closed.store(1, std::memory_order_release);
        pthread_mutex_unlock(&m_layout->life);
    }
    munmap(m_layout, sizeof(Layout));
    ::close(m_fd);
    if (!m_owned.empty())
        ::unlink(m_owned.c_str());
}

std::unique_ptr<SharedMachineState> SharedMachineState::create(const std::filesystem::path& path,
                                                               std::int64_t clock_start_ns)
{
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    void* memory = MAP_FAILED;
    if (ftruncate(fd, sizeof(Layout)) == 0)
        memory = mmap(nullptr, sizeof(Layout), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        ::close(fd);
        ::unlink(path.c_str());
        return nullptr;
    }
    // The file is zeros: every ring empty, generation 0. The magic goes last.
    auto* layout = static_cast<Layout*>(memory);
    layout->clock_start_ns = clock_start_ns;
    if (!hold_life(layout->life)) {
        munmap(memory, sizeof(Layout));
        ::close(fd);
        ::unlink(path.c_str());
        return nullptr;
    }
    std::atomic_ref<std::uint64_t>(layout->magic).store(kMagic, std::memory_order_release);
    return std::unique_ptr<SharedMachineState>(new SharedMachineState(fd, layout, path));
}

std::unique_ptr<SharedMachineState> SharedMachineState::open(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return nullptr;
    struct stat status {};
    void* memory = MAP_FAILED;
    // Only a file of this user's own, of the size this build lays out.
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == getuid() &&
        static_cast<std::size_t>(status.st_size) == sizeof(Layout))
        memory = mmap(nullptr, sizeof(Layout), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
    auto* layout = static_cast<Layout*>(memory);
    if (std::atomic_ref<std::uint64_t>(layout->magic).load(std::memory_order_acquire) != kMagic) {
        munmap(memory, sizeof(Layout));
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<SharedMachineState>(new SharedMachineState(fd, layout, {}));
}

bool SharedMachineState::serving() const
{
    if (m_layout->closed.load(std::memory_order_acquire) != 0)
        return false;
    // A try of the service's lock, read by its documented results: EBUSY while the service holds
    // it (glibc finds that out in user space, without a system call). EOWNERDEAD when the service
    // ended without letting go: the lock is then this thread's, which marks the state closed for
    // every program and lets go of the lock, made consistent again. 0 when the service let go.
    // Meanwhile another program's try finds the lock busy, and takes the service for alive for
    // that moment.
    pthread_mutex_t* life = &m_layout->life;
    const int tried = pthread_mutex_trylock(life);
    if (tried == EBUSY || tried == EDEADLK)  // EDEADLK: this thread is the service's
        return true;
    if (tried == 0 || tried == EOWNERDEAD) {
        m_layout->closed.store(1, std::memory_order_release);
        if (tried == EOWNERDEAD)
            pthread_mutex_consistent(life);
        pthread_mutex_unlock(life);
    }
    return false;
}

std::uint64_t SharedMachineState::generation() const
{
    return m_layout->generation.load(std::memory_order_acquire);
}

void SharedMachineState::bump()
{
    m_layout->generation.fetch_add(1, std::memory_order_acq_rel);
}

std::uint64_t SharedMachineState::now_ms() const
{
    return static_cast<std::uint64_t>((steady_ns() - m_layout->clock_start_ns) / 1'000'000);
}

std::optional<std::uint32_t> SharedMachineState::take_slot()
{
    const auto free = std::find(m_taken.begin(), m_taken.end(), false);
    if (free == m_taken.end())
        return std::nullopt;
    *free = true;
    const auto slot = static_cast<std::uint32_t>(free - m_taken.begin());
    Ring& ring = m_layout->rings[slot];
    ring.taken.store(ring.written.load(std::memory_order_acquire), std::memory_order_release);
    return slot;
}

void SharedMachineState::free_slot(std::uint32_t slot)
{
    if (slot < kSlots)
        m_taken[slot] = false;
}

std::vector<LoggedRequest> SharedMachineState::take_logged()
{
    std::vector<std::pair<std::uint64_t, LoggedRequest>> found;
    for (std::uint32_t slot = 0; slot < kSlots; ++slot) {
        if (!m_taken[slot])
            continue;
        Ring& ring = m_layout->rings[slot];
        const std::uint32_t written = ring.written.load(std::memory_order_acquire);
        std::uint32_t taken = ring.taken.load(std::memory_order_relaxed);
        // A program that wrote past its ring broke the protocol: what it wrote is not trusted.
        if (written - taken > kRingEntries)
            taken = written;
        for (; taken != written; ++taken) {
            const Entry& entry = ring.entries[taken % kRingEntries];
            LoggedRequest request;
            request.code = entry.code;
            request.input_size = entry.input_size;
            request.oid = entry.oid;
            request.length = entry.length;
            request.succeeded = entry.succeeded != 0;
            request.data.assign(entry.data, entry.data + std::min(entry.data_size, kLoggedDataBytes));
            found.emplace_back(entry.ticket, std::move(request));
        }
        ring.taken.store(written, std::memory_order_release);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<LoggedRequest> result;
    result.reserve(found.size());
    for (auto& [ticket, request] : found)
        result.push_back(std::move(request));
    return result;
}

bool SharedMachineState::log(std::uint32_t slot, const LoggedRequest& request)
{
    if (slot >= kSlots || request.data.size() > kLoggedDataBytes)
        return false;
    Ring& ring = m_layout->rings[slot];
    const std::uint32_t written = ring.written.load(std::memory_order_relaxed);
    if (written - ring.taken.load(std::memory_order_acquire) >= kRingEntries)
        return false;
    Entry& entry = ring.entries[written % kRingEntries];
    entry.ticket = m_layout->tickets.fetch_add(1, std::memory_order_acq_rel);
    entry.code = request.code;
    entry.input_size = request.input_size;
    entry.oid = request.oid;
    entry.length = request.length;
    entry.succeeded = request.succeeded ? 1 : 0;
    entry.data_size = static_cast<std::uint32_t>(request.data.size());
    std::copy(request.data.begin(), request.data.end(), entry.data);
    ring.written.store(written + 1, std::memory_order_release);
    return true;
}

}  // namespace machine::service
