// A run from the Synchronize button to the last line of the log.
#include "engine/RunSequence.h"

#include "batch/BatchGrid.h"
#include "batch/BatchSelection.h"
#include "compression/ArchiveListing.h"
#include "compression/ViewCompressed.h"
#include "core/engine/EngineState.h"
#include "core/engine/FolderQueue.h"
#include "core/engine/FolderQueuePrefetch.h"
#include "core/engine/PathRoutines.h"
#include "core/reporting/ReportPages.h"
#include "engine/FileListing.h"
#include "engine/FileListingEntries.h"
#include "engine/FolderPairSync.h"
#include "engine/FolderTreeDeletionGuard.h"
#include "engine/MessagePrompt.h"
#include "engine/RunControls.h"
#include "engine/RunFailures.h"
#include "engine/TargetFolders.h"
#include "engine/UnmatchedDeletion.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StartupState.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosNameFold.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/FolderNames.h"
#include "platform/dosfs/FolderPrefetch.h"
#include "platform/dosfs/FolderTreePrefetch.h"
#include "platform/ui/ApplicationObject.h"
#include "platform/ui/Beep.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/zipkit/ZipKit.h"
#include "reporting/LogWriter.h"
#include "reporting/ReportForm1.h"
#include "reporting/ReportItems.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>

#include <exception>
#include <optional>

