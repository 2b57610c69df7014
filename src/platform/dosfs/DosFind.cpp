#include "platform/dosfs/DosFind.h"

#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosErrors.h"
#include "platform/dosfs/DosMask.h"
#include "platform/dosfs/DosNameFold.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/DosTime.h"
#include "platform/dosfs/FaultInjection.h"
#include "platform/dosfs/FolderPrefetch.h"
#include "platform/dosfs/FolderTreePrefetch.h"
#include "platform/dosfs/HostAttributes.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>

namespace {

using namespace DosFs;

struct FolderAndMask
{
    QString folder;
    QString mask;
};

std::optional<FolderAndMask> splitMask(const QString &dosPathWithMask)
{
    const qsizetype slash = std::max(dosPathWithMask.lastIndexOf(QLatin1Char('\\')),
                                     dosPathWithMask.lastIndexOf(QLatin1Char('/')));
    if (slash >= 0)
        return FolderAndMask{dosPathWithMask.left(slash + 1), dosPathWithMask.mid(slash + 1)};
    if (dosPathWithMask.size() >= 2 && dosPathWithMask.at(1) == QLatin1Char(':'))
        return FolderAndMask{dosPathWithMask.left(2) + QLatin1Char('\\'), dosPathWithMask.mid(2)};
    return std::nullopt;
}

int folderError(int err)
{
    return err == ENOENT ? int(dePathNotFound) : errnoToDosError(err);
}

bool lessByName(const TSearchRec &a, const TSearchRec &b)
{
    const int folded = CompareDosNames(a.Name, b.Name);
    return folded != 0 ? folded < 0 : a.Name < b.Name;
}

bool attributesAsked(int attr, int attrMask)
{
    for (const int bit : {int(faHidden), int(faSystem), int(faDirectory)}) {
        if ((attr & bit) && !(attrMask & bit))
            return false;
    }
    return true;
}

// The entry as a search shows it, or nullopt for what a search never returns. *error is the
// errno of an entry that is there but cannot be looked at: its folder cannot be fully read.
// targetOf gives the status of what a link leads to.
template<typename TargetStatus>
std::optional<TSearchRec> searchEntry(const Host::FileStatus &own, TargetStatus targetOf,
                                      const QString &hostFolder, const QString &name, bool readKept,
                                      int *error)
{
    if (!own.exists) {
        if (own.error != ENOENT)
            *error = own.error;
        return std::nullopt;
    }
    const Host::FileStatus status = own.isLink ? targetOf() : own;
    if (!status.exists || !(status.isRegular || status.isDir))
        return std::nullopt;
    // Following a folder link could loop, or lead a deletion out of its folder.
    if (own.isLink && status.isDir)
        return std::nullopt;
    const qint64 size = status.isDir ? 0 : status.size;
    if (!readKept)
        return TSearchRec{name, size, hostTimeToSearchStamp(status.mtime),
                          Host::statusAttributes(name, status), true};
    return TSearchRec{name, size, hostTimeToSearchStamp(status.mtime),
                      Host::dosAttributes(Host::joinPath(hostFolder, name), status)};
}

std::optional<TSearchRec> dotEntry(const Host::FileStatus &status, const QString &name)
{
    if (!status.exists)
        return std::nullopt;
    return TSearchRec{name, 0, hostTimeToDos(status.mtime), faDirectory};
}

} // namespace

