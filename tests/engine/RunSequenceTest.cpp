/*
 * Drives complete runs over small source and target trees and checks the files, the counters, the
 * report pages, the log and the outcome they leave. A run first fills the shared FolderQueue with
 * source and target pairs and then works it off. Some tests fill the queue by hand and call
 * SynchronizeFolderQueue themselves, after which they have to reset RunActive. Options are set on
 * the form before the button is pressed, and hooks in the copy step stop a run or take a drive
 * away at a known moment.
 */
#include "support/FileBuilder.h"
#include "support/ScopedHook.h"
#include "support/app/AppWindows.h"

#include "core/engine/EngineState.h"
#include "core/engine/FileCopyFaults.h"
#include "core/engine/FolderQueue.h"
#include "core/reporting/ReportPages.h"
#include "engine/RunSequence.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosTime.h"
#include "platform/dosfs/LocaleFormats.h"
#include "platform/dosfs/ProgramFolders.h"
#include "platform/ui/Beep.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/Tag.h"
#include "reporting/ReportForm1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// An old and a new DOS time, far enough apart that a copy with kNew counts as changed against one
// with kOld.
const qint32 kOld = DosFs::dateTimeToDos(QDateTime(QDate(1996, 1, 2), QTime(10, 0)));
const qint32 kNew = DosFs::dateTimeToDos(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 10)));

class Run : public ::testing::Test
{
protected:
    // Fixes the options a run depends on. Both logs are overwritten, so a test reads just the
    // lines of its latest run.
    void SetUp() override
    {
        form->DisplayMessages->setChecked(false);
        form->CreateSubFolder->setChecked(false);
        form->IncludeSubFolderOption->setChecked(false);
        form->ReportLogOverwrite->setChecked(true);
        form->ReportPreLogOverwrite->setChecked(true);
        makeFolder("C:\\SRC");
        makeFolder("D:\\DST");
        showFolders("C:\\SRC", "D:\\DST");
    }

    // The folders have to exist already, since setDirectory is expected to succeed.
    void showFolders(const QString &source, const QString &target)
    {
        ASSERT_TRUE(form->DirectoryListBox1->setDirectory(source));
        ASSERT_TRUE(form->DirectoryListBox2->setDirectory(target));
    }

    QString host(const QString &dosPath) { return app.drives().hostPath(dosPath); }
    bool exists(const QString &dosPath) { return QFileInfo::exists(host(dosPath)); }

    QStringList logLines(const QString &name = "Koravine.Log")
    {
        return app.programFileLines(name);
    }

    // The run's own lines, from its first log line to its last.
    QStringList runLines(const QString &name = "Koravine.Log")
    {
        const QStringList lines = logLines(name);
        // Drops the two lines before and the two after the run's own: 20 lines give those from
        // index 2 to 17. Fewer than four lines come back unchanged, which keeps the length from
        // going negative.
        return lines.size() < 4 ? lines : lines.mid(2, lines.size() - 4);
    }

    // Names without folders, in page order, so comparing with a list checks the order as well.
    QStringList reportNames(int page)
    {
        QStringList names;
        const ReportPageModel *model = ReportForm1->pages()->model(page);
        for (qsizetype row = 0; row < model->lineCount(); ++row)
            names << model->line(row).Name;
        return names;
    }

    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

} // namespace

