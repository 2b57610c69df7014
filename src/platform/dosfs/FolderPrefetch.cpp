#include "platform/dosfs/FolderPrefetch.h"

#include "platform/dosfs/FolderReadAhead.h"

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace DosFs {

namespace {

// Two readers keep ahead of a walk that compares as fast as the window thread can; how far
// ahead they read bounds the memory and how old a folder's statuses can be when it is taken.
constexpr int kReaders = 2;
constexpr qsizetype kFoldersAhead = 16;

// Reads one folder as a search would: every entry's status.
std::optional<PrefetchedFolder> readAhead(const QString &hostFolder,
                                          const FolderPrefetch::Timing &timing,
                                          Host::FolderStamp *stamp)
{
    return ReadAhead::readStamped(
        hostFolder, timing, stamp,
        [](const Host::OpenFolder &folder, Host::FolderEntries &entries, PrefetchedFolder &ahead) {
            ahead.stampShowsEveryChange = folder.stampShowsEveryChange();
            const qsizetype count = entries.names.size();
            ahead.own.reserve(count);
            ahead.target.resize(count);
            for (qsizetype i = 0; i < count; ++i) {
                const QString &name = entries.names.at(i);
                const Host::FileStatus own = folder.linkStatus(name);
                // An entry that cannot be looked at fails the search: the walk sees it itself.
                if (!own.exists && own.error != ENOENT)
                    return false;
                ahead.own.append(own);
                if (own.isLink)
                    ahead.target[i] = folder.targetStatus(name);
            }
            ahead.entries = std::move(entries);
            return true;
        });
}

// The readers share the state with the walk (ReadAhead::startReaders).
class Prefetcher : public std::enable_shared_from_this<Prefetcher>
{
public:
    Prefetcher(const QStringList &hostFolders, const FolderPrefetch::Timing &timing);
    Prefetcher(const Prefetcher &) = delete;
    Prefetcher &operator=(const Prefetcher &) = delete;

    void startReaders();
    void read(); // a reader's loop
    void halt();
    void waitForReaders();
    std::optional<PrefetchedFolder> take(const QString &hostFolder);
    std::optional<PrefetchedNames> names(const QString &hostFolder);

private:
    using State = ReadAhead::SlotState;
    using Slot = ReadAhead::Slot;

    bool mayReadNext() const;
    std::optional<qsizetype> untakenSlot(const QString &hostFolder) const;
    std::optional<qsizetype> readSlot(std::unique_lock<std::mutex> &lock, const QString &hostFolder,
                                      bool taking);
    // Unlocks.
    bool stillAsRead(const Slot &slot, const QString &hostFolder,
                     std::unique_lock<std::mutex> &lock) const;

    std::mutex m_mutex;
    // Each side is woken only while it waits: a wake-up costs the waker a system call.
    std::condition_variable m_readable; // readers wait for a folder they may read
    std::condition_variable m_read;     // the walk waits for a folder being read
    int m_idleReaders = 0;
    int m_reading = 0;
    bool m_walkWaits = false;
    std::vector<Slot> m_slots; // never resized while readers run
    QHash<QString, QList<qsizetype>> m_slotsOf;
    qsizetype m_next = 0;      // the next slot a reader takes up
    qsizetype m_furthest = -1; // the furthest slot the walk has come to
    bool m_stopping = false;
    const FolderPrefetch::Timing m_timing;
};

Prefetcher::Prefetcher(const QStringList &hostFolders, const FolderPrefetch::Timing &timing)
    : m_timing(timing)
{
    m_slots.resize(size_t(hostFolders.size()));
    for (qsizetype i = 0; i < hostFolders.size(); ++i) {
        m_slots[size_t(i)].hostFolder = hostFolders.at(i);
        m_slotsOf[hostFolders.at(i)].append(i);
    }
}

void Prefetcher::startReaders()
{
    ReadAhead::startReaders(shared_from_this(),
                            int(std::min<qsizetype>(kReaders, qsizetype(m_slots.size()))));
}

void Prefetcher::halt()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_readable.notify_all();
}

void Prefetcher::waitForReaders()
{
    std::unique_lock lock(m_mutex);
    m_walkWaits = true;
    m_read.wait(lock, [this] { return !mayReadNext() && m_reading == 0; });
    m_walkWaits = false;
}

bool Prefetcher::mayReadNext() const
{
    return m_next < qsizetype(m_slots.size()) && m_next <= m_furthest + kFoldersAhead;
}

void Prefetcher::read()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idleReaders;
        m_readable.wait(lock, [this] { return m_stopping || mayReadNext(); });
        --m_idleReaders;
        if (m_stopping)
            return;
        Slot &slot = m_slots[size_t(m_next++)];
        // The walk came to it first and read it itself.
        if (slot.state != State::Waiting)
            continue;
        slot.state = State::Reading;
        ++m_reading;
        const QString hostFolder = slot.hostFolder;
        lock.unlock();
        const auto readFrom = std::chrono::steady_clock::now();
        Host::FolderStamp stamp;
        std::optional<PrefetchedFolder> folder = readAhead(hostFolder, m_timing, &stamp);
        lock.lock();
        slot.folder = std::move(folder);
        slot.stamp = stamp;
        slot.readFrom = readFrom;
        slot.state = State::Read;
        --m_reading;
        if (m_walkWaits)
            m_read.notify_one();
    }
}

