#include "engine/FolderPairSync.h"

#include "compression/ArchiveListing.h"
#include "compression/ArchiveOperation.h"
#include "compression/ArchiveSides.h"
#include "compression/ViewCompressed.h"
#include "core/engine/EngineState.h"
#include "core/engine/FileCopyTemporary.h"
#include "core/engine/FileListingTexts.h"
#include "core/engine/PathRoutines.h"
#include "core/reporting/ReportPages.h"
#include "engine/FileListingEntries.h"
#include "engine/FolderComparison.h"
#include "engine/MessagePrompt.h"
#include "engine/RunFailures.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StartupState.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosNameFold.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/DosTime.h"
#include "platform/dosfs/FolderNames.h"
#include "platform/dosfs/HostFile.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/zipkit/ZipKit.h"
#include "reporting/LogWriter.h"
#include "reporting/ReportForm1.h"
#include "reporting/ReportItems.h"

#include <QHash>

#include <cmath>
#include <optional>

namespace {

enum class PairMode { Copy, Compress, Expand };

struct PairContext
{
    PairMode mode = PairMode::Copy;
    bool preReport = false;
    bool drop = false;
    QString sourceFolder;
    QString targetFolder;
    qint64 byteTotal = 0;
    int gauge = 0;
    bool freeSpaceShown = true; // the free-space labels show the space left after the last copy
    QHash<QString, qsizetype> queued; // name handed to the archive -> its row
};

bool compressing(const PairContext &pair)
{
    return pair.mode == PairMode::Compress || pair.mode == PairMode::Expand;
}

PairMode pairMode(const TMainSyncForm &form)
{
    if (!form.UseCompression->isChecked())
        return PairMode::Copy;
    return form.CompressExpand->itemIndex() == 0 ? PairMode::Compress : PairMode::Expand;
}

QString asciiUpper(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return upper;
}

bool listPane(TMainSyncForm &form, TDirectoryListBox *list)
{
    QString error;
    if (form.BuildFileListing(list, &error))
        return true;
    ShowErrorMessage(error, ecMessage);
    if (RunActive)
        LogRunFailure(error);
    return false;
}

// The relistings of a pair put nothing on the report.
void listPaneQuietly(TMainSyncForm &form, TDirectoryListBox *list)
{
    const bool wasActive = RunActive;
    RunActive = false;
    listPane(form, list);
    RunActive = wasActive;
}

void showArchiveColours(TMainSyncForm &form)
{
    const bool compressTarget =
        form.UseCompression->isChecked() && form.CompressExpand->itemIndex() == 0;
    for (int page : {rpAdded, rpUpdated, rpUnMatched})
        ReportForm1->pages()->setArchiveState(page, compressTarget);
}

void showArchiveViews(const PairContext &pair)
{
    if (pair.mode == PairMode::Compress) {
        const bool listed = SetRunViewBox(lsTarget, true);
        SetRunViewBox(lsSource, false);
        if (!listed)
            ShowArchiveListing(lsTarget);
        return;
    }
    const bool listed = SetRunViewBox(lsSource, true);
    SetRunViewBox(lsTarget, false);
    if (listed)
        return;
    // Listing the source's archive must neither report nor count.
    const bool wasActive = RunActive;
    RunActive = false;
    ShowArchiveListing(lsSource);
    RunActive = wasActive;
}

void prepareArchive(TMainSyncForm &form, const PairContext &pair)
{
    if (!compressing(pair)) {
        form.CompressionMessage->hide();
        return;
    }
    form.CompressionMessage->setText(QStringLiteral("Preparing"));
    form.CompressionMessage->show();
    form.StatusMsg(QStringLiteral("Preparing list of files..."));
    if (pair.mode == PairMode::Compress) {
        form.ZipControl->setZipFileName(FolderArchiveName(lsTarget));
        return;
    }
    form.ZipControl->setZipFileName(FolderArchiveName(lsSource));
    form.ZipControl->setExtractDirectory(form.DirectoryListBox2->directory());
}

void addToLabel(QLabel *label, qint64 amount)
{
    label->setText(QString::number(label->text().toLongLong() + amount));
}

// The free space left after a copy is measured when the window may be drawn next, and at the end
// of the pair: a measure for every file of many small ones costs more than its copy.
void showFreeSpace(TMainSyncForm &form, PairContext &pair, bool now)
{
    if (now || StopPollDrainsNext()) {
        RefreshTargetFreeSpace(form.DirectoryListBox2->directory());
        pair.freeSpaceShown = true;
    } else {
        pair.freeSpaceShown = false;
    }
}

void recordDoneRow(TMainSyncForm &form, PairContext &pair, qsizetype row, TFileAction action,
                   qint64 size)
{
    const QString name = DeltaWorkList.cell(row, dcFileName);
    const bool update = action == acUpdate;
    const QString caption = (update ? form.SyncOptUpdate : form.SyncOptAdd)->text();
    const QString line = caption.rightJustified(8, QLatin1Char(' ')) + QLatin1Char(' ')
                         + name.leftJustified(10, QLatin1Char(' '));
    WriteLog(line, update ? lcUpdated : lcAdded);
    AddReportItem(name, pair.targetFolder, QString::number(size),
                  ReportStampText(DeltaWorkList.cell(row, dcStamp).toInt()),
                  update ? QStringLiteral("Update") : QStringLiteral("Add"),
                  update ? rpUpdated : rpAdded);
    if (!compressing(pair))
        showFreeSpace(form, pair, false);

    if (DeltaWorkList.cell(row, dcReason) != kNoMatch) {
        addToLabel(form.TotFilesUpdated, 1);
        return;
    }
    // The archive itself is no file that was added.
    const bool isArchive = compressing(pair)
                           && ZipKit::MakeRelativePath(form.ZipControl->ZipFileName(),
                                                       DeltaWorkList.cell(row, dcTargetFolder))
                                  == name;
    if (!isArchive)
        addToLabel(form.TotFilesAdded, 1);
}

// The kit is told the name literally; the run remembers which row it stands for.
void queueForArchive(TMainSyncForm &form, PairContext &pair, const QString &item, qsizetype row)
{
    QStringList files = form.ZipControl->FilesToProcess();
    files.append(item);
    form.ZipControl->setFilesToProcess(files);
    pair.queued.insert(item, row);
}

TCopyResult processRow(TMainSyncForm &form, PairContext &pair, qsizetype row, qint64 size)
{
    const QString name = DeltaWorkList.cell(row, dcFileName);
    const QString path = pair.sourceFolder + name;
    if (pair.preReport)
        return cpOk;
    switch (pair.mode) {
    case PairMode::Compress: {
        const TCopyResult access = CheckFileAccess(path, 0);
        if (access == cpOk)
            queueForArchive(form, pair, DeltaWorkList.cell(row, dcSourceFolder) + name, row);
        return access;
    }
    case PairMode::Expand:
        queueForArchive(form, pair, name, row);
        return cpOk;
    case PairMode::Copy:
        break;
    }
    return CopyFileToTarget(
        name, DeltaWorkList.cell(row, dcSourceFolder), DeltaWorkList.cell(row, dcTargetFolder),
        size, DeltaWorkList.cell(row, dcStamp).toInt(),
        AttrLettersToFlags(DeltaWorkList.cell(row, dcAttr)), DeltaWorkList.targetName(row));
}

void advanceGauge(TMainSyncForm &form, PairContext &pair, qint64 size)
{
    if (pair.byteTotal <= 0)
        return;
    const int next = pair.gauge + int(std::lrint(double(size) / double(pair.byteTotal) * 100.0));
    if (next > 100)
        return;
    pair.gauge = next;
    form.DirGauge->setValue(next);
}

void showIdle(TMainSyncForm &form)
{
    form.CurrentFileName->setText(QStringLiteral("none"));
    form.ActiveFileSize->setText(QStringLiteral("0"));
}

enum class RowsEnd { Done, SkipFolder, Abort };

RowsEnd processRows(TMainSyncForm &form, PairContext &pair)
{
    const qsizetype rows = DeltaWorkList.rowCount();
    for (qsizetype row = 1; row <= rows; ++row) {
        DeltaWorkList.setCurrentRow(row);
        const qint64 size = DeltaWorkList.cell(row, dcSize).toLongLong();
        if (!compressing(pair)) {
            form.CurrentFileNo->setText(QString::number(row));
            advanceGauge(form, pair, size);
        }
        if (CheckForStop() > 0)
            return RowsEnd::Abort;
        const QString name = DeltaWorkList.cell(row, dcFileName);
        form.CurrentFileName->setText(name);
        if (!compressing(pair))
            form.ActiveFileSize->setText(FormatByteSize(size));

        const TFileAction action = GetFileAction(row);
        if (action != acSkip) {
            // The folder's own archive is never handed to itself.
            if (compressing(pair)
                && SameDosName(form.ZipControl->ZipFileName(), pair.sourceFolder + name))
                continue;
            switch (processRow(form, pair, row, size)) {
            case cpOk:
                recordDoneRow(form, pair, row, action, size);
                break;
            case cpFailed:
            case cpIgnored:
                // A file chosen for copying that did not get there.
                NoteRunFailure();
                continue;
            case cpSkipFolder:
                NoteRunFailure();
                return RowsEnd::SkipFolder;
            case cpAbort:
                return RowsEnd::Abort;
            }
        }
        if (!compressing(pair))
            showIdle(form);
    }
    return RowsEnd::Done;
}

// Rows handed to the archive were logged and counted when they were queued; those whose files
// did not get there are told apart now, and the run does not pass as clean.
void recordArchiveFailures(TMainSyncForm &form, const PairContext &pair, int mode,
                           const QStringList &failed, bool listOnMessages)
{
    for (const QString &item : failed) {
        const auto found = pair.queued.constFind(item);
        if (found == pair.queued.constEnd())
            continue;
        const qsizetype row = found.value();
        const QString path = mode == 1 ? item : pair.targetFolder + item;
        const QString line = ArchiveFailureLine(mode, path);
        WriteLog(line, lcLine);
        if (listOnMessages)
            AddReportItem({}, {}, {}, {}, line, rpMessages);
        QLabel *counter = DeltaWorkList.cell(row, dcReason) == kNoMatch ? form.TotFilesAdded
                                                                        : form.TotFilesUpdated;
        addToLabel(counter, -1);
        NoteRunFailure();
    }
}

TCopyResult runArchiveWork(TMainSyncForm &form, const PairContext &pair)
{
    ZipKit *kit = form.ZipControl;
    if (!compressing(pair) || kit->FilesToProcess().isEmpty()) {
        form.CompressionMessage->hide();
        return cpOk;
    }
    const int mode = pair.mode == PairMode::Compress ? 1 : 2;
    if (StopLevel > 0) {
        // A confirmed stop: the queued names never reach the kit, which would clear the
        // stop's abort flag as every operation does when it starts.
        const QStringList queued = kit->FilesToProcess();
        kit->setFilesToProcess({});
        ReportArchiveResult(ZipKit::zkAborted, mode == 1 ? QStringLiteral("compressing")
                                                         : QStringLiteral("expanding"));
        recordArchiveFailures(form, pair, mode, queued, true);
        form.CompressionMessage->hide();
        return cpAbort;
    }
    int code = ZipKit::zkOk;
    TArchiveOutcome outcome = aoOk;
    if (mode == 1) {
        outcome = RunArchiveOperation(1, &code);
        const qint64 freeSpace = DosFs::diskFree(DriveNumber(pair.targetFolder));
        TargetFreeSpace = freeSpace;
        form.TDriveSpaceValue->setText(FormatByteSize(freeSpace));
        form.RemainingTargetSpace->setText(form.TDriveSpaceValue->text());
    } else {
        kit->setExtractDirectory(form.DirectoryListBox2->directory());
        outcome = RunArchiveOperation(2, &code);
    }
    recordArchiveFailures(form, pair, mode, kit->FailedItems(), false);
    if (outcome == aoError)
        NoteRunFailure();
    // A full disk ends the run, as it does during a copy; so does a stop confirmed inside the
    // call (Abort in the password question ends only the call).
    if (code == ZipKit::zkDiskFull || StopLevel > 0)
        return cpAbort;
    return cpOk;
}

void endPair(TMainSyncForm &form)
{
    // The panes show the pair's outcome; nobody sees them while the window is minimized, and
    // the next pair or the end of the run lists them again.
    if (!AppMinimized) {
        listPaneQuietly(form, form.DirectoryListBox1);
        listPaneQuietly(form, form.DirectoryListBox2);
    }
    showIdle(form);
    form.ClearDeltaButtonClick();
    form.FileGauge->setValue(0);
    form.DirGauge->setValue(0);
}

} // namespace

