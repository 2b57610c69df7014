// Creating the target folders of a run and removing those it left empty.
#include "engine/TargetFolders.h"

#include "engine/RunFailures.h"

#include "core/engine/PathRoutines.h"
#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosNameFold.h"
#include "platform/dosfs/DosPath.h"
#include "reporting/LogWriter.h"
#include "reporting/ReportItems.h"

#include <exception>

namespace {

const QChar kBackslash = QLatin1Char('\\');

QString messageLine(const QString &label, const QString &detail)
{
    return label.leftJustified(26) + detail;
}

void reportMissingFolder(const QString &path)
{
    AddReportItem({}, {}, {}, {},
                  messageLine(QStringLiteral("Possible disconnected drive: "), path.left(1)),
                  rpMessages);
    AddReportItem({}, {}, {}, {},
                  messageLine(QStringLiteral("Could not create/goto folder: "), path), rpMessages);
    WriteLog(QStringLiteral("Could not create/goto folder: ") + path, lcAppError);
    // The files chosen for it cannot be copied.
    NoteRunFailure();
}

} // namespace

bool TMainSyncForm::CreateDirectory(const QString &path, const QObject *sender,
                                    const QString &exactBelow)
{
    const QString folder = FolderToCreate(path);
    // A folder named like another in a case only is another folder, where the medium keeps
    // case apart: DIR never fills Dir.
    const auto exists = [&] {
        return exactBelow.isEmpty() || !DosFs::namesBelow(exactBelow, folder)
                   ? DosFs::directoryExists(folder)
                   : DosFs::directoryExistsBelow(exactBelow, folder);
    };
    if (exists())
        return true;
    try {
        QString parent = FolderPartOf(folder);
        if (parent.size() > 3) {
            if (parent.endsWith(kBackslash))
                parent.chop(1);
            if (CreateDirectory(parent, sender, exactBelow))
                DosFs::createDirectory(folder);
        } else {
            DosFs::createDirectory(folder);
        }
    } catch (const std::exception &) {
        WriteLog(QStringLiteral("Could not create folder: ") + folder, lcAppError);
        NoteRunFailure();
        return false;
    }

    if (!exists()) {
        reportMissingFolder(folder);
        return false;
    }
    DirDelList.append(folder);
    const QString label = sender == PreReportButton ? QStringLiteral("Need to Create Folder: ")
                                                    : QStringLiteral("Creating Folder: ");
    WriteLog(label + folder, lcFolderCreated);
    return true;
}

void RemoveCreatedFolders()
{
    if (DirDelList.isEmpty())
        return;
    if (MainSyncForm)
        MainSyncForm->StatusMsg(QStringLiteral("Working....."));
    // Newest first: a created parent whose created children went is empty in its turn.
    while (!DirDelList.isEmpty())
        DosFs::removeDirectory(DirDelList.takeLast());
}

QString GotoTargetSubFolder(const QString &target)
{
    TMainSyncForm *form = MainSyncForm;
    if (!form || !form->CreateSubFolder->isChecked())
        return target;
    // The source folder list keeps its folder in SyncSource.
    const QString sourceName = LastPathComponent(FolderToCreate(form->SyncSource->text()));
    const QString targetName = LastPathComponent(FolderToCreate(target));
    if (sourceName.isEmpty() || SameDosName(targetName, sourceName))
        return target;
    const QString subFolder = AddBackslash(target) + sourceName;
    form->CreateDirectory(subFolder, form);
    return DosFs::directoryExists(subFolder) ? subFolder : QString();
}