// Covers the three basic cases in one run: NEW is added, CHANGED is updated, and SAME, equal in
// content and time, is neither copied nor counted.
TEST_F(Run, CopiesASingleFolderAndReportsIt)
{
    makeFile("C:\\SRC\\NEW.TXT", {.content = "new", .time = kNew});
    makeFile("C:\\SRC\\CHANGED.TXT", {.content = "changed", .time = kNew});
    makeFile("D:\\DST\\CHANGED.TXT", {.content = "old", .time = kOld});
    makeFile("C:\\SRC\\SAME.TXT", {.content = "same", .time = kOld});
    makeFile("D:\\DST\\SAME.TXT", {.content = "same", .time = kOld});
    // Has to exist before the click to count the beeps of the run.
    Beep::Counter beeps;

    form->SyncButton->click();

    // The copy carries the time of its source; otherwise the next run would see a different date
    // and copy it again.
    EXPECT_EQ(DosFs::fileAge("D:\\DST\\NEW.TXT"), kNew);
    QFile changed(host("D:\\DST\\CHANGED.TXT"));
    ASSERT_TRUE(changed.open(QIODevice::ReadOnly));
    EXPECT_EQ(changed.readAll(), "changed");
    EXPECT_EQ(form->TotFilesAdded->text(), "1");
    EXPECT_EQ(form->TotFilesUpdated->text(), "1");
    EXPECT_EQ(reportNames(rpAdded), QStringList{"NEW.TXT"});
    EXPECT_EQ(reportNames(rpUpdated), QStringList{"CHANGED.TXT"});
    EXPECT_EQ(form->StatusPanel->text(), "Done!");
    EXPECT_EQ(beeps.count(), 2);
    EXPECT_EQ(LastRunOutcome(), RunOutcome::Completed);
    // Shared run state has to be back at rest: a flag or busy count left over would reach into the
    // next run.
    EXPECT_FALSE(RunActive);
    EXPECT_EQ(BusyCount, 0);
    EXPECT_FALSE(form->StopButton->isEnabled());

    const QStringList log = runLines();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.first().startsWith("Synchronization Started: "));
    EXPECT_TRUE(log.last().startsWith("Synchronization Completed: "));
    EXPECT_TRUE(log.join('\n').contains("  Added: NEW.TXT"));
    EXPECT_TRUE(log.contains("     1 Files added."));
    EXPECT_TRUE(log.contains("     1 Files updated."));
    EXPECT_TRUE(log.contains("File Exclusions: None"));
}

TEST_F(Run, SummaryLines)
{
    // The maximum size of 0 produces no line at all, while the minimum of 100 gives "Exclude Files
    // <  100". Counts are padded to six characters, as in "     2" and "    13", and empty
    // exclusions read as None.
    RunSummaryFields fields{"File Dates: All", "*.*", "", "0", "100", "2", "13", "40"};
    const QStringList lines = RunSummary(fields);
    EXPECT_EQ(lines,
              (QStringList{QString(55, '-'), "     File Dates: All", "   File Filters: *.*",
                           "File Exclusions: None", "Exclude Files <  100", "     2 Files updated.",
                           "    13 Files added.", "    40 Files checked."}));
    fields.exclusions = "TMP";
    fields.maxFileSize = "5000";
    EXPECT_TRUE(RunSummary(fields).contains("File Exclusions: TMP"));
    EXPECT_TRUE(RunSummary(fields).contains("Exclude Files >  5000"));
}

TEST_F(Run, TreeIsQueuedInPreOrderAndCountsDown)
{
    makeFile("C:\\SRC\\A\\A1\\F.TXT", {.content = "1"});
    makeFile("C:\\SRC\\A\\F.TXT", {.content = "2"});
    makeFile("C:\\SRC\\B\\F.TXT", {.content = "3"});
    form->IncludeSubFolderOption->setChecked(true);
    // Builds the queue without running it, so the order of the pairs can be looked at.
    BuildFolderQueue(form->SyncButton);
    EXPECT_EQ(form->PreFolderCount->text(), "4");
    EXPECT_EQ(form->FolderGauge->maximum(), 4);
    EXPECT_EQ(form->FolderGauge->value(), 1);
    QStringList sources;
    for (const TFolderPair &pair : FolderQueue.pairs())
        sources << pair.Source;
    // A folder comes before its subfolders, and a whole branch before the next sibling: A, then
    // A\A1, then B. A parent's target can therefore be made before its children's.
    EXPECT_EQ(sources, (QStringList{"C:\\SRC", "C:\\SRC\\A", "C:\\SRC\\A\\A1", "C:\\SRC\\B"}));
    EXPECT_EQ(FolderQueue.pairs().at(2).Target, "D:\\DST\\A\\A1");
    // Leaves an empty queue, so the run below works on the pairs it builds itself.
    FolderQueue.clear();

    form->SyncButton->click();
    EXPECT_TRUE(exists("D:\\DST\\A\\A1\\F.TXT"));
    EXPECT_TRUE(exists("D:\\DST\\B\\F.TXT"));
    // The count started at 4 and went down with the pairs.
    EXPECT_EQ(form->PreFolderCount->text(), "0");
    EXPECT_EQ(form->TotFilesAdded->text(), "3");
}

