#include "compression/ArchiveOperation.h"

#include "core/engine/PathRoutines.h"
#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/zipkit/ZipKit.h"
#include "reporting/ReportItems.h"

#include <algorithm>
#include <cmath>

namespace {

enum { kCompress = 1, kExpand = 2 };

int compressionLevel(int speedIndex)
{
    switch (speedIndex) {
    case 1: // Maximum Compression
        return 9;
    case 2: // Maximum Speed
        return 1;
    default: // Normal
        return 6;
    }
}

void prepareKit(TMainSyncForm *form)
{
    ZipKit *kit = form->ZipControl;
    kit->setRecurse(false);
    // Entries of a folder archive are its own folder's files, stored by bare name.
    kit->setUsePaths(false);
    kit->setPassword(form->PassWordName->text());
    kit->setMoveFiles(false);
    kit->setMultidiskMode(false);
    kit->setClearDisks(false);
    kit->setIncludeVolumeLabel(false);
    kit->setOverwrite(ZipKit::xowAlways);
    // A read-only archive or file is replaced only as the file copy would replace it.
    kit->setReplaceReadOnly(form->CheckReadOnly->isChecked());
}

// The file an item names: a source path as given, or an entry's file in the folder.
QString failedPath(int mode, const QString &item)
{
    return mode == kCompress ? item
                             : AddBackslash(MainSyncForm->ZipControl->ExtractDirectory()) + item;
}

void resetProgress(TMainSyncForm *form)
{
    form->CompressionMessage->show();
    form->FileGauge->setValue(0);
    form->DirGauge->setValue(0);
    ArchiveBytesDone = 0;
    form->CurrentFileNo->setText(QStringLiteral("0"));
}

} // namespace

QString ArchiveFailureLine(int mode, const QString &path)
{
    const QString label =
        mode == kCompress ? QStringLiteral("Not Compressed:") : QStringLiteral("Not Expanded:");
    return label.leftJustified(26, QLatin1Char(' ')) + path;
}

TArchiveOutcome RunArchiveOperation(int mode, int *code)
{
    TMainSyncForm *form = MainSyncForm;
    ZipKit *kit = form->ZipControl;
    prepareKit(form);
    resetProgress(form);

    int result = ZipKit::zkOk;
    TArchiveOutcome outcome = aoOk;
    if (mode == kCompress) {
        kit->setIncludeHiddenFiles(form->ReplicateFolders->isChecked()
                                   || form->CheckHidden->isChecked());
        kit->setCompression(compressionLevel(form->CompressionSpeed->itemIndex()));
        result = kit->AddFiles(ZipKit::xpmUpdate);
        outcome = ReportArchiveResult(result, QStringLiteral("compressing"));
    } else if (mode == kExpand) {
        result = kit->ExtractFiles(ZipKit::xpmUpdate);
        outcome = ReportArchiveResult(result, QStringLiteral("expanding"));
    }
    if (mode == kCompress || mode == kExpand) {
        // What the kit passed over or could not do is never left unsaid.
        for (const QString &item : kit->FailedItems())
            AddReportItem({}, {}, {}, {}, ArchiveFailureLine(mode, failedPath(mode, item)),
                          rpMessages);
    }

    form->CompressionMessage->hide();
    if (code)
        *code = result;
    return outcome;
}
