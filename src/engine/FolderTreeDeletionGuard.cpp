/*
 * Decides whether a DOS path is, or holds, a source folder, and words the lines for items left
 * alone. The folder queries share one comparison against two sources: the path kept in RunState
 * and the folder the source list shows at the moment of the call. Their answers can therefore
 * change when that list moves during a run.
 */
#include "engine/FolderTreeDeletionGuard.h"

#include "core/engine/RunState.h"
#include "core/engine/SourceFolderRelation.h"
#include "engine/MessagePrompt.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/ui/widgets/DirectoryListBox.h"

namespace {

QString &runSource()
{
    return RunState.RunSource;
}

TSourceRelation relationToSource(const QString &dosPath)
{
    // The source the run names, and the one the source folder list shows.
    const QString shown = MainSyncForm ? MainSyncForm->DirectoryListBox1->directory() : QString();
    return SourceRelationOf(dosPath, {runSource(), shown});
}

QString notDeletedText(const char *what, const QString &dosPath)
{
    // Pads the label to 26 characters so that the paths line up: "File Not Deleted:" has 17 and
    // gets 9 spaces.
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

bool IsProtectedFolder(const QString &dosFolder)
{
    return relationToSource(dosFolder) != TSourceRelation::None;
}

bool IsSourceFolder(const QString &dosFolder)
{
    return relationToSource(dosFolder) == TSourceRelation::Is;
}

void ReportFileNotDeleted(const QString &dosPath)
{
    ShowErrorMessage(notDeletedText("File Not Deleted:", dosPath), ecLogOnly);
}

void ReportFolderNotDeleted(const QString &dosPath)
{
    ShowErrorMessage(notDeletedText("Folder Not Deleted:", dosPath), ecLogOnly);
}