// The report goes through the same pairs and counts what a run would do, but leaves the target as
// it was and writes to a log of its own.
TEST_F(Run, PreSyncReportTouchesNoFile)
{
    makeFile("C:\\SRC\\NEW.TXT", {.content = "new", .time = kNew});
    makeFile("C:\\SRC\\SUB\\DEEP.TXT", {.content = "deep", .time = kNew});
    makeFile("C:\\SRC\\CHANGED.TXT", {.content = "changed", .time = kNew});
    makeFile("D:\\DST\\CHANGED.TXT", {.content = "old", .time = kOld});
    form->IncludeSubFolderOption->setChecked(true);
    // Switched off to show that the report writes PreSync.Log regardless and leaves the box as the
    // user set it.
    form->UseLogFileCheck->setChecked(false);

    form->PreReportButton->click();

    EXPECT_FALSE(exists("D:\\DST\\NEW.TXT"));
    EXPECT_FALSE(exists("D:\\DST\\SUB")) << "created folders are removed again";
    EXPECT_EQ(DosFs::fileAge("D:\\DST\\CHANGED.TXT"), kOld);
    EXPECT_FALSE(form->UseLogFileCheck->isChecked());
    // NEW.TXT and SUB\DEEP.TXT, so files in folders that do not exist yet are counted too.
    EXPECT_EQ(form->TotFilesAdded->text(), "2");
    EXPECT_EQ(form->TotFilesUpdated->text(), "1");
    const QString report = runLines("PreSync.Log").join('\n');
    EXPECT_TRUE(report.startsWith("Pre-Synchronization Report Started: "));
    EXPECT_TRUE(report.contains("Add: NEW.TXT"));
    EXPECT_TRUE(report.contains("Update: CHANGED.TXT"));
    EXPECT_TRUE(report.contains("Need to Create Folder: "));
    EXPECT_TRUE(
        runLines("PreSync.Log").last().startsWith("Pre-Synchronization Report Completed: "));
    // The log of real runs stays empty.
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(Run, CreateSubFolderGoesIntoTargetNamedAfterTheSource)
{
    makeFile("C:\\DOCS\\A.DOC", {.content = "a"});
    makeFolder("D:\\BACKUP");
    showFolders("C:\\DOCS", "D:\\BACKUP");
    form->CreateSubFolder->setChecked(true);
    form->SyncButton->click();
    EXPECT_TRUE(exists("D:\\BACKUP\\DOCS\\A.DOC"));
    // The target list goes back to where the run started.
    EXPECT_EQ(form->DirectoryListBox2->directory(), "D:\\BACKUP");
}

// The source folder ONLYDOC has a file, but none that passes the *.TXT filter, so its target is
// not left behind as an empty folder.
TEST_F(Run, AFolderWithoutPassingFilesGetsNoTarget)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "a"});
    makeFile("C:\\SRC\\ONLYDOC\\B.DOC", {.content = "b"});
    form->IncludeSubFolderOption->setChecked(true);
    form->IncludeString->setCurrentText("*.TXT");
    form->SyncButton->click();
    EXPECT_TRUE(exists("D:\\DST\\A.TXT"));
    EXPECT_FALSE(exists("D:\\DST\\ONLYDOC"));
}