void RefreshTargetFreeSpace(const QString &targetFolder)
{
    TMainSyncForm &form = *MainSyncForm;
    if (targetFolder.startsWith(QLatin1Char('\\'))) {
        TargetFreeSpace = -1;
        form.TDriveSpaceValue->setText(QStringLiteral("Unknown"));
    } else {
        TargetFreeSpace = DosFs::diskFree(DriveNumber(targetFolder));
        form.TDriveSpaceValue->setText(FormatByteSize(TargetFreeSpace));
    }
    form.RemainingTargetSpace->setText(form.TDriveSpaceValue->text());
}

TCopyResult SynchronizeFolderPair(QObject *sender)
{
    TMainSyncForm &form = *MainSyncForm;
    PairContext pair;
    pair.mode = pairMode(form);
    pair.preReport = sender == form.PreReportButton;
    pair.drop = sender == form.TargetFileList;

    // The target folder is read once for the sweep, its listing, its archive and its case
    // test; the names are kept until the comparison has decided, before anything is written.
    std::optional<DosFs::FolderNamesScope> oneRead(std::in_place);
    // What a killed run left of its copies in this folder goes before anything is listed.
    if (!pair.preReport) {
        QString targetHost;
        const DosFs::Host::FolderEntries target =
            DosFs::Host::readFolderOfDosPath(form.DirectoryListBox2->directory(), &targetHost);
        RemoveLeftCopyTemporaries(targetHost, target.names);
    }

    if (pair.drop) {
        form.StatusMsg(QStringLiteral("Synchronizing selected file(s)"));
    } else {
        form.StatusMsg(QStringLiteral("Synchronizing folder: ")
                       + asciiUpper(LastPathComponent(form.SyncSource->text())));
        // Never compare against a target that could not be read: copies would replace files
        // the comparison never saw.
        if (pair.mode != PairMode::Compress && !listPane(form, form.DirectoryListBox2))
            return cpOk;
    }

    const bool useCompression = form.UseCompression->isChecked();
    showArchiveColours(form);
    if (useCompression) {
        form.ZipControl->setFilesToProcess({});
        if (!pair.drop)
            showArchiveViews(pair);
    } else {
        SetRunViewBox(lsSource, false);
        SetRunViewBox(lsTarget, false);
    }

    CompareFileLists(sender);
    oneRead.reset();
    if (StopLevel > 0)
        return cpAbort;

    pair.byteTotal = FolderBytesQueued;
    form.DirFileCount->setText(QString::number(DeltaWorkList.rowCount()));
    pair.sourceFolder = AddBackslash(form.DirectoryListBox1->directory());
    pair.targetFolder = AddBackslash(form.DirectoryListBox2->directory());
    prepareArchive(form, pair);

    TCopyResult result = cpOk;
    const RowsEnd end = processRows(form, pair);
    if (!pair.freeSpaceShown)
        showFreeSpace(form, pair, true);
    if (end == RowsEnd::Abort)
        result = cpAbort;
    if (end != RowsEnd::SkipFolder && runArchiveWork(form, pair) == cpAbort)
        result = cpAbort;
    endPair(form);
    return result;
}