std::optional<qsizetype> Prefetcher::untakenSlot(const QString &hostFolder) const
{
    const auto indices = m_slotsOf.constFind(hostFolder);
    if (indices == m_slotsOf.constEnd())
        return std::nullopt;
    for (const qsizetype index : *indices) {
        if (m_slots[size_t(index)].state != State::Taken)
            return index;
    }
    return std::nullopt;
}

// The slot of a folder the walk comes to, once a reader has read it; nullopt when no reader
// took it up yet (then the walk reads it itself, and a taking walk marks it taken).
std::optional<qsizetype> Prefetcher::readSlot(std::unique_lock<std::mutex> &lock,
                                              const QString &hostFolder, bool taking)
{
    const std::optional<qsizetype> index = untakenSlot(hostFolder);
    if (!index)
        return std::nullopt;
    Slot &slot = m_slots[size_t(*index)];
    m_furthest = std::max(m_furthest, *index);
    // Woken when half the reach is free, a reader reads eight folders a wake-up.
    if (m_idleReaders > 0 && mayReadNext() && m_next <= m_furthest + kFoldersAhead / 2)
        m_readable.notify_all();
    if (slot.state == State::Waiting) {
        if (taking)
            slot.state = State::Taken;
        return std::nullopt;
    }
    m_walkWaits = true;
    m_read.wait(lock, [&slot] { return slot.state == State::Read; });
    m_walkWaits = false;
    return index;
}

// A file rewritten in place leaves its folder's stamp as it was: what was read long ago
// (while the walk copied a large file) is read again.
bool Prefetcher::stillAsRead(const Slot &slot, const QString &hostFolder,
                             std::unique_lock<std::mutex> &lock) const
{
    const Host::FolderStamp stamp = slot.stamp;
    const auto readFrom = slot.readFrom;
    lock.unlock();
    return ReadAhead::stillAsRead(hostFolder, stamp, readFrom, m_timing);
}

std::optional<PrefetchedFolder> Prefetcher::take(const QString &hostFolder)
{
    std::unique_lock lock(m_mutex);
    const std::optional<qsizetype> index = readSlot(lock, hostFolder, true);
    if (!index)
        return std::nullopt;
    Slot &slot = m_slots[size_t(*index)];
    slot.state = State::Taken;
    std::optional<PrefetchedFolder> folder = std::move(slot.folder);
    slot.folder.reset();
    if (!folder || !stillAsRead(slot, hostFolder, lock))
        return std::nullopt;
    return folder;
}

std::optional<PrefetchedNames> Prefetcher::names(const QString &hostFolder)
{
    std::unique_lock lock(m_mutex);
    const std::optional<qsizetype> index = readSlot(lock, hostFolder, false);
    if (!index)
        return std::nullopt;
    const Slot &slot = m_slots[size_t(*index)];
    if (!slot.folder)
        return std::nullopt;
    PrefetchedNames names{slot.folder->entries, slot.stamp, slot.folder->stampShowsEveryChange};
    if (!stillAsRead(slot, hostFolder, lock))
        return std::nullopt;
    return names;
}

std::shared_ptr<Prefetcher> g_prefetcher;
FolderPrefetch::Timing g_timing;

} // namespace

FolderPrefetch::Timing FolderPrefetch::timing()
{
    return g_timing;
}

void FolderPrefetch::setTiming(const Timing &timing)
{
    g_timing = timing;
}

void FolderPrefetch::start(const QStringList &hostFolders)
{
    stop();
    if (hostFolders.isEmpty())
        return;
    g_prefetcher = std::make_shared<Prefetcher>(hostFolders, g_timing);
    g_prefetcher->startReaders();
}

void FolderPrefetch::stop()
{
    if (g_prefetcher)
        g_prefetcher->halt();
    g_prefetcher.reset();
}

void FolderPrefetch::waitForReaders()
{
    if (g_prefetcher)
        g_prefetcher->waitForReaders();
}

std::optional<PrefetchedFolder> FolderPrefetch::take(const QString &hostFolder)
{
    if (!g_prefetcher)
        return std::nullopt;
    return g_prefetcher->take(hostFolder);
}

std::optional<PrefetchedNames> FolderPrefetch::names(const QString &hostFolder)
{
    if (!g_prefetcher)
        return std::nullopt;
    return g_prefetcher->names(hostFolder);
}

} // namespace DosFs