TEST_F(Run, VanishedSourceAndUncreatableTargetArePassedOver)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "a"});
    makeFile("C:\\SRC2\\B.TXT", {.content = "b"});
    // A target below a file cannot be made; a drive that is gone ends the run instead.
    makeFile("D:\\AFILE", {.content = "f"});
    // The first two pairs have to fail without ending the loop: one source is missing, one target
    // lies below a file. The third pair proves that the work goes on, and the result is still
    // cpOk.
    FolderQueue.append("C:\\GONE", "D:\\GONE");
    FolderQueue.append("C:\\SRC2", "D:\\AFILE\\NOWHERE");
    FolderQueue.append("C:\\SRC", "D:\\DST");
    EXPECT_EQ(SynchronizeFolderQueue(form->SyncButton), cpOk);
    // The queue is worked off here without the button's handler around it, so the test puts the
    // flag back itself.
    RunActive = false;
    EXPECT_FALSE(exists("D:\\GONE"));
    EXPECT_TRUE(exists("D:\\DST\\A.TXT"));
}

TEST_F(Run, EndOfItemMarkerRemovesTheItemsEmptyCreatedFolders)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "a"});
    makeFile("C:\\SRC2\\B.TXT", {.content = "b"});
    form->IncludeString->setCurrentText("*.TXT");
    // Neither target folder exists yet. Each receives a file before its marker is reached, so
    // neither is empty and both remain.
    FolderQueue.append("C:\\SRC", "D:\\ONE");
    FolderQueue.appendEndOfItem();
    FolderQueue.append("C:\\SRC2", "D:\\TWO");
    FolderQueue.appendEndOfItem();
    EXPECT_EQ(SynchronizeFolderQueue(form->SyncButton), cpOk);
    RunActive = false;
    EXPECT_TRUE(exists("D:\\ONE\\A.TXT"));
    EXPECT_TRUE(exists("D:\\TWO\\B.TXT"));
    // Markers are taken off the queue like pairs; none is left for a later run.
    EXPECT_TRUE(FolderQueue.isEmpty());
}

TEST_F(Run, StopDuringACopyKeepsTheOldTargetAndSaysStopped)
{
    // 4 MiB, so that the copy takes more than one read and can be stopped halfway.
    const QByteArray big(4 * 1024 * 1024, 'n');
    makeFile("C:\\SRC\\BIG.DAT", {.content = big, .time = kNew});
    makeFile("D:\\DST\\BIG.DAT", {.content = "old bytes", .time = kOld});
    makeFile("C:\\SRC\\LATER.TXT", {.content = "later", .time = kNew});
    FileCopyFaults::Faults faults;
    faults.bufferOnly = true;
    faults.read = [this](qint64 copied) {
        // Waits until some bytes have been copied and presses Stop once: after the press StopLevel
        // is no longer slNone.
        if (copied > 0 && StopLevel == slNone)
            form->StopButtonClick();
        return 0;
    };
    ScopedHook scope(FileCopyFaults::install, faults);
    // The question asked after a stop; Yes confirms it.
    app.dialogs().expectMessage(DialogService::idYes, "terminate");

    form->SyncButton->click();

    QFile old(host("D:\\DST\\BIG.DAT"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old bytes");
    // Hidden files are included, so a partial copy left under a temporary name would be counted as
    // well.
    EXPECT_EQ(QDir(host("D:\\DST")).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_FALSE(exists("D:\\DST\\LATER.TXT"));
    EXPECT_TRUE(runLines().last().startsWith("Synchronization Stopped: "));
    EXPECT_TRUE(logLines().contains("     0 Files added."));
    EXPECT_EQ(LastRunOutcome(), RunOutcome::Stopped);
    // The stop level goes back to rest with the run; otherwise the next run would be stopped at
    // once.
    EXPECT_EQ(StopLevel, slNone);
    EXPECT_TRUE(FolderQueue.isEmpty());
}

TEST_F(Run, StopWhileTheQueueIsBuiltRunsNoPair)
{
    makeFile("C:\\SRC\\A\\F.TXT", {.content = "1"});
    makeFile("C:\\SRC\\B\\F.TXT", {.content = "2"});
    form->IncludeSubFolderOption->setChecked(true);
    // Pressed before the run starts. The question comes only when the run notices the stop, so its
    // answer can still be registered on the next line.
    form->StopButtonClick();
    app.dialogs().expectMessage(DialogService::idYes, "terminate");
    form->SyncButton->click();
    EXPECT_FALSE(exists("D:\\DST\\A"));
    EXPECT_TRUE(runLines().last().startsWith("Synchronization Stopped: "));
    EXPECT_EQ(form->StatusPanel->text(), "Done!");
}

TEST_F(Run, ElapsedText)
{
    EXPECT_EQ(ElapsedText(0), "0:00:00");
    // 3725 seconds are 3600 + 2 * 60 + 5. Hours are not padded and may grow to two digits, as in
    // the next line.
    EXPECT_EQ(ElapsedText(3725), "1:02:05");
    EXPECT_EQ(ElapsedText(36000), "10:00:00");
}

TEST_F(Run, CompressTargetPutsThePairIntoTheTargetsArchive)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "alpha", .time = kNew});
    makeFile("C:\\SRC\\B.TXT", {.content = "beta", .time = kNew});
    form->UseCompression->setChecked(true);
    form->CompressExpand->setItemIndex(0);
    form->SyncButton->click();

    // The archive lies in the target folder and takes that folder's name, DST for D:\DST.
    const QString archive = host("D:\\DST\\DST.ZIP");
    ASSERT_TRUE(QFileInfo::exists(archive));
    EXPECT_FALSE(exists("D:\\DST\\A.TXT"));
    QProcess unzip;
    // The -t switch makes unzip test the archive's contents, so the exit code covers more than the
    // file's existence.
    unzip.start("unzip", {"-t", archive});
    ASSERT_TRUE(unzip.waitForFinished());
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
    EXPECT_EQ(form->TotFilesAdded->text(), "2");
    form->UseCompression->setChecked(false);
}

