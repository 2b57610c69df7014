#include "compression/ArchiveOperation.h"

#include "mainwindow/MainSyncForm.h"
#include "platform/ZipKit.h"

#include <algorithm>
#include <cmath>

qint64 ArchiveBytesDone = 0;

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

TArchiveOutcome RunArchiveOperation(int mode)
{
    TMainSyncForm *form = MainSyncForm;
    ZipKit *kit = form->ZipControl;
    prepareKit(form);
    resetProgress(form);

    TArchiveOutcome outcome = aoOk;
    if (mode == kCompress) {
        kit->setIncludeHiddenFiles(form->ReplicateFolders->isChecked()
                                   || form->CheckHidden->isChecked());
        kit->setCompression(compressionLevel(form->CompressionSpeed->itemIndex()));
        outcome = ReportArchiveResult(kit->AddFiles(ZipKit::xpmUpdate),
                                      QStringLiteral("compressing"));
    } else if (mode == kExpand) {
        outcome = ReportArchiveResult(kit->ExtractFiles(ZipKit::xpmUpdate),
                                      QStringLiteral("expanding"));
    }

    form->CompressionMessage->hide();
    return outcome;
}

std::optional<int> FolderGaugePercent(qint64 done, qint64 queued)
{
    if (queued <= 0)
        return std::nullopt;
    // lrint rounds halves to even in the default rounding mode.
    const long percent = std::lrint(double(done) * 100.0 / double(queued));
    return int(std::clamp<long>(percent, 0, 100));
}