namespace {

const QString kTitleSuffix = QStringLiteral(": Koravine");

RunOutcome &g_lastOutcome = RunState.LastOutcome;
bool &g_runInProgress = RunState.RunInProgress;
// The run walks the items of the loaded batch; read once, at the start of the run.
bool &g_batchRun = RunState.BatchRun;

bool isPreReport(const TMainSyncForm &form, const QObject *sender)
{
    return sender == form.PreReportButton;
}

void showProgressTitle(const QString &count)
{
    if (AppMinimized)
        ApplicationObject::setTitle(count + kTitleSuffix);
}

void addToCount(QLabel *label, int amount)
{
    label->setText(QString::number(label->text().toLongLong() + amount));
}

// The sub-folder walk of a run: the stop poll, the log for a target inside its source, and
// the folder count on the window and in the minimized title.
TFolderWalk runFolderWalk(TMainSyncForm &form)
{
    return {[] { return CheckForStop() > 0; },
            [](const QString &message) { ShowErrorMessage(message, ecLogOnly); },
            [&form] {
                addToCount(form.PreFolderCount, 1);
                showProgressTitle(form.PreFolderCount->text());
            }};
}

// A folder list that could not be moved is tried once more, as a busy medium may answer late.
bool moveFolderList(TDirectoryListBox *list, const QString &folder)
{
    return list->setDirectory(folder) || list->setDirectory(folder);
}

// A source folder that could not be read says nothing about its target: nothing in the target
// tree may count as unmatched.
void keepTargetTree(const QString &folder)
{
    const QString top = FoldDosName(folder);
    const QString inside = AddBackslash(top);
    auto inTree = [&](const TReportLine &line) {
        const QString lineFolder = FoldDosName(line.Folder);
        const QString path = lineFolder + FoldDosName(line.Name);
        return path == top || path.startsWith(inside) || lineFolder.startsWith(inside);
    };
    ReportPageModel *unmatched = ReportForm1->pages()->model(rpUnMatched);
    if (unmatched->removeLinesIf(inTree) > 0)
        ReportForm1->pages()->setItemCount(rpUnMatched, unmatched->lineCount());
}

void strikeUnMatchedFolder(const QString &folder)
{
    AddReportItem(LastPathComponent(folder), FolderPartOf(folder), QStringLiteral("0"),
                  QStringLiteral("Folder-------------"), QStringLiteral("Delete UnMatched Folder"),
                  rpUnMatched);
}

bool driveRootExists(const QString &path)
{
    return !path.isEmpty() && DosFs::directoryExists(path.left(1) + QStringLiteral(":\\"));
}

void setTopTabs(QTabBar *tabs, bool running)
{
    if (running) {
        if (tabs->currentIndex() == 2)
            tabs->setCurrentIndex(1);
        while (tabs->count() > 2)
            tabs->removeTab(tabs->count() - 1);
        return;
    }
    if (tabs->count() < 3)
        tabs->addTab(QStringLiteral("Build Batch Lists"));
}

void showArchiveViewsForRun(TMainSyncForm &form)
{
    if (!form.UseCompression->isChecked()) {
        SetRunViewBox(lsSource, false);
        SetRunViewBox(lsTarget, false);
        return;
    }
    form.ZipControl->setFilesToProcess({});
    const bool compressTarget = form.CompressExpand->itemIndex() == 0;
    const bool targetListed = SetRunViewBox(lsTarget, compressTarget);
    const bool sourceListed = SetRunViewBox(lsSource, !compressTarget);
    // A box that was already set ran no handler: the archive is listed here.
    if (compressTarget ? !targetListed : !sourceListed)
        ShowArchiveListing(compressTarget ? lsTarget : lsSource);
}

// Makes the run grid's item current; true when it answered 0. The row is selected quietly,
// so the item is made current once, not again by the grid's click handling.
bool makeBatchItemCurrent(TMainSyncForm &form, int row)
{
    {
        const QSignalBlocker blocker(form.BatchSyncGrid);
        SelectGridRow(form.BatchSyncGrid, row);
    }
    const int result = InitiateBatchItem(row);
    if (result != -1)
        form.RefreshFileListings();
    // No deletion of the item may touch the folder it copies from.
    if (result == 0)
        SetProtectedSourceFolder(form.DirectoryListBox1->directory());
    return result == 0;
}

// Each batch item's pairs run with that item's own options: the item of the queue's head is
// made current. An item that cannot be made current loses its pairs, with a Messages line.
void makeHeadItemCurrent(TMainSyncForm &form)
{
    while (!FolderQueue.isEmpty()) {
        const int row = FolderQueue.first().BatchRow;
        if (row <= 0 || makeBatchItemCurrent(form, row))
            return;
        ShowErrorMessage(
            QStringLiteral("%1item %2").arg(QStringLiteral("Batch Item Skipped:"), -26).arg(row),
            ecMessage);
        NoteRunFailure();
        while (!FolderQueue.isEmpty() && FolderQueue.first().BatchRow == row)
            FolderQueue.takeFirst();
    }
}

// The pairs of one batch item, queued with its row; false when a stop ended the building.
bool queueBatchItem(TMainSyncForm &form, int row)
{
    const qsizetype first = FolderQueue.size();
    if (!makeBatchItemCurrent(form, row)) {
        // Nothing of it runs, so it has no deletion step either.
        NoteRunFailure();
        return true;
    }
    form.StatusMsg(QStringLiteral("Working....."));
    // "Create Sub-Folder" works as in a single run, with or without "Include Sub-Folders".
    const QString target = GotoTargetSubFolder(GridCell(form.BatchSyncGrid, row, 3));
    if (target.isEmpty()) {
        NoteRunFailure();
        return true;
    }
    const QString source = form.DirectoryListBox1->directory();
    bool stopped = false;
    if (form.IncludeSubFolderOption->isChecked()) {
        stopped = AddSubFolderPairs(source, target, runFolderWalk(form)) < 0;
    } else {
        FolderQueue.append(source, target);
    }
    addToCount(form.PreFolderCount, 1);
    showProgressTitle(form.PreFolderCount->text());
    FolderQueue.setBatchRow(first, row);
    FolderQueue.appendEndOfItem(row);
    return !stopped && CheckForStop() <= 0;
}

void queueBatchItems(TMainSyncForm &form)
{
    const QTableWidget *grid = form.BatchSyncGrid;
    for (int row = 1; row <= GridLastRow(grid) && CheckForStop() <= 0; ++row) {
        // Rows without both folders hold no item.
        if (GridCell(grid, row, 1).isEmpty() || GridCell(grid, row, 3).isEmpty())
            continue;
        if (!queueBatchItem(form, row))
            return;
    }
}

// The item's unmatched lines are collected from here on; its deletion acts on them alone.
void startItemLines()
{
    if (g_batchRun)
        NoteUnmatchedLinesBeforeItem();
}

// Going into target\<source name>; false when the run can do no pair.
bool enterSubFolder(TMainSyncForm &form, QObject *sender)
{
    if (!form.CreateSubFolder->isChecked())
        return true;
    const QString sourceName = LastPathComponent(form.SyncSource->text());
    const QString targetName = LastPathComponent(form.SyncTarget->text());
    if (SameDosName(sourceName, targetName))
        return true;
    const QString newTarget = AddBackslash(form.DirectoryListBox2->directory()) + sourceName;
    if (!form.CreateDirectory(newTarget, sender))
        return false;
    if (!form.DirectoryListBox2->setDirectory(newTarget)) {
        ShowErrorMessage(QStringLiteral("Cannot Create/Change Folder: ") + newTarget, ecException);
        return false;
    }
    return true;
}

void writeSummary(TMainSyncForm &form, bool preReport)
{
    RunSummaryFields fields;
    fields.dateWindow = form.UseFileDatesLabel->text();
    fields.includeMasks = form.IncludeString->currentText();
    fields.exclusions = form.ExcludeString->currentText();
    fields.maxFileSize = form.MaxFileSize->text();
    fields.minFileSize = form.MinFileSize->text();
    fields.filesUpdated = form.TotFilesUpdated->text();
    fields.filesAdded = form.TotFilesAdded->text();
    fields.filesChecked = form.TotalFilesCheckedValue->text();
    for (const QString &line : RunSummary(fields))
        WriteLog(line, lcLine);
    WriteLog({}, preReport ? lcClosePreReport : lcCloseLog);
}

void restoreSource(TMainSyncForm &form, const QString &secondSource)
{
    if (!DosFs::directoryExists(secondSource))
        return;
    if (moveFolderList(form.DirectoryListBox1, secondSource))
        return;
    if (driveRootExists(secondSource))
        form.DirectoryListBox1->setDirectory(secondSource);
}

void restoreTarget(TMainSyncForm &form, const QString &secondSource, const QString &keptTarget)
{
    const QString wanted = CurrentTargetFolder.isEmpty() ? secondSource : CurrentTargetFolder;
    if (form.DirectoryListBox2->setDirectory(wanted))
        return;
    if (CurrentTargetFolder.isEmpty() && driveRootExists(secondSource))
        form.DirectoryListBox2->setDirectory(secondSource);
    else if (driveRootExists(keptTarget))
        form.DirectoryListBox2->setDirectory(CurrentTargetFolder);
}

void restoreVanishedFolders(TMainSyncForm &form, const QString &firstSource)
{
    if (!DosFs::directoryExists(form.DirectoryListBox1->directory()))
        form.DirectoryListBox1->setDirectory(firstSource);
    if (!DosFs::directoryExists(form.DirectoryListBox2->directory()))
        form.DirectoryListBox2->setDirectory(form.DirectoryListBox1->directory());
}

void setSorting(TMainSyncForm &form, bool sorted)
{
    form.SourceFileList->setSortingEnabled(sorted);
    form.TargetFileList->setSortingEnabled(sorted);
}

QString messageLabel(const char *label)
{
    return QString::fromLatin1(label).leftJustified(26);
}

// A pair the run could not do: its target tree stays as it is, and the run says so.
TCopyResult passOver(const QString &text, const QString &target, int code = ecLogOnly)
{
    ShowErrorMessage(text, code);
    keepTargetTree(target);
    // The log-only prompt has written the sync log's line already.
    if (code == ecLogOnly) {
        WriteErrorLog(text);
        NoteRunFailure();
    } else {
        LogRunFailure(text);
    }
    return cpOk;
}

bool driveGone(const QString &path)
{
    return !path.startsWith(QLatin1Char('\\')) && !driveRootExists(path);
}

// Two source folders whose names differ only in case name one folder on a medium that
// ignores case: the second one would fill it, and its listing would call the first one's files
// unmatched.
// What lies below such a folder is passed over with it.
struct TargetsSeen
{
    QHash<QString, QString> byFoldedName;
    QStringList twins; // folded
};

bool isCaseTwinOfEarlierTarget(const QString &target, TargetsSeen &seen)
{
    const QString folded = FoldDosName(target);
    for (const QString &twin : seen.twins) {
        if (folded.startsWith(AddBackslash(twin)))
            return true;
    }
    const auto earlier = seen.byFoldedName.constFind(folded);
    if (earlier == seen.byFoldedName.constEnd()) {
        seen.byFoldedName.insert(folded, target);
        return false;
    }
    if (*earlier == target || DosFs::folderKeepsCase(FolderPartOf(target)))
        return false;
    seen.twins.append(folded);
    return true;
}

TCopyResult synchronizeQueuedPair(TMainSyncForm &form, QObject *sender, const TFolderPair &pair,
                                  const QString &targetRoot, TargetsSeen &targetsSeen)
{
    if (form.PreFolderCount->text() != QLatin1String("0")) {
        form.FolderGauge->setValue(form.FolderGauge->value() + 1);
        addToCount(form.PreFolderCount, -1);
    }
    for (const QString &folder : {pair.Source, pair.Target}) {
        // An unplugged medium: nothing later in the queue can be right either.
        if (driveGone(folder)) {
            ShowErrorMessage(messageLabel("Drive Not Available:") + folder, ecLogOnly);
            keepTargetTree(pair.Target);
            StopLevel = slConfirmed;
            return cpAbort;
        }
    }
    if (!DosFs::directoryExists(pair.Source))
        return passOver(messageLabel("Source Folder Not Found:") + pair.Source, pair.Target);
    // Written through, a link below the target would put copies and deletions elsewhere.
    const QString link = DosFs::firstLinkBelow(targetRoot, pair.Target);
    if (!link.isEmpty())
        return passOver(messageLabel("Folder Link Not Followed:") + link, link);
    if (isCaseTwinOfEarlierTarget(pair.Target, targetsSeen))
        return passOver(messageLabel("Differs Only In Case:") + pair.Source, pair.Target);
    FreeFileEntries(form.SourceFileList);
    if (!form.DirectoryListBox1->setDirectory(pair.Source)) {
        ShowErrorMessage(QStringLiteral("Cannot Change Folder: ") + pair.Source, ecMessage);
        if (!form.DirectoryListBox1->setDirectory(pair.Source)) {
            keepTargetTree(pair.Target);
            NoteRunFailure();
            return cpOk;
        }
    }
    QString error;
    // The folder's archive is looked up in the names its listing reads.
    std::optional<DosFs::FolderNamesScope> oneRead(std::in_place);
    if (!form.BuildFileListing(form.DirectoryListBox1, &error))
        return passOver(error, pair.Target, ecMessage);
    oneRead.reset();
    // A source folder the walk does not enter (a link) still has its target counterpart.
    for (const QString &name : SourceEntriesPassedOver())
        keepTargetTree(AddBackslash(pair.Target) + name);
    QCoreApplication::processEvents();
    showProgressTitle(form.TotalFileCount->text());

    // Only a folder that is there under the exact name was collected as this pair's target.
    const bool targetFound = DosFs::directoryExistsBelow(targetRoot, pair.Target);
    const bool targetThere = targetFound || !DosFs::namesBelow(targetRoot, pair.Target);
    // A folder without a file that passes is not synchronized: its target is not even made.
    if (form.SourceFileList->count() == 0) {
        if (targetThere)
            strikeUnMatchedFolder(pair.Target);
        return cpOk;
    }
    // A target found just now is not looked for again.
    if (!targetFound && !form.CreateDirectory(pair.Target, sender, targetRoot))
        return cpOk;
    if (!moveFolderList(form.DirectoryListBox2, pair.Target))
        return cpOk;
    form.SourcePath->setText(form.SyncSource->text());
    form.TargetPath->setText(form.SyncTarget->text());
    if (targetThere)
        strikeUnMatchedFolder(pair.Target);
    return SynchronizeFolderPair(sender);
}

} // namespace

