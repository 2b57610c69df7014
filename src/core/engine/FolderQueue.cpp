#include "core/engine/FolderQueue.h"

#include "core/engine/EngineState.h"
#include "core/engine/PathRoutines.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosFind.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/FolderTreePrefetch.h"

const QString TFolderQueue::kEndOfItem = QStringLiteral("Next");

bool TFolderPair::isEndOfItem() const
{
    return Source == TFolderQueue::kEndOfItem && Target == TFolderQueue::kEndOfItem;
}

void TFolderQueue::append(const QString &source, const QString &target)
{
    m_pairs.append({source, target});
}

void TFolderQueue::appendEndOfItem(int batchRow)
{
    m_pairs.append({kEndOfItem, kEndOfItem, batchRow});
}

void TFolderQueue::setBatchRow(qsizetype first, int batchRow)
{
    for (qsizetype i = std::max<qsizetype>(first, 0); i < m_pairs.size(); ++i)
        m_pairs[i].BatchRow = batchRow;
}

TFolderPair TFolderQueue::takeFirst()
{
    return m_pairs.takeFirst();
}

namespace {

int addPairs(const QString &source, const QString &target,
             const std::optional<DosFs::FolderId> &targetFolder, const TFolderWalk &walk)
{
    FolderQueue.append(source, target);
    // Read the folder's entries first, so the walk below does not hold a search open.
    QStringList folders;
    DosFinder finder;
    TSearchRec rec;
    const QString base = AddBackslash(source);
    for (int result = finder.findFirst(base + QStringLiteral("*.*"), DosFs::faDirectory, rec,
                                       DosFinder::Reading::FoldersOnly);
         result == 0; result = finder.findNext(rec)) {
        if (rec.Name == QLatin1String(".") || rec.Name == QLatin1String(".."))
            continue;
        if (!(rec.Attr & DosFs::faDirectory))
            continue;
        // The target inside its source: entering it would copy the copies, one level deeper
        // each run, and list the source's files for deletion. Passing it over is the run doing
        // its job, so it leaves the run clean: a nightly backup kept inside its source ends 0.
        if (targetFolder && DosFs::folderId(base + rec.Name) == targetFolder) {
            if (walk.targetSkipped)
                walk.targetSkipped(QStringLiteral("Target Folder Skipped:").leftJustified(26) + base
                                   + rec.Name);
            continue;
        }
        folders.append(rec.Name);
    }
    finder.close();

    int count = 0;
    for (const QString &name : folders) {
        if (walk.stopRequested && walk.stopRequested())
            return -1;
        const int below = addPairs(base + name, AddBackslash(target) + name, targetFolder, walk);
        if (below < 0)
            return -1;
        count += below + 1;
        if (walk.folderQueued)
            walk.folderQueued();
    }
    return count;
}

} // namespace

int AddSubFolderPairs(const QString &source, const QString &target, const TFolderWalk &walk)
{
    const DosFs::FolderTreePrefetchScope readAhead(DosFs::resolveForRead(source));
    return addPairs(source, target, DosFs::folderId(target), walk);
}