int DosFinder::findFirst(const QString &dosPathWithMask, int attrMask, TSearchRec &rec,
                         Reading reading)
{
    close();
    const std::optional<FolderAndMask> parts = splitMask(dosPathWithMask);
    if (!parts) {
        setLastError(dePathNotFound);
        return dePathNotFound;
    }
    const QString hostFolder = resolveForRead(parts->folder);
    if (hostFolder.isEmpty()) {
        const int error = locateDosPath(parts->folder).error;
        setLastError(error);
        return error;
    }
    // A listing of files alone may come from the folders read ahead of a run's walk.
    // A walk into every sub-folder takes its folders from the tree read ahead of it.
    std::optional<PrefetchedFolder> ahead;
    if (!folderReadFault(hostFolder)) {
        if (reading == Reading::FoldersOnly && parts->mask == QLatin1String("*.*"))
            ahead = FolderTreePrefetch::take(hostFolder);
        else if (!(attrMask & faDirectory) && reading != Reading::FoldersOnly)
            ahead = FolderPrefetch::take(hostFolder);
    }
    std::optional<Host::OpenFolder> folder;
    if (!ahead)
        folder.emplace(hostFolder);
    if (folder && folder->error()) {
        const int error = folderError(folder->error());
        setLastError(error);
        return error;
    }
    const Host::FolderEntries entries = ahead ? std::move(ahead->entries) : folder->entries();
    if (entries.error) {
        // An unreadable folder is a failure, never an empty one.
        const int error = folderError(entries.error);
        setLastError(error);
        return error;
    }
    const auto ownStatus = [&](qsizetype i) {
        return ahead ? ahead->own.at(i) : folder->linkStatus(entries.names.at(i));
    };

    QList<TSearchRec> dots;
    // A drive's root has no "." and "..", as on DOS.
    if ((attrMask & faDirectory) && !locateDosPath(parts->folder).components.isEmpty()) {
        for (const QString &name : {QStringLiteral("."), QStringLiteral("..")}) {
            if (!matchesMask(name, parts->mask))
                continue;
            const Host::FileStatus status = !ahead        ? folder->targetStatus(name)
                                            : name == "." ? ahead->dots[0]
                                                          : ahead->dots[1];
            if (const std::optional<TSearchRec> entry = dotEntry(status, name))
                dots.append(*entry);
        }
    }
    for (const QString &name : entries.unnamed) {
        if (matchesMask(name, parts->mask))
            m_passedOver.append(name);
    }
    // Hidden and system decide whether an entry is found unless the mask takes both.
    const bool readKept = reading != Reading::AttributesOnDemand
                          || (attrMask & (faHidden | faSystem)) != (faHidden | faSystem);
    const bool foldersOnly = reading == Reading::FoldersOnly;
    // A folder that can be read but not entered would read as empty: the first status call
    // that fails tells. Where every entry was passed by, one of them is looked at for that.
    const auto entryFailed = [this](int entryError) {
        close();
        const int error = folderError(entryError);
        setLastError(error);
        return error;
    };
    qsizetype unlookedFile = -1;
    bool looked = false;
    for (qsizetype i = 0; i < entries.names.size(); ++i) {
        const QString &name = entries.names.at(i);
        if (!matchesMask(name, parts->mask))
            continue;
        // A name with a backslash cannot be named in DOS form.
        if (name.contains(QLatin1Char('\\'))) {
            m_passedOver.append(name);
            continue;
        }
        if (foldersOnly && entries.kinds.at(i) == DT_REG) {
            if (unlookedFile < 0)
                unlookedFile = i;
            continue;
        }
        if (foldersOnly && Host::isSpecialKind(entries.kinds.at(i))) {
            m_passedOver.append(name);
            continue;
        }
        int entryError = 0;
        looked = true;
        const auto targetOf = [&] {
            return ahead ? ahead->target.at(i) : folder->targetStatus(name);
        };
        const std::optional<TSearchRec> entry =
            searchEntry(ownStatus(i), targetOf, hostFolder, name, readKept, &entryError);
        if (entryError)
            return entryFailed(entryError);
        if (!entry)
            m_passedOver.append(name);
        else if (foldersOnly && !(entry->Attr & faDirectory))
            continue;
        else if (attributesAsked(entry->Attr, attrMask))
            m_entries.append(*entry);
    }
    if (!looked && unlookedFile >= 0) {
        const Host::FileStatus probe = ownStatus(unlookedFile);
        if (!probe.exists && probe.error != ENOENT)
            return entryFailed(probe.error);
    }
    std::sort(m_entries.begin(), m_entries.end(), lessByName);
    std::sort(m_passedOver.begin(), m_passedOver.end(), [](const QString &a, const QString &b) {
        const int folded = CompareDosNames(a, b);
        return folded != 0 ? folded < 0 : a < b;
    });
    m_entries = dots + m_entries;
    return findNext(rec);
}

int DosFinder::findNext(TSearchRec &rec)
{
    if (m_next >= m_entries.size()) {
        setLastError(deNoMoreFiles);
        return deNoMoreFiles;
    }
    rec = m_entries.at(m_next++);
    setLastError(deNone);
    return deNone;
}

void DosFinder::close()
{
    m_entries.clear();
    m_passedOver.clear();
    m_next = 0;
}