TEST_F(Run, ExpandSourceWritesTheArchivesFilesIntoTheTarget)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "alpha", .time = kNew});
    QProcess zip;
    zip.setWorkingDirectory(host("C:\\SRC"));
    zip.start("zip", {"-q", "SRC.ZIP", "A.TXT"});
    ASSERT_TRUE(zip.waitForFinished());
    // With the loose file gone, the content found in the target can only have come out of the
    // archive.
    ASSERT_TRUE(QFile::remove(host("C:\\SRC\\A.TXT")));
    form->UseCompression->setChecked(true);
    form->CompressExpand->setItemIndex(1);
    form->SyncButton->click();
    QFile expanded(host("D:\\DST\\A.TXT"));
    ASSERT_TRUE(expanded.open(QIODevice::ReadOnly));
    EXPECT_EQ(expanded.readAll(), "alpha");
    form->UseCompression->setChecked(false);
}

TEST_F(Run, PreSyncReportRunsNoArchiveOperation)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "alpha", .time = kNew});
    form->UseCompression->setChecked(true);
    form->CompressExpand->setItemIndex(0);
    form->PreReportButton->click();
    // The file is counted as an addition below, yet no archive is created for it.
    EXPECT_FALSE(exists("D:\\DST\\DST.ZIP"));
    EXPECT_EQ(form->TotFilesAdded->text(), "1");
    form->UseCompression->setChecked(false);
}

TEST_F(Run, EmptyFilesReachTheTarget)
{
    makeFile("C:\\SRC\\EMPTY.TXT", {.content = "", .time = kNew});
    form->SyncButton->click();
    EXPECT_TRUE(exists("D:\\DST\\EMPTY.TXT"));
    EXPECT_EQ(form->TotFilesAdded->text(), "1");
}

