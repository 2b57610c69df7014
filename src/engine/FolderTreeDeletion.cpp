/*
 * Empties a folder tree depth first, removes single files and folders, and reports what went.
 * DeleteFolderTree checks the top folder and passes it to deleteContents; for a subfolder that
 * goes through deleteSubFolder, which empties it by calling deleteContents again and then has
 * RemoveFolder take it away. The top folder itself stays, so a caller that wants it gone calls
 * RemoveFolder afterwards. RunActive is shared by all levels: fail clears it, and the loops and
 * the levels above stop once they find it clear.
 */
#include "engine/FolderTreeDeletion.h"

#include "engine/RunFailures.h"

#include "core/engine/EngineState.h"
#include "core/engine/FileListingTexts.h"
#include "core/engine/PathRoutines.h"
#include "core/reporting/ReportPages.h"
#include "engine/FolderTreeDeletionGuard.h"
#include "engine/MessagePrompt.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosErrors.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosFind.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/DosTime.h"
#include "reporting/ReportItems.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QChar kBackslash = QLatin1Char('\\');

// Stops at three characters so that a drive root keeps its backslash: "C:\Data\" becomes
// "C:\Data", but "C:\" stays, since "C:" alone means the drive's current folder.
QString withoutTrailingBackslash(const QString &path)
{
    QString trimmed = path;
    while (trimmed.size() > 3 && trimmed.endsWith(kBackslash))
        trimmed.chop(1);
    return trimmed;
}

void showStatus(const QString &text)
{
    if (MainSyncForm)
        MainSyncForm->StatusMsg(text);
}

// Shows and logs the failure, then clears RunActive so that the levels above stop too. It returns
// false so that callers can pass the result straight on. Padding to 26 columns lines up the paths:
// "Could Not Delete File:" has 22 characters and gets four spaces.
bool fail(const char *notice, const QString &path)
{
    const QString text = QString::fromLatin1(notice).leftJustified(26) + path;
    ShowErrorMessage(text, ecMessage);
    LogRunFailure(text);
    RunActive = false;
    return false;
}

// The entry as named exactly: deleting never reaches a name that differs only in case.
QFileInfo exactEntry(const QString &dosPath)
{
    return QFileInfo(DosFs::resolveForWrite(dosPath));
}

bool deleteContents(const QString &folder);

bool deleteSubFolder(const QString &folder, const QString &name)
{
    const QString path = AddBackslash(folder) + name;
    showStatus(QStringLiteral("Deleting folder: ") + name);
    // The result is not needed: a failure inside has cleared RunActive, which is tested next and
    // keeps a half-emptied folder from being removed.
    deleteContents(path);
    if (!RunActive)
        return false;
    if (!RemoveFolder(path))
        return fail("Could Not Delete Folder:", path);
    return true;
}

// Links the search does not return (to a folder, or leading nowhere) would keep the folder
// from being removed; each goes as itself.
bool removeLinks(const QString &folder)
{
    const QDir dir(DosFs::resolveForRead(folder));
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                          QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (!RunActive)
            return false;
        // Plain files and links to files are left to the search in deleteContents. A backslash in
        // a host name would read as a path separator and lead to another entry.
        if (!entry.isSymLink() || entry.isFile() || entry.fileName().contains(kBackslash))
            continue;
        CheckForStop();
        const QString path = AddBackslash(folder) + entry.fileName();
        if (entry.isDir()) {
            if (!RemoveFolder(path))
                return fail("Could Not Delete Folder:", path);
            continue;
        }
        if (!DosFs::deleteFile(path))
            return fail("Could Not Delete File:", path);
        AddReportItem(entry.fileName(), AddBackslash(folder), QStringLiteral("0"),
                      ReportStampText(DosFs::dateTimeToDos(entry.lastModified())),
                      QStringLiteral("File Deleted"), rpDeletions);
    }
    return RunActive;
}

