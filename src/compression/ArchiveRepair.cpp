#include "compression/ArchiveRepair.h"

#include "compression/ArchiveResults.h"
#include "compression/FolderArchives.h"
#include "engine/RunControls.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/DialogFilter.h"
#include "platform/DialogService.h"
#include "platform/DosPath.h"
#include "platform/ZipKit.h"

namespace {

QString chooseArchive(TMainSyncForm *form)
{
    const QString filter = QStringLiteral("(*") + ArchiveExtension + QStringLiteral(")|*")
                           + ArchiveExtension + QStringLiteral("|All files (*.*)|*.*");
    return DialogService::instance().getOpenFileName(form, QStringLiteral("Fix Compressed File"),
                                                     QString(), toQtFilter(filter),
                                                     QStringLiteral("ZIP"));
}

void tellArchiveState(TMainSyncForm *form, const QString &state)
{
    DialogService::instance().messageBox(QStringLiteral("Compressed file: ")
                                             + form->ZipControl->ZipFileName() + state,
                                         QStringLiteral("Information"),
                                         DialogService::MessageKind::Information,
                                         DialogService::Ok, form);
}

void repairArchive(TMainSyncForm *form, const QString &hostPath)
{
    ZipKit *kit = form->ZipControl;
    // The program names files in DOS form; a file no drive maps keeps its host path.
    const QString dosPath = DosFs::toDosPath(hostPath);
    kit->setZipFileName(dosPath.isEmpty() ? hostPath : dosPath);
    const int result = kit->FixArchive(true);
    if (result == ZipKit::zkOk)
        tellArchiveState(form, QStringLiteral(" is fine."));
    else if (result == ZipKit::zkTooCorrupt)
        tellArchiveState(form, QStringLiteral(" is too corrupt to be repaired."));
    else
        ReportArchiveResult(result, QStringLiteral("fixing"));
    kit->setZipFileName(QString());
}

} // namespace

void FixCompressedFile()
{
    TMainSyncForm *form = MainSyncForm;
    const QString chosen = chooseArchive(form);
    EnableSyncControls(false);
    if (!chosen.isEmpty())
        repairArchive(form, chosen);
    EnableSyncControls(true);
}
