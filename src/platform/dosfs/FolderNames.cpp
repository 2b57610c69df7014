#include "platform/dosfs/FolderNames.h"

#include <atomic>
#include <ctime>
#include <sys/vfs.h>

namespace DosFs {

namespace {

// Each thread keeps its own names; a reader on another thread never sees them.
thread_local FolderNamesScope *t_scope = nullptr;

thread_local int t_answered = 0;

std::atomic<qint64> g_settledAfterMs{2000};

QString keyOf(const QString &hostFolder)
{
    QString key = hostFolder;
    while (key.size() > 1 && key.endsWith(QLatin1Char('/')))
        key.chop(1);
    return key;
}

} // namespace

struct FolderNamesAccess
{
    static QHash<QString, FolderNamesScope::Kept> &kept(FolderNamesScope &scope)
    {
        return scope.m_kept;
    }
};

FolderNamesScope::FolderNamesScope()
{
    if (!t_scope)
        t_scope = this;
}

FolderNamesScope::~FolderNamesScope()
{
    if (t_scope == this)
        t_scope = nullptr;
}

namespace FolderNames {

std::chrono::milliseconds settledAfter()
{
    return std::chrono::milliseconds(g_settledAfterMs.load());
}

void setSettledAfter(std::chrono::milliseconds settled)
{
    g_settledAfterMs.store(settled.count());
}

bool active()
{
    return t_scope != nullptr;
}

int answered()
{
    return t_answered;
}

bool stampsShowEveryChange(int folderFd)
{
    struct statfs fs;
    if (::fstatfs(folderFd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0xF2F52010: // f2fs
    case 0xCA451A4E: // bcachefs
    case 0x2FC12FC1: // zfs
    case 0x4D44:     // vfat
    case 0x2011BAB0: // exfat
    case 0x7366746E: // ntfs3
        return true;
    default:
        return false;
    }
}

std::optional<Host::FolderEntries> lookUp(const QString &hostFolder,
                                          const Host::FolderStamp &current)
{
    if (!t_scope)
        return std::nullopt;
    auto &kept = FolderNamesAccess::kept(*t_scope);
    const auto found = kept.constFind(keyOf(hostFolder));
    if (found == kept.constEnd())
        return std::nullopt;
    if (!(found->stamp == current)) {
        kept.erase(found);
        return std::nullopt;
    }
    ++t_answered;
    return found->entries;
}

std::optional<Host::FolderEntries> lookUp(const QString &hostFolder)
{
    if (!t_scope || !FolderNamesAccess::kept(*t_scope).contains(keyOf(hostFolder)))
        return std::nullopt;
    const std::optional<Host::FolderStamp> current = Host::folderStamp(hostFolder);
    if (!current) {
        FolderNamesAccess::kept(*t_scope).remove(keyOf(hostFolder));
        return std::nullopt;
    }
    return lookUp(hostFolder, *current);
}

qint64 readStart()
{
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void keep(const QString &hostFolder, const Host::FolderStamp &stamp, qint64 readStart,
          const Host::FolderEntries &entries)
{
    if (!t_scope)
        return;
    const qint64 settledBy = readStart - g_settledAfterMs.load() * 1000000;
    // A folder changed just before it was read could change again within the same tick of the
    // file system's clock without its stamp showing it; a stamp ahead of the clock is no better.
    if (stamp.modified > settledBy || stamp.changed > settledBy)
        return;
    FolderNamesAccess::kept(*t_scope).insert(keyOf(hostFolder), {stamp, entries});
}

void forgetAll()
{
    if (t_scope)
        FolderNamesAccess::kept(*t_scope).clear();
}

} // namespace FolderNames

} // namespace DosFs