bool deleteContents(const QString &folder)
{
    DosFinder finder;
    TSearchRec entry;
    int found =
        finder.findFirst(AddBackslash(folder) + QStringLiteral("*.*"), DosFs::faAnyFile, entry);
    // A folder that is missing or has no entries counts as emptied.
    if (found == DosFs::deNoMoreFiles || found == DosFs::deFileNotFound
        || found == DosFs::dePathNotFound) {
        return true;
    }
    // A folder that cannot be read is not an empty one.
    if (found != DosFs::deNone)
        return fail("Could Not Delete Folder:", folder);
    // RunActive is tested before an entry is taken, so a stop noticed inside the loop still lets
    // the current entry finish.
    for (; found == DosFs::deNone && RunActive; found = finder.findNext(entry)) {
        CheckForStop();
        if (entry.Name == QLatin1String(".") || entry.Name == QLatin1String(".."))
            continue;
        if (entry.Attr & DosFs::faDirectory) {
            if (!deleteSubFolder(folder, entry.Name))
                return false;
            continue;
        }
        if (entry.Name.isEmpty())
            return true;
        const QString path = AddBackslash(folder) + entry.Name;
        if (!DeleteFileEntry(path))
            return fail("Could Not Delete File:", path);
        AddReportItem(entry.Name, AddBackslash(folder), QString::number(entry.Size),
                      ReportStampText(entry.Time), QStringLiteral("File Deleted"), rpDeletions);
    }
    // A failure further down leaves RunActive clear: the tree is not gone.
    if (!RunActive)
        return false;
    return removeLinks(folder);
}

// Steps up to the parent if the process stands in the folder about to be removed. Canonical paths
// are compared, so a different spelling still matches.
void moveCurrentFolderOutOf(const QString &folder)
{
    const QString real = RealHostPath(folder);
    if (real.isEmpty())
        return;
    if (QFileInfo(QDir::currentPath()).canonicalFilePath() == real)
        QDir::setCurrent(QFileInfo(real).path());
}

} // namespace

bool DeleteFolderTree(const QString &folder)
{
    // True here means only that nothing failed; no file has been touched.
    if (!RunActive)
        return true;
    const QString path = withoutTrailingBackslash(folder);
    // Emptying a link would delete the contents of the folder it points to.
    if (exactEntry(path).isSymLink() || IsProtectedFolder(path)) {
        ReportFolderNotDeleted(path);
        return false;
    }
    return deleteContents(path);
}

// Deletes read-only files too, and reports nothing itself; the caller does.
bool DeleteFileEntry(const QString &dosPath)
{
    // The open test is about the file itself, which a link is not.
    if (!exactEntry(dosPath).isSymLink()
        && DosFs::openFileTest(dosPath, DosFs::OpenMode::Read) != DosFs::deNone)
        return false;
    return DosFs::deleteFileAsItIs(dosPath, DosFs::ReadOnlyFiles::Delete);
}

bool RemoveFolder(const QString &folder)
{
    const QString path = withoutTrailingBackslash(folder);
    // Only paths with a drive letter are accepted; a network path such as "\\server\share" is
    // refused.
    if (path.size() < 2 || path.at(1) != QLatin1Char(':'))
        return false;
    const QFileInfo entry = exactEntry(path);
    if (!entry.isDir())
        return false;
    if (IsProtectedFolder(path)) {
        ReportFolderNotDeleted(path);
        return false;
    }
    moveCurrentFolderOutOf(path);
    // A link is deleted as a file, which leaves the folder behind it untouched.
    const bool removed = entry.isSymLink() ? DosFs::deleteFile(path) : DosFs::removeDirectory(path);
    if (!removed)
        return false;
    AddReportItem(LastPathComponent(path), path, QStringLiteral("0"), QStringLiteral("---"),
                  QStringLiteral("Folder Deleted"), rpDeletions);
    return true;
}