// The pair of the top folders has nothing to copy, because SAME is equal on both sides. Its
// heading appears just when empty folders are reported, while the heading for SUB appears with the
// first run's new file.
TEST_F(Run, FolderHeadingsInTheLogFollowEmptyFolders)
{
    makeFile("C:\\SRC\\SAME.TXT", {.content = "same", .time = kOld});
    makeFile("D:\\DST\\SAME.TXT", {.content = "same", .time = kOld});
    makeFile("C:\\SRC\\SUB\\NEW.TXT", {.content = "new", .time = kNew});
    form->IncludeSubFolderOption->setChecked(true);
    form->ReportEmptyFoldersCheck->setChecked(false);
    form->SyncButton->click();
    QStringList log = runLines();
    EXPECT_FALSE(log.contains("From: C:\\SRC"));
    EXPECT_TRUE(log.contains("From: C:\\SRC\\SUB"));
    EXPECT_TRUE(log.contains("  To: D:\\DST\\SUB"));

    form->ReportEmptyFoldersCheck->setChecked(true);
    // By now the second run has nothing to copy anywhere, and the log was overwritten, so the
    // headings below come from the option alone.
    form->SyncButton->click();
    log = runLines();
    EXPECT_TRUE(log.contains("From: C:\\SRC"));
    EXPECT_TRUE(log.contains("  To: D:\\DST"));
}

TEST_F(Run, DeleteUnmatchedMakesTheTargetAReplica)
{
    makeFile("C:\\SRC\\KEEP.TXT", {.content = "k", .time = kOld});
    makeFile("D:\\DST\\KEEP.TXT", {.content = "k", .time = kOld});
    makeFile("D:\\DST\\EXTRA.TXT", {.content = "x"});
    makeFile("D:\\DST\\OLDDIR\\INSIDE.TXT", {.content = "i"});
    makeFile("D:\\DST\\PLAN---OLD.DOC", {.content = "p"});
    form->IncludeSubFolderOption->setChecked(true);
    form->ListUnMatchedFiles->setChecked(true);
    SetTag(form->DeleteUnmatched, -2);
    form->DeleteUnmatched->setChecked(true);
    // Has to follow the tick, as the run goes by the value set last: 0 deletes without asking,
    // while the 10 in the next test brings up a dialog.
    SetTag(form->DeleteUnmatched, 0); // no countdown

    form->SyncButton->click();

    EXPECT_TRUE(exists("D:\\DST\\KEEP.TXT"));
    EXPECT_FALSE(exists("D:\\DST\\EXTRA.TXT"));
    // A file name with a row of dashes in it is deleted like any other.
    EXPECT_FALSE(exists("D:\\DST\\PLAN---OLD.DOC"));
    // The folder goes together with the file in it and gets its own row on the deletions page.
    EXPECT_FALSE(exists("D:\\DST\\OLDDIR"));
    const QStringList deleted = reportNames(rpDeletions);
    EXPECT_TRUE(deleted.contains("EXTRA.TXT"));
    EXPECT_TRUE(deleted.contains("OLDDIR"));
}

TEST_F(Run, CancelInTheCountdownDeletesNothing)
{
    makeFile("C:\\SRC\\KEEP.TXT", {.content = "k", .time = kOld});
    makeFile("D:\\DST\\EXTRA.TXT", {.content = "x"});
    form->ListUnMatchedFiles->setChecked(true);
    SetTag(form->DeleteUnmatched, -2);
    form->DeleteUnmatched->setChecked(true);
    SetTag(form->DeleteUnmatched, 10);
    // Answers the countdown with 2, the code for Cancel.
    app.dialogs().expectDialog([](QDialog *) { return 2; });
    form->SyncButton->click();
    EXPECT_TRUE(exists("D:\\DST\\EXTRA.TXT"));
    EXPECT_TRUE(exists("D:\\DST\\KEEP.TXT"));
    // The deletions the options asked for did not happen: the run did not complete.
    EXPECT_EQ(LastRunOutcome(), RunOutcome::Aborted);
    EXPECT_TRUE(app.programFileLines("Koravine.Log").filter("Synchronization Stopped: ").size()
                == 1);
}