RunOutcome LastRunOutcome()
{
    return g_lastOutcome;
}

QString ElapsedText(qint64 seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QStringList RunSummary(const RunSummaryFields &fields)
{
    QStringList lines;
    lines << QString(55, QLatin1Char('-'));
    lines << QStringLiteral("     ") + fields.dateWindow;
    lines << QStringLiteral("   File Filters: ") + fields.includeMasks;
    lines << (fields.exclusions.isEmpty()
                  ? QStringLiteral("File Exclusions: None")
                  : QStringLiteral("File Exclusions: ") + fields.exclusions);
    if (fields.maxFileSize != QLatin1String("0"))
        lines << QStringLiteral("Exclude Files >  ") + fields.maxFileSize;
    if (fields.minFileSize != QLatin1String("0"))
        lines << QStringLiteral("Exclude Files <  ") + fields.minFileSize;
    lines << fields.filesUpdated.rightJustified(6, QLatin1Char(' '))
                 + QStringLiteral(" Files updated.");
    lines << fields.filesAdded.rightJustified(6, QLatin1Char(' '))
                 + QStringLiteral(" Files added.");
    lines << fields.filesChecked.rightJustified(6, QLatin1Char(' '))
                 + QStringLiteral(" Files checked.");
    return lines;
}

void BuildFolderQueue(QObject *)
{
    TMainSyncForm &form = *MainSyncForm;
    FolderQueue.clear();
    form.PreFolderCount->setText(QStringLiteral("0"));
    const QString source = form.DirectoryListBox1->directory();
    const QString target = form.DirectoryListBox2->directory();
    try {
        if (g_batchRun) {
            queueBatchItems(form);
        } else if (form.IncludeSubFolderOption->isChecked()) {
            const int below = AddSubFolderPairs(source, target, runFolderWalk(form));
            form.PreFolderCount->setText(QString::number(below + 1));
            showProgressTitle(form.PreFolderCount->text());
        } else {
            FolderQueue.append(source, target);
            form.PreFolderCount->setText(QStringLiteral("1"));
        }
    } catch (const std::exception &error) {
        ShowErrorMessage(QString::fromLocal8Bit(error.what()), ecException);
    }
    form.FolderCountLabel->setEnabled(true);
    form.PreFolderCount->setEnabled(true);
    form.FolderGauge->setMaximum(std::max(1, form.PreFolderCount->text().toInt()));
    form.FolderGauge->setValue(1);
    form.repaint();
    form.StatusMsg(QStringLiteral("Ready"));
}

TCopyResult SynchronizeFolderQueue(QObject *sender)
{
    TMainSyncForm &form = *MainSyncForm;
    TCopyResult result = cpOk;
    if (FolderQueue.isEmpty())
        return result;
    RunActive = true;
    // A tree read ahead for a walk that did not come (no sub-folders asked for) is not needed.
    DosFs::FolderTreePrefetch::stop();
    const DosFs::FolderPrefetchScope readAhead(FoldersToReadAhead(FolderQueue));
    // The target folder of the item as the user chose it; what lies below it the run names.
    QString targetRoot = FolderQueue.first().Target;
    TargetsSeen targetsSeen;
    startItemLines();
    if (!FolderQueue.first().isEndOfItem())
        CollectUnmatchedFolders(targetRoot, FolderQueue.first().Source);
    while (!FolderQueue.isEmpty()) {
        if (CheckForStop() > 0) {
            FolderQueue.clear();
            return cpAbort;
        }
        const TFolderPair pair = FolderQueue.takeFirst();
        if (pair.isEndOfItem()) {
            RunActive = false;
            // Cancel in the deletion countdown ends the run: no later item runs, and the run
            // says it was stopped.
            if (!DeleteUnmatchedItems(sender)) {
                FolderQueue.clear();
                StopLevel = slConfirmed;
                return cpAbort;
            }
            RemoveCreatedFolders();
            makeHeadItemCurrent(form);
            RunActive = true;
            startItemLines();
            if (!FolderQueue.isEmpty())
                targetRoot = FolderQueue.first().Target;
            targetsSeen = {};
            if (!FolderQueue.isEmpty() && !FolderQueue.first().isEndOfItem())
                CollectUnmatchedFolders(targetRoot, FolderQueue.first().Source);
            continue;
        }
        result = synchronizeQueuedPair(form, sender, pair, targetRoot, targetsSeen);
        if (result == cpAbort) {
            FolderQueue.clear();
            return cpAbort;
        }
    }
    return result;
}

TCopyResult TMainSyncForm::SyncDirectories(QObject *sender)
{
    TCopyResult result = cpOk;
    try {
        result = SynchronizeFolderQueue(sender);
    } catch (const std::exception &error) {
        ShowErrorMessage(QString::fromLocal8Bit(error.what()), ecException);
        result = cpAbort;
    }
    RunActive = false;
    if (g_batchRun) {
        // Each item deleted its own unmatched items at its end; item 1 is current again.
        ForgetUnmatchedLinesBeforeItem();
        makeBatchItemCurrent(*this, 1);
    } else if (result == cpOk) {
        // Cancel in the countdown leaves the deletions the options asked for undone.
        if (!DeleteUnmatchedItems(sender))
            result = cpAbort;
    } else if (ListUnMatchedFiles->isChecked()) {
        ReportForm1->pages()->model(rpUnMatched)->clear();
    }
    return result;
}

void TMainSyncForm::StartTimingEvent()
{
    RunStartTime = QDateTime::currentDateTime();
    StatusMsg(QStringLiteral("Working....."));
    ElapsedTime->setText(QStringLiteral("0:00:00"));
    Timer2->start(1000);
}

void TMainSyncForm::Timer2Timer()
{
    ElapsedTime->setText(ElapsedText(RunStartTime.secsTo(QDateTime::currentDateTime())));
}

void TMainSyncForm::PreReportButtonClick()
{
    const bool logWasOn = UseLogFileCheck->isChecked();
    DirDelList.clear();
    if (!logWasOn)
        UseLogFileCheck->setChecked(true);
    SyncButtonClick(PreReportButton);
    UseLogFileCheck->setChecked(logWasOn);
}

void TMainSyncForm::SyncButtonClick(QObject *sender)
{
    // A run never starts inside another one.
    if (g_runInProgress)
        return;
    g_runInProgress = true;
    const bool preReport = isPreReport(*this, sender);

    SetCursor(crHourGlass);
    const QString firstSource = DirectoryListBox1->directory();
    const bool sorted = SourceFileList->isSortingEnabled();
    setSorting(*this, false);
    g_batchRun = RunBatchList->isChecked();
    EnableSyncControls(false);
    StartTimingEvent();
    ClearDeltaButtonClick();
    ResetRunFailures();

    CurrentTargetFolder =
        DirectoryListBox2->directory() == firstSource ? QString() : DirectoryListBox2->directory();
    // No deletion of this run may touch the folder it copies from.
    SetProtectedSourceFolder(firstSource);

    TotFilesAdded->setText(QStringLiteral("0"));
    TotFilesUpdated->setText(QStringLiteral("0"));
    FolderGauge->setValue(0);
    TotalFilesCheckedValue->setText(QStringLiteral("0"));
    TotalFileCount->setText(QStringLiteral("0"));
    ClearReport();
    DirDelList.clear();

    SyncOptAdd->setText(preReport ? QStringLiteral("Add:") : QStringLiteral("Added:"));
    SyncOptUpdate->setText(preReport ? QStringLiteral("Update:") : QStringLiteral("Updated:"));
    WriteLog({}, preReport ? lcOpenPreReport : lcOpenLog);

    TCopyResult result = cpAbort;
    bool started = false;
    QString secondSource = DirectoryListBox1->directory();
    QString keptTarget = DirectoryListBox2->directory();
    // A batch item goes into its own sub-folder as its pairs are queued.
    if (g_batchRun || enterSubFolder(*this, sender)) {
        started = true;
        setTopTabs(TabSet1, true);
        showArchiveViewsForRun(*this);

        StatusMsg(QStringLiteral("Counting source folders...."));
        const bool displayMessages = DisplayMessages->isChecked();
        DisplayMessages->setChecked(false);
        BuildFolderQueue(sender);
        DisplayMessages->setChecked(displayMessages);

        // The first item's pairs run with its own folders and options.
        if (g_batchRun)
            makeHeadItemCurrent(*this);
        secondSource = DirectoryListBox1->directory();
        keptTarget = DirectoryListBox2->directory();
        try {
            result = SyncDirectories(sender);
        } catch (const std::exception &error) {
            ShowErrorMessage(QString::fromLocal8Bit(error.what()), ecException);
        }
    }

    RemoveCreatedFolders();
    FolderGauge->setValue(0);
    ActiveFileSize->setText(QStringLiteral("0"));
    DirFileCount->setText(QStringLiteral("0"));
    PreFolderCount->setText(QStringLiteral("0"));
    setTopTabs(TabSet1, false);

    // Not started before stopped or aborted, before completed with failures.
    if (!started)
        g_lastOutcome = RunOutcome::NotStarted;
    else if (StopLevel > 0)
        g_lastOutcome = RunOutcome::Stopped;
    else if (result != cpOk)
        g_lastOutcome = RunOutcome::Aborted;
    else
        g_lastOutcome =
            RunHadFailures() ? RunOutcome::CompletedWithFailures : RunOutcome::Completed;
    // A run that did not go to its end never reads "Completed".
    if (g_lastOutcome != RunOutcome::Completed
        && g_lastOutcome != RunOutcome::CompletedWithFailures)
        MarkLogRunEndedEarly();
    writeSummary(*this, preReport);

    restoreSource(*this, secondSource);
    restoreTarget(*this, secondSource, keptTarget);
    EnableSyncControls(true);
    FolderQueue.clear();
    restoreVanishedFolders(*this, firstSource);

    setSorting(*this, sorted);
    if (AppMinimized)
        ApplicationObject::setTitle(QStringLiteral("Done") + kTitleSuffix);
    StopButton->setEnabled(false);
    StopLevel = slNone;
    CheckForStop();
    RefreshFileListings();
    SetCursor(crDefault);
    Beep::messageBeep();
    Beep::messageBeep();
    Timer2->stop();
    const bool messages = ReportForm1 && ReportForm1->pages()->model(rpMessages)->lineCount() > 0;
    StatusMsg(messages ? QStringLiteral("Done: There are messages!") : QStringLiteral("Done!"));
    g_runInProgress = false;
}

void TMainSyncForm::connectRunSequence()
{
    connect(SyncButton, &QAbstractButton::clicked, this, [this] { SyncButtonClick(SyncButton); });
    connect(PreReportButton, &QAbstractButton::clicked, this, &TMainSyncForm::PreReportButtonClick);
    connect(Timer2, &QTimer::timeout, this, &TMainSyncForm::Timer2Timer);
}
