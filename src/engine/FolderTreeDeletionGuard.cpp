#include "engine/FolderTreeDeletionGuard.h"

#include "core/engine/RunState.h"
#include "engine/MessagePrompt.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosPath.h"
#include "platform/ui/widgets/DirectoryListBox.h"

#include <QFileInfo>

namespace {

QString &runSource()
{
    return RunState.RunSource;
}

QString realPathOfHost(const QString &hostPath)
{
    if (hostPath.isEmpty())
        return {};
    const QFileInfo info(hostPath);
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
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix);
}

QStringList sourceHostPaths()
{
    QStringList sources;
    for (const QString &dosFolder :
         {runSource(), MainSyncForm ? MainSyncForm->DirectoryListBox1->directory() : QString()}) {
        if (dosFolder.isEmpty())
            continue;
        // A source is what a reader of it sees.
        const QString real = QFileInfo(DosFs::resolveForRead(dosFolder)).canonicalFilePath();
        if (!real.isEmpty())
            sources.append(real);
    }
    return sources;
}

enum class Relation { None, Holds, Is };

Relation relationToSource(const QString &dosPath)
{
    const QStringList sources = sourceHostPaths();
    if (sources.isEmpty())
        return Relation::None;
    QString dosFolder = dosPath;
    while (dosFolder.size() > 3 && dosFolder.endsWith(QLatin1Char('\\')))
        dosFolder.chop(1);
    // Both the exact name and the one a look-up would find.
    const QString candidates[] = {realPathOfHost(DosFs::resolveForWrite(dosFolder)),
                                  realPathOfHost(DosFs::resolveForRead(dosFolder))};
    Relation relation = Relation::None;
    for (const QString &candidate : candidates) {
        for (const QString &source : sources) {
            if (!candidate.isEmpty() && candidate == source)
                return Relation::Is;
            if (isSameOrBelow(source, candidate))
                relation = Relation::Holds;
        }
    }
    return relation;
}

QString notDeletedText(const char *what, const QString &dosPath)
{
    return QString::fromLatin1(what).leftJustified(26) + dosPath;
}

} // namespace

void SetProtectedSourceFolder(const QString &dosFolder)
{
    runSource() = dosFolder;
}

QString ProtectedSourceFolder()
{
    return runSource();
}

QString RealHostPath(const QString &dosPath)
{
    return realPathOfHost(DosFs::resolveForWrite(dosPath));
}

bool IsProtectedFolder(const QString &dosFolder)
{
    return relationToSource(dosFolder) != Relation::None;
}

bool IsSourceFolder(const QString &dosFolder)
{
    return relationToSource(dosFolder) == Relation::Is;
}

void ReportFileNotDeleted(const QString &dosPath)
{
    ShowErrorMessage(notDeletedText("File Not Deleted:", dosPath), ecLogOnly);
}

void ReportFolderNotDeleted(const QString &dosPath)
{
    ShowErrorMessage(notDeletedText("Folder Not Deleted:", dosPath), ecLogOnly);
}