// Seen from the target C:\WORK, the folder PROJ has no counterpart in the source, so it looks
// unmatched, although it is the source itself. It has to survive while its file is still copied up
// into C:\WORK.
TEST_F(Run, TheSourceInsideTheTargetIsNeverDeleted)
{
    makeFile("C:\\WORK\\PROJ\\A.TXT", {.content = "a"});
    makeFile("C:\\WORK\\STRAY.TXT", {.content = "s"});
    showFolders("C:\\WORK\\PROJ", "C:\\WORK");
    form->ListUnMatchedFiles->setChecked(true);
    SetTag(form->DeleteUnmatched, -2);
    form->DeleteUnmatched->setChecked(true);
    SetTag(form->DeleteUnmatched, 0);
    form->IncludeSubFolderOption->setChecked(false);
    form->SyncButton->click();
    EXPECT_TRUE(exists("C:\\WORK\\PROJ\\A.TXT"));
    EXPECT_TRUE(exists("C:\\WORK\\A.TXT"));
}

TEST_F(Run, DoneSaysWhenThereAreMessages)
{
    // A file dated before 1980 is listed as 1980, with a note on the Messages page.
    const qint64 seconds1975 = QDateTime(QDate(1975, 6, 1), QTime(12, 0)).toSecsSinceEpoch();
    makeFile("C:\\SRC\\OLD.TXT", {.content = "o"});
    const QString path = host("C:\\SRC\\OLD.TXT");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Set on the open file afterwards, since makeFile takes a DOS time, and DOS dates begin with
    // 1980.
    ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(seconds1975),
                                 QFileDevice::FileModificationTime));
    file.close();
    form->SyncButton->click();
    EXPECT_EQ(form->StatusPanel->text(), "Done: There are messages!");
    EXPECT_TRUE(exists("D:\\DST\\OLD.TXT"));
}

