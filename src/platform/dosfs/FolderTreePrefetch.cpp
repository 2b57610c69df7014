#include "platform/dosfs/FolderTreePrefetch.h"

#include "platform/dosfs/DosNameFold.h"
#include "platform/dosfs/FolderReadAhead.h"

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <vector>

namespace DosFs {

namespace {

constexpr int kReaders = 2;
// What the readers may hold that the walk has not taken yet: the walk takes the folders in
// its own order, and a tree can be larger than the memory a run should take.
constexpr qsizetype kNamesAhead = 200000;
constexpr qsizetype kFoldersAhead = 8192;

// What a search for sub-folders looks at: the status of every entry that is no file by its
// kind, of the first file (such a search looks at one where it looked at nothing else), and
// of "." and "..". nullopt where anything failed, changed meanwhile or changed just before,
// so that the walk meets the folder itself.
std::optional<PrefetchedFolder> readFolders(const QString &hostFolder,
                                            const FolderPrefetch::Timing &timing,
                                            Host::FolderStamp *stamp)
{
    return ReadAhead::readStamped(
        hostFolder, timing, stamp,
        [](const Host::OpenFolder &folder, Host::FolderEntries &entries, PrefetchedFolder &ahead) {
            // Files after the first are passed by unseen: they are not kept either, so that a
            // large tree read ahead holds little more than its folders' names.
            ahead.entries.unnamed = entries.unnamed;
            bool fileKept = false;
            for (qsizetype i = 0; i < entries.names.size(); ++i) {
                const QString &name = entries.names.at(i);
                const unsigned char kind = entries.kinds.at(i);
                const bool unlooked = Host::isSpecialKind(kind) || name.contains(QLatin1Char('\\'));
                if (kind == DT_REG && !unlooked && fileKept)
                    continue;
                fileKept = fileKept || (kind == DT_REG && !unlooked);
                ahead.entries.names.append(name);
                ahead.entries.kinds.append(kind);
                ahead.own.append(Host::FileStatus());
                ahead.target.append(Host::FileStatus());
                if (unlooked)
                    continue;
                const Host::FileStatus own = folder.linkStatus(name);
                if (!own.exists && own.error != ENOENT)
                    return false;
                ahead.own.last() = own;
                if (own.isLink)
                    ahead.target.last() = folder.targetStatus(name);
            }
            ahead.dots = {folder.targetStatus(QStringLiteral(".")),
                          folder.targetStatus(QStringLiteral(".."))};
            return true;
        });
}

// The sub-folders the walk enters, in the order it enters them.
QStringList subFolders(const PrefetchedFolder &folder)
{
    QStringList names;
    for (qsizetype i = 0; i < folder.entries.names.size(); ++i) {
        const Host::FileStatus &own = folder.own.at(i);
        if (own.exists && own.isDir && !own.isLink)
            names.append(folder.entries.names.at(i));
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = CompareDosNames(a, b);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

// The readers share the state with the walk (ReadAhead::startReaders).
class TreeReader : public std::enable_shared_from_this<TreeReader>
{
public:
    TreeReader(const QString &hostRoot, const FolderPrefetch::Timing &timing);

    const QString &root() const { return m_root; }
    void startReaders();
    void read(); // a reader's loop
    void halt();
    std::optional<PrefetchedFolder> take(const QString &hostFolder);

private:
    using State = ReadAhead::SlotState;
    using Slot = ReadAhead::Slot;

    bool mayReadNext() const;
    qsizetype addSlot(const QString &hostFolder);
    void addSubFolders(const QString &hostFolder, const PrefetchedFolder &folder);
    std::optional<PrefetchedFolder> readForTheWalk(std::unique_lock<std::mutex> &lock,
                                                   qsizetype index);

    const QString m_root;
    const FolderPrefetch::Timing m_timing;
    std::mutex m_mutex;
    std::condition_variable m_readable; // readers wait for a folder they may read
    std::condition_variable m_read;     // the walk waits for a folder being read
    int m_idleReaders = 0;
    bool m_walkWaits = false;
    bool m_stopping = false;
    std::deque<Slot> m_slots; // grows at its end only: a slot stays where it is
    QHash<QString, qsizetype> m_slotOf;
    std::vector<qsizetype> m_toRead; // the next one last: depth first, as the walk goes
    qsizetype m_foldersHeld = 0;
    qsizetype m_namesHeld = 0;
};

TreeReader::TreeReader(const QString &hostRoot, const FolderPrefetch::Timing &timing)
    : m_root(hostRoot), m_timing(timing)
{
    m_toRead.push_back(addSlot(hostRoot));
}

qsizetype TreeReader::addSlot(const QString &hostFolder)
{
    const qsizetype index = qsizetype(m_slots.size());
    m_slots.emplace_back().hostFolder = hostFolder;
    m_slotOf.insert(hostFolder, index);
    return index;
}

void TreeReader::startReaders()
{
    ReadAhead::startReaders(shared_from_this(), kReaders);
}

void TreeReader::halt()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_readable.notify_all();
}

bool TreeReader::mayReadNext() const
{
    return !m_toRead.empty() && m_foldersHeld < kFoldersAhead && m_namesHeld < kNamesAhead;
}

// The first sub-folder is read next, as the walk enters it next.
void TreeReader::addSubFolders(const QString &hostFolder, const PrefetchedFolder &folder)
{
    const QStringList names = subFolders(folder);
    for (auto name = names.crbegin(); name != names.crend(); ++name) {
        const QString path = Host::joinPath(hostFolder, *name);
        if (!m_slotOf.contains(path))
            m_toRead.push_back(addSlot(path));
    }
    if (!names.isEmpty() && m_idleReaders > 0)
        m_readable.notify_all();
}

void TreeReader::read()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idleReaders;
        m_readable.wait(lock, [this] { return m_stopping || mayReadNext(); });
        --m_idleReaders;
        if (m_stopping)
            return;
        Slot &slot = m_slots[size_t(m_toRead.back())];
        m_toRead.pop_back();
        slot.state = State::Reading;
        const QString hostFolder = slot.hostFolder;
        lock.unlock();
        const auto readFrom = std::chrono::steady_clock::now();
        Host::FolderStamp stamp;
        std::optional<PrefetchedFolder> folder = readFolders(hostFolder, m_timing, &stamp);
        lock.lock();
        if (folder) {
            addSubFolders(hostFolder, *folder);
            ++m_foldersHeld;
            m_namesHeld += folder->entries.names.size();
        }
        slot.folder = std::move(folder);
        slot.stamp = stamp;
        slot.readFrom = readFrom;
        slot.state = State::Read;
        if (m_walkWaits)
            m_read.notify_one();
    }
}

// A folder no reader has come to yet: the walk reads it as a reader would, so that the
// readers go on below it. The lock is released while it reads.
std::optional<PrefetchedFolder> TreeReader::readForTheWalk(std::unique_lock<std::mutex> &lock,
                                                           qsizetype index)
{
    m_toRead.erase(std::find(m_toRead.begin(), m_toRead.end(), index));
    Slot &slot = m_slots[size_t(index)];
    slot.state = State::Taken;
    const QString hostFolder = slot.hostFolder;
    lock.unlock();
    Host::FolderStamp stamp;
    std::optional<PrefetchedFolder> folder = readFolders(hostFolder, m_timing, &stamp);
    lock.lock();
    if (folder)
        addSubFolders(hostFolder, *folder);
    return folder;
}

std::optional<PrefetchedFolder> TreeReader::take(const QString &hostFolder)
{
    std::unique_lock lock(m_mutex);
    const auto found = m_slotOf.constFind(hostFolder);
    if (found == m_slotOf.constEnd())
        return std::nullopt;
    Slot &slot = m_slots[size_t(*found)];
    if (slot.state == State::Taken)
        return std::nullopt;
    if (slot.state == State::Waiting)
        return readForTheWalk(lock, *found);
    m_walkWaits = true;
    m_read.wait(lock, [&slot] { return slot.state == State::Read; });
    m_walkWaits = false;
    slot.state = State::Taken;
    std::optional<PrefetchedFolder> folder = std::move(slot.folder);
    slot.folder.reset();
    if (folder) {
        --m_foldersHeld;
        m_namesHeld -= folder->entries.names.size();
        if (m_idleReaders > 0 && mayReadNext())
            m_readable.notify_all();
    }
    const Host::FolderStamp stamp = slot.stamp;
    const auto readFrom = slot.readFrom;
    lock.unlock();
    if (!folder || !ReadAhead::stillAsRead(hostFolder, stamp, readFrom, m_timing))
        return std::nullopt;
    return folder;
}

std::shared_ptr<TreeReader> g_tree;

} // namespace

void FolderTreePrefetch::start(const QString &hostRoot)
{
    stop();
    if (hostRoot.isEmpty())
        return;
    g_tree = std::make_shared<TreeReader>(hostRoot, FolderPrefetch::timing());
    g_tree->startReaders();
}

void FolderTreePrefetch::stop()
{
    if (g_tree)
        g_tree->halt();
    g_tree.reset();
}

bool FolderTreePrefetch::reads(const QString &hostRoot)
{
    return g_tree && g_tree->root() == hostRoot;
}

std::optional<PrefetchedFolder> FolderTreePrefetch::take(const QString &hostFolder)
{
    if (!g_tree)
        return std::nullopt;
    return g_tree->take(hostFolder);
}

} // namespace DosFs
