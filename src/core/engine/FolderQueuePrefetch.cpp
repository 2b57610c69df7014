/*
 * Lists the host folders of a queue's pairs, source before target, and gives up the whole list as
 * soon as one folder turns out to serve in both roles.
 */
#include "core/engine/FolderQueuePrefetch.h"

#include "platform/dosfs/DosPath.h"

#include <QSet>

QStringList FoldersToReadAhead(const TFolderQueue &queue)
{
    QStringList folders;
    QSet<QString> sources;
    QSet<QString> targets;
    for (const TFolderPair &pair : queue.pairs()) {
        if (pair.isEndOfItem())
            continue;
        // A folder whose name differs on disk in case is read by the walk itself.
        const QString source = DosFs::exactHostPath(pair.Source);
        const QString target = DosFs::exactHostPath(pair.Target);
        if (source.isEmpty() || target.isEmpty())
            continue;
        // Only a clash of roles counts: a folder that is the source of several pairs is listed
        // again each time.
        if (sources.contains(target) || targets.contains(source) || source == target)
            return {};
        sources.insert(source);
        targets.insert(target);
        folders << source << target;
    }
    return folders;
}