// A source that vanishes mid-run (a folder deleted, a medium unplugged) keeps every target
// file: a vanished folder's pair is passed over with a message and counts as a failure; with
// a whole drive gone the run ends as stopped.
TEST_F(Run, ASourceThatVanishesMidRunKeepsItsTargetTree)
{
    enum class Gone { SourceFolder, SourceDrive, TargetDrive };
    const struct
    {
        Gone gone;
        RunOutcome outcome;
        const char *message;
    } cases[] = {
        {Gone::SourceFolder, RunOutcome::CompletedWithFailures, "Source Folder Not Found:"},
        {Gone::SourceDrive, RunOutcome::Stopped, "Drive Not Available:"},
        {Gone::TargetDrive, RunOutcome::Stopped, "Drive Not Available:"},
    };
    for (const auto &c : cases) {
        // A copy of the full table, from which a case removes a drive and which is put back after
        // the run.
        const DriveTable table = app.drives().table();
        // The one file that needs copying. It lies in the top folder, whose pair comes first, so
        // its copy falls before the pair of PHOTOS is worked on.
        makeFile("C:\\SRC\\FIRST.TXT", {.content = "first", .time = kNew});
        makeFile("C:\\SRC\\PHOTOS\\P.JPG", {.content = "p", .time = kOld});
        makeFile("D:\\DST\\PHOTOS\\P.JPG", {.content = "p", .time = kOld});
        // Has no source, so it would be the first to go if a vanished folder were taken for an
        // empty one. The two drive cases test the same danger with the medium gone.
        makeFile("D:\\DST\\PHOTOS\\ONLYHERE.JPG", {.content = "h", .time = kOld});
        form->IncludeSubFolderOption->setChecked(true);
        form->ListUnMatchedFiles->setChecked(true);
        SetTag(form->DeleteUnmatched, -2);
        form->DeleteUnmatched->setChecked(true);
        SetTag(form->DeleteUnmatched, 0);
        FileCopyFaults::Faults faults;
        // The first copy of the run is the moment the medium goes.
        faults.openSource = [&](const QString &) {
            if (c.gone == Gone::SourceFolder) {
                QDir(host("C:\\SRC\\PHOTOS")).removeRecursively();
            } else {
                DriveTable changed = table;
                changed.removeDrive(c.gone == Gone::SourceDrive ? 'C' : 'D');
                DriveTable::install(changed);
            }
            // 0 reports no error from the hook itself; whatever follows comes from the folder or
            // drive being gone.
            return 0;
        };
        {
            ScopedHook scope(FileCopyFaults::install, faults);
            form->SyncButton->click();
        }
        // The drives have to be back before the next case builds its trees on both of them.
        DriveTable::install(table);

        EXPECT_EQ(LastRunOutcome(), c.outcome) << c.message;
        QFile kept(host("D:\\DST\\PHOTOS\\ONLYHERE.JPG"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << c.message;
        EXPECT_EQ(kept.readAll(), "h");
        EXPECT_TRUE(exists("D:\\DST\\PHOTOS\\P.JPG")) << c.message;
        // With Delete Unmatched on and no countdown, the empty page shows that the deletion step
        // was held back or found nothing to do.
        EXPECT_TRUE(reportNames(rpDeletions).isEmpty()) << c.message;
        const QStringList log = runLines();
        EXPECT_TRUE(log.join('\n').contains(c.message)) << c.message;
        EXPECT_TRUE(log.last().startsWith(c.outcome == RunOutcome::Stopped
                                              ? "Synchronization Stopped: "
                                              : "Synchronization Completed: "))
            << c.message;
        // Cases share one fixture, so both trees are emptied and the lists pointed at the new
        // folders again.
        QDir(host("C:\\SRC")).removeRecursively();
        QDir(host("D:\\DST")).removeRecursively();
        makeFolder("C:\\SRC");
        makeFolder("D:\\DST");
        showFolders("C:\\SRC", "D:\\DST");
    }
}

// A source file outside the date window whose older target copy lies inside it: the copy has
// its source, and "Delete Unmatched" leaves it.
TEST_F(Run, ASourceOutsideTheDateWindowKeepsItsTargetCopy)
{
    const LocaleFormats &formats = LocaleFormats::current();
    makeFile("C:\\SRC\\NEW.TXT", {.content = "new", .time = kNew});
    // kOld, 2 January 1996, lies inside the window set below and kNew, in 2024, lies outside. So
    // IN.TXT is copied, while NEW.TXT is left out as a source although its older target copy is
    // inside.
    makeFile("C:\\SRC\\IN.TXT", {.content = "in", .time = kOld});
    makeFile("D:\\DST\\NEW.TXT", {.content = "old", .time = kOld});
    makeFile("D:\\DST\\EXTRA.TXT", {.content = "x", .time = kOld});
    form->UseDateFrom->setText(formats.dateToStr(QDate(1996, 1, 1)));
    form->UseDateTo->setText(formats.dateToStr(QDate(1996, 12, 31)));
    form->UseDatesFromTo->setChecked(true);
    // Makes sure the window was taken over from the edit fields; without it the run would prove
    // nothing about dates.
    ASSERT_EQ(form->DateFromLabel->text(), formats.dateToStr(QDate(1996, 1, 1)));
    form->ListUnMatchedFiles->setChecked(true);
    SetTag(form->DeleteUnmatched, -2);
    form->DeleteUnmatched->setChecked(true);
    SetTag(form->DeleteUnmatched, 0);

    form->SyncButton->click();
    // Reset before the checks, because an ASSERT that fails leaves the test at once.
    form->UseDatesAll->setChecked(true);

    QFile kept(host("D:\\DST\\NEW.TXT"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Neither updated, as the source is outside the window, nor deleted, as the source exists.
    EXPECT_EQ(kept.readAll(), "old");
    EXPECT_TRUE(exists("D:\\DST\\IN.TXT"));
    EXPECT_FALSE(exists("D:\\DST\\EXTRA.TXT"));
    // EXTRA.TXT also lies inside the window but has no source at all, so it is the one deletion.
    EXPECT_EQ(reportNames(rpDeletions), QStringList{"EXTRA.TXT"});
    EXPECT_EQ(LastRunOutcome(), RunOutcome::Completed);
}
