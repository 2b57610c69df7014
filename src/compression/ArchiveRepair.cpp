#include "compression/ArchiveRepair.h"

#include "compression/ArchiveResults.h"
#include "core/compression/FolderArchives.h"
#include "engine/RunControls.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosPath.h"
#include "platform/ui/DialogFilter.h"
#include "platform/ui/DialogService.h"
#include "platform/zipkit/ZipKit.h"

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
    DialogService::instance().messageBox(
        QStringLiteral("Compressed file: ") + form->ZipControl->ZipFileName() + state,
        QStringLiteral("Information"), DialogService::MessageKind::Information, DialogService::Ok,
        form);
}

// A repair that could not keep every entry: the user learns what is missing and where the
// damaged original is, which is then the only copy of what the repair left out.
void tellLosses(TMainSyncForm *form, const QStringList &lost, const QString &kept)
{
    DialogService::instance().messageBox(
        RepairLossText(form->ZipControl->ZipFileName(), lost, kept), QStringLiteral("Information"),
        DialogService::MessageKind::Warning, DialogService::Ok, form);
}

void repairArchive(TMainSyncForm *form, const QString &hostPath)
{
    ZipKit *kit = form->ZipControl;
    // The program names files in DOS form; a file no drive maps keeps its host path.
    const QString dosPath = DosFs::toDosPath(hostPath);
    kit->setZipFileName(dosPath.isEmpty() ? hostPath : dosPath);
    kit->setReplaceReadOnly(form->CheckReadOnly->isChecked());
    const int result = kit->FixArchive(true);
    if (result == ZipKit::zkRepairedWithLosses)
        tellLosses(form, kit->LostEntries(), kit->KeptArchive());
    else if (result == ZipKit::zkOk)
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
