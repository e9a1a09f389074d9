/*
 * Keeps the registry hive in a file inside a private state directory, reaching every file through
 * the PrivateFolder's descriptor with no-follow lookups. A Lock takes an exclusive flock on a
 * sibling lock file for as long as it lives, and callers hold it across load, change and save.
 * Load first clears leftover temporaries, then records the file's identity (device, inode, size,
 * modification time) and parses the file. Save writes a per-process temporary, renames it over the
 * file, syncs the directory and records the new identity. changed_on_disk compares that recorded
 * identity with the file as it is now, so it notices another process's save.
 */
#include "machine/registry/HiveStore.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/FileText.h"
#include "common/MessageSink.h"
#include "machine/StateDirectory.h"
#include "machine/registry/HiveText.h"

namespace machine {

namespace {

constexpr const char* kHiveFile = "registry";
constexpr const char* kLockFile = "registry.lock";
constexpr const char* kTemporaryPrefix = "registry.tmp-";
// Owner read and write only; used for the hive, its temporaries and the lock file.
constexpr mode_t kFileMode = 0600;

void report(const std::string& what)
{
    standard_error().say("zephra machine: " + what);
}

// Two calls in the same second give the same text, which is why set_aside_corrupt adds a counter.
std::string utc_stamp()
{
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

}  // namespace

HiveStore::HiveStore(std::string directory)
    : m_directory(std::move(directory)), m_folder(open_state_directory(m_directory))
{
    // Every later load, save and lock checks usable() and does nothing when it is false.
    if (!m_folder.usable())
        report(m_folder.problem() + "; the registry is not kept");
}

std::string HiveStore::file_path() const
{
    return m_directory + "/" + kHiveFile;
}

HiveStore::Lock::Lock(const HiveStore& store)
    : m_fd(store.m_folder.usable()
               ? ::openat(store.m_folder.fd(), kLockFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kFileMode)
               : -1)
{
    // Waits for any other holder to let go and retries when a signal interrupts the wait; on any
    // other error the descriptor stays open without the lock.
    if (m_fd >= 0)
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
}

HiveStore::Lock::~Lock()
{
    if (m_fd >= 0)
        ::close(m_fd);  // releases the lock
}

HiveStore::Identity HiveStore::current_identity() const
{
    // A missing file or an unusable folder gives the default Identity, so two missing-file states
    // compare equal.
    struct stat st {};
    if (!m_folder.usable() || ::fstatat(m_folder.fd(), kHiveFile, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    // The modification time becomes one nanosecond count: 5 s and 7 ns give 5000000007.
    return {true, st.st_dev, st.st_ino, st.st_size,
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

bool HiveStore::changed_on_disk() const
{
    return m_folder.usable() && current_identity() != m_known;
}

std::optional<RegistryHive> HiveStore::load()
{
    if (!m_folder.usable())
        return std::nullopt;
    remove_stale_temporaries();
    // Recorded even when the file is missing, so a file that appears later reads as changed.
    m_known = current_identity();
    if (!m_known.exists)
        return std::nullopt;
    const std::optional<std::string> text = read_file_text_at(m_folder.fd(), kHiveFile);
    if (!text) {
        report("cannot read " + file_path());
        return std::nullopt;
    }
    HiveParse parsed = parse_hive(*text);
    if (!parsed.hive) {
        set_aside_corrupt(parsed.error);
        // After the rename no file is left, so the known identity becomes "missing" and only a
        // later write by someone else shows as a change.
        m_known = current_identity();
        return std::nullopt;
    }
    return std::move(parsed.hive);
}

void HiveStore::set_aside_corrupt(const std::string& error)
{
    std::string aside = "registry.corrupt-" + utc_stamp();
    struct stat st {};
    // A name already taken gets a counter: a second damaged file in the same second becomes
    // registry.corrupt-<stamp>-2, then -3, and so on.
    for (int n = 2; ::fstatat(m_folder.fd(), aside.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0; ++n)
        aside = "registry.corrupt-" + utc_stamp() + "-" + std::to_string(n);
    ::renameat(m_folder.fd(), kHiveFile, m_folder.fd(), aside.c_str());
    report("the registry file " + file_path() + " is damaged (" + error + "); kept as " + m_directory + "/" + aside +
           ", starting from the scenario's registry");
}

// A process killed while it wrote leaves its temporary file; no one else writes while the
// lock is held, so any that exist are stale.
void HiveStore::remove_stale_temporaries()
{
    for (const std::string& name : m_folder.names())
        if (name.starts_with(kTemporaryPrefix))
            ::unlinkat(m_folder.fd(), name.c_str(), 0);
}

bool HiveStore::save(const RegistryHive& hive)
{
    if (!m_folder.usable())
        return false;
    // Under the lock no one else writes: one left by a process of this id that died is stale.
    const std::string temporary = kTemporaryPrefix + std::to_string(::getpid());
    ::unlinkat(m_folder.fd(), temporary.c_str(), 0);
    // The hive is written to the temporary before the rename, so a failure at either step leaves
    // the old file in place, and the temporary is removed.
    const bool ok = create_file_text_at(m_folder.fd(), temporary, format_hive(hive), kFileMode, true) &&
                    ::renameat(m_folder.fd(), temporary.c_str(), m_folder.fd(), kHiveFile) == 0;
    if (!ok) {
        report("cannot write " + file_path() + ": " + std::strerror(errno));
        ::unlinkat(m_folder.fd(), temporary.c_str(), 0);
        return false;
    }
    // The rename itself reaches the disk with the directory.
    ::fsync(m_folder.fd());
    // Taken after this save, so the save does not read as a change on disk.
    m_known = current_identity();
    return true;
}

}  // namespace machine
