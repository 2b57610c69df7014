/*
 * Judges a folder against the source folders by comparing host paths as text. SourceRelationOf
 * makes the sources canonical, derives two candidate paths for the folder and compares every pair
 * until one is equal; RealHostPath gives the same form of path for a single name. An empty path
 * means that nothing was found, and it matches nothing.
 */
#include "core/engine/SourceFolderRelation.h"

#include "platform/dosfs/DosPath.h"

#include <QFileInfo>

namespace {

QString realPathOfHost(const QString &hostPath)
{
    if (hostPath.isEmpty())
        return {};
    const QFileInfo info(hostPath);
    // canonicalFilePath is empty for a missing file. A link whose target is gone still gets a
    // path, because only its parent is resolved.
    if (!info.isSymLink())
        return info.canonicalFilePath();
    // A link is judged by where it stands, not by where it leads: removing it harms no target.
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (parent.isEmpty())
        return {};
    return parent == QLatin1String("/") ? parent + info.fileName()
                                        : parent + QLatin1Char('/') + info.fileName();
}

bool isSameOrBelow(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    if (path == folder)
        return true;
    // The closing slash keeps /data/ab from counting as below /data/a; the root already ends in
    // one.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix);
}

QStringList sourceHostPaths(const QStringList &sourceDosFolders)
{
    QStringList sources;
    for (const QString &dosFolder : sourceDosFolders) {
        if (dosFolder.isEmpty())
            continue;
        // A source is what a reader of it sees.
        const QString real = QFileInfo(DosFs::resolveForRead(dosFolder)).canonicalFilePath();
        if (!real.isEmpty())
            sources.append(real);
    }
    return sources;
}

} // namespace

TSourceRelation SourceRelationOf(const QString &dosPath, const QStringList &sourceDosFolders)
{
    const QStringList sources = sourceHostPaths(sourceDosFolders);
    if (sources.isEmpty())
        return TSourceRelation::None;
    QString dosFolder = dosPath;
    while (dosFolder.size() > 3 && dosFolder.endsWith(QLatin1Char('\\')))
        dosFolder.chop(1);
    // Both the exact name and the one a look-up would find.
    const QString candidates[] = {realPathOfHost(DosFs::resolveForWrite(dosFolder)),
                                  realPathOfHost(DosFs::resolveForRead(dosFolder))};
    TSourceRelation relation = TSourceRelation::None;
    for (const QString &candidate : candidates) {
        for (const QString &source : sources) {
            // An equal path ends the search, while Holds is only remembered, as a later pair may
            // still give Is. With the source /data/src, /data gives Holds and /data/src/sub gives
            // None.
            if (!candidate.isEmpty() && candidate == source)
                return TSourceRelation::Is;
            if (isSameOrBelow(source, candidate))
                relation = TSourceRelation::Holds;
        }
    }
    return relation;
}

QString RealHostPath(const QString &dosPath)
{
    return realPathOfHost(DosFs::resolveForWrite(dosPath));
}
