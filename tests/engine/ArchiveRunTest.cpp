// Whole runs with "Use Compression": the faults that showed only when one run followed
// another, and the failures of the archive call that must not pass as a clean run.
#include "support/FileBuilder.h"
#include "support/FileSizeLimit.h"
#include "support/QtPrinters.h"
#include "support/ScopedHook.h"
#include "support/ToolRun.h"
#include "support/app/AppWindows.h"

#include "compression/ArchiveOperation.h"
#include "core/engine/FileCopyFaults.h"
#include "core/reporting/ReportPages.h"
#include "engine/RunSequence.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosTime.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/Tag.h"
#include "platform/zipkit/ZipKit.h"
#include "reporting/ReportForm1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const qint32 kOld = DosFs::dateTimeToDos(QDateTime(QDate(1996, 1, 2), QTime(10, 0)));
const qint32 kNew = DosFs::dateTimeToDos(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 10)));

class ArchiveRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form->DisplayMessages->setChecked(false);
        form->CreateSubFolder->setChecked(false);
        form->IncludeSubFolderOption->setChecked(false);
        form->ReportLogOverwrite->setChecked(true);
        form->IncludeString->setCurrentText("*.*");
        makeFolder("C:\\SRC");
        makeFolder("D:\\DST");
        ASSERT_TRUE(form->DirectoryListBox1->setDirectory("C:\\SRC"));
        ASSERT_TRUE(form->DirectoryListBox2->setDirectory("D:\\DST"));
    }

    void TearDown() override
    {
        form->UseCompression->setChecked(false);
        form->DeleteUnmatched->setChecked(false);
        form->CheckReadOnly->setChecked(true);
    }

    // mode 0 "Compress Target", 1 "Expand Source"; deleting: "Delete Unmatched" without the
    // countdown.
    void useCompression(int mode, bool deleting = false)
    {
        form->UseCompression->setChecked(true);
        form->CompressExpand->setItemIndex(mode);
        form->ListUnMatchedFiles->setChecked(true);
        SetTag(form->DeleteUnmatched, -2);
        form->DeleteUnmatched->setChecked(deleting);
        SetTag(form->DeleteUnmatched, 0);
    }

    RunOutcome synchronize()
    {
        form->SyncButton->click();
        return LastRunOutcome();
    }

    QString host(const QString &dosPath) { return app.drives().hostPath(dosPath); }
    bool exists(const QString &dosPath) { return QFileInfo::exists(host(dosPath)); }

    QByteArray read(const QString &dosPath) { return readHostFile(host(dosPath)); }

    // The archive's entry names as Info-ZIP sees them; unzip -t and Python's zipfile must
    // both pass it.
    QStringList checkedEntries(const QString &dosArchive)
    {
        const QString archive = host(dosArchive);
        const ToolResult test = runTool("unzip", {"-tq", archive});
        EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();
        const ToolResult python = runTool("python3", {"-c",
                                                      "import sys, zipfile\n"
                                                      "z = zipfile.ZipFile(sys.argv[1])\n"
                                                      "sys.exit(0 if z.testzip() is None else 1)\n",
                                                      archive});
        EXPECT_EQ(python.exitCode, 0) << python.output.toStdString();
        QStringList names = QString::fromUtf8(runTool("zipinfo", {"-1", archive}).output)
                                .split(u'\n', Qt::SkipEmptyParts);
        names.sort();
        return names;
    }

    QByteArray entryContent(const QString &dosArchive, const QString &entry)
    {
        // Brackets quote wildcards for unzip.
        QString quoted;
        for (const QChar c : entry)
            quoted += (c == u'*' || c == u'?' || c == u'[') ? QString("[") + c + "]" : QString(c);
        return runTool("unzip", {"-p", host(dosArchive), quoted}).output;
    }

    QStringList messages() { return ReportForm1->pages()->model(rpMessages)->texts(); }
    QStringList logLines() { return app.programFileLines("Koravine.Log"); }

    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

} // namespace

// A capital beyond ASCII: the entry must meet its file on every run, or "Delete Unmatched"
// deletes it on one run and the next adds it again (an archive holding only it disappears).
TEST_F(ArchiveRun, NonAsciiCapitalsMeetTheirEntryOnEveryRun)
{
    makeFile("C:\\SRC\\\u00C4RGER.TXT", {.content = "umlaut", .time = kOld});
    useCompression(0, true);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(synchronize(), RunOutcome::Completed);
        ASSERT_TRUE(exists("D:\\DST\\DST.ZIP"));
        EXPECT_EQ(checkedEntries("D:\\DST\\DST.ZIP"), QStringList{"\u00C4RGER.TXT"});
        EXPECT_EQ(form->TotFilesAdded->text(), round == 1 ? "1" : "0");
    }

    // Expanding: the target's file is the entry's, never unmatched.
    makeFile("C:\\EXP\\\u00C4RGER.TXT", {.content = "umlaut", .time = kOld});
    QProcess zip;
    zip.setWorkingDirectory(host("C:\\EXP"));
    zip.start("zip", {"-q", "EXP.ZIP", "\u00C4RGER.TXT"});
    ASSERT_TRUE(zip.waitForFinished());
    ASSERT_TRUE(QFile::remove(host("C:\\EXP\\\u00C4RGER.TXT")));
    makeFile("D:\\OUT\\\u00C4RGER.TXT", {.content = "umlaut", .time = kOld});
    ASSERT_TRUE(form->DirectoryListBox1->setDirectory("C:\\EXP"));
    ASSERT_TRUE(form->DirectoryListBox2->setDirectory("D:\\OUT"));
    useCompression(1, true);
    for (int round = 1; round <= 2; ++round) {
        EXPECT_EQ(synchronize(), RunOutcome::Completed);
        EXPECT_EQ(read("D:\\OUT\\\u00C4RGER.TXT"), "umlaut") << round;
    }
}

// A ':' is part of a name: each file keeps its own entry and its own content, and a second run
// finds them all in place.
TEST_F(ArchiveRun, AColonInANameStoresTheWholeName)
{
    makeFile("C:\\SRC\\Meeting 10:30.txt", {.content = "meeting", .time = kOld});
    makeFile("C:\\SRC\\1:b.txt", {.content = "one b", .time = kOld});
    makeFile("C:\\SRC\\b.txt", {.content = "plain b", .time = kOld});
    useCompression(0, true);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(synchronize(), RunOutcome::Completed);
        EXPECT_EQ(checkedEntries("D:\\DST\\DST.ZIP"),
                  (QStringList{"1:b.txt", "Meeting 10:30.txt", "b.txt"}));
        EXPECT_EQ(entryContent("D:\\DST\\DST.ZIP", "b.txt"), "plain b");
        EXPECT_EQ(entryContent("D:\\DST\\DST.ZIP", "1:b.txt"), "one b");
        EXPECT_EQ(form->TotFilesAdded->text(), round == 1 ? "3" : "0");
        EXPECT_EQ(form->TotFilesUpdated->text(), "0");
    }

    // And out again under the same names.
    ASSERT_TRUE(form->DirectoryListBox1->setDirectory("D:\\DST"));
    makeFolder("C:\\BACK");
    ASSERT_TRUE(form->DirectoryListBox2->setDirectory("C:\\BACK"));
    useCompression(1);
    EXPECT_EQ(synchronize(), RunOutcome::Completed);
    EXPECT_EQ(read("C:\\BACK\\Meeting 10:30.txt"), "meeting");
    EXPECT_EQ(read("C:\\BACK\\1:b.txt"), "one b");
    EXPECT_EQ(read("C:\\BACK\\b.txt"), "plain b");
}

// Names with '*' and '?' name one file each; they never act as masks.
TEST_F(ArchiveRun, WildcardsInNamesNeverPullInOtherFiles)
{
    makeFile("C:\\SRC\\*.TXT", {.content = "star", .time = kOld});
    makeFile("C:\\SRC\\SECRET.TXT", {.content = "secret", .time = kOld});
    form->ExcludeList = {"SECRET.TXT"};
    useCompression(0);
    EXPECT_EQ(synchronize(), RunOutcome::Completed);
    EXPECT_EQ(checkedEntries("D:\\DST\\DST.ZIP"), QStringList{"*.TXT"});
    form->ExcludeList.clear();

    // Expanding "?x" leaves the target's newer "ax" alone.
    makeFile("C:\\EXP\\?x", {.content = "query", .time = kOld});
    makeFile("C:\\EXP\\ax", {.content = "old ax", .time = kOld});
    QProcess zip;
    zip.setWorkingDirectory(host("C:\\EXP"));
    zip.start("zip", {"-q", "EXP.ZIP", "?x", "ax"});
    ASSERT_TRUE(zip.waitForFinished());
    QFile::remove(host("C:\\EXP\\?x"));
    QFile::remove(host("C:\\EXP\\ax"));
    makeFile("D:\\OUT\\ax", {.content = "newer ax", .time = kNew});
    ASSERT_TRUE(form->DirectoryListBox1->setDirectory("C:\\EXP"));
    ASSERT_TRUE(form->DirectoryListBox2->setDirectory("D:\\OUT"));
    useCompression(1);
    EXPECT_EQ(synchronize(), RunOutcome::Completed);
    EXPECT_EQ(read("D:\\OUT\\?x"), "query");
    EXPECT_EQ(read("D:\\OUT\\ax"), "newer ax");
}

// A system file that the listing passes but the kit passes over is not "Added".
TEST_F(ArchiveRun, FilesTheKitPassesOverAreNotAdded)
{
    makeFile("C:\\SRC\\SYS.DAT",
             {.content = "system", .time = kOld, .attr = DosFs::faArchive | DosFs::faSystem});
    makeFile("C:\\SRC\\PLAIN.TXT", {.content = "plain", .time = kOld});
    form->CheckSystem->setChecked(true);
    form->CheckHidden->setChecked(false);
    useCompression(0);
    EXPECT_EQ(synchronize(), RunOutcome::CompletedWithFailures);
    EXPECT_EQ(checkedEntries("D:\\DST\\DST.ZIP"), QStringList{"PLAIN.TXT"});
    EXPECT_EQ(form->TotFilesAdded->text(), "1");
    const QString line = ArchiveFailureLine(1, "C:\\SRC\\SYS.DAT");
    EXPECT_TRUE(messages().contains(line));
    EXPECT_TRUE(logLines().contains(line));

    // A queue of only such files: no "nothing to do" in silence.
    QFile::remove(host("C:\\SRC\\PLAIN.TXT"));
    QFile::remove(host("D:\\DST\\DST.ZIP"));
    EXPECT_EQ(synchronize(), RunOutcome::CompletedWithFailures);
    EXPECT_EQ(form->TotFilesAdded->text(), "0");
    EXPECT_TRUE(messages().contains(line));
    EXPECT_FALSE(exists("D:\\DST\\DST.ZIP"));
}

// A damaged archive: the rows stay logged, but the run says which files did not get there.
TEST_F(ArchiveRun, AFailedArchiveCallIsNoCleanRun)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "alpha", .time = kNew});
    makeFile("D:\\DST\\DST.ZIP", {.content = QByteArray(3000, 'x')});
    useCompression(0);
    EXPECT_EQ(synchronize(), RunOutcome::CompletedWithFailures);
    EXPECT_EQ(form->TotFilesAdded->text(), "0");
    const QString line = ArchiveFailureLine(1, "C:\\SRC\\A.TXT");
    EXPECT_TRUE(logLines().contains(line));
    EXPECT_TRUE(messages().contains(line));
    EXPECT_EQ(read("D:\\DST\\DST.ZIP"), QByteArray(3000, 'x'));

    // A wrong password when expanding.
    makeFile("C:\\ENC\\E.TXT", {.content = "enc", .time = kNew});
    ZipKit maker;
    maker.setZipFileName("C:\\ENC\\ENC.ZIP");
    maker.setUsePaths(false);
    maker.setPassword("right");
    maker.setFilesToProcess({"C:\\ENC\\E.TXT"});
    ASSERT_EQ(maker.AddFiles(ZipKit::xpmUpdate), ZipKit::zkOk);
    QFile::remove(host("C:\\ENC\\E.TXT"));
    makeFolder("D:\\OUT");
    ASSERT_TRUE(form->DirectoryListBox1->setDirectory("C:\\ENC"));
    ASSERT_TRUE(form->DirectoryListBox2->setDirectory("D:\\OUT"));
    form->PassWordName->setText("wrong");
    useCompression(1);
    EXPECT_EQ(synchronize(), RunOutcome::CompletedWithFailures);
    EXPECT_FALSE(exists("D:\\OUT\\E.TXT"));
    EXPECT_EQ(form->TotFilesAdded->text(), "0");
    EXPECT_TRUE(logLines().contains(ArchiveFailureLine(2, "D:\\OUT\\e.txt")));
    form->PassWordName->setText("");
}

TEST_F(ArchiveRun, AFullDiskEndsTheRunAsDuringACopy)
{
    makeFile("C:\\SRC\\BIG.BIN", {.content = incompressibleBytes(1 << 20, 7), .time = kNew});
    useCompression(0);
    RunOutcome outcome;
    {
        FileSizeLimit limit(256 * 1024);
        outcome = synchronize();
    }
    EXPECT_EQ(outcome, RunOutcome::Aborted);
    EXPECT_FALSE(exists("D:\\DST\\DST.ZIP"));
    EXPECT_EQ(form->TotFilesAdded->text(), "0");
    EXPECT_TRUE(messages().contains("Disk full while compressing."));
    EXPECT_TRUE(logLines().contains(ArchiveFailureLine(1, "C:\\SRC\\BIG.BIN")));
}

// A stop confirmed while rows are queued: the queued names never reach the archive, and the
// log says so.
TEST_F(ArchiveRun, AStopWithNamesQueuedAddsNothingAndSaysSo)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "a", .time = kNew});
    makeFile("C:\\SRC\\B.TXT", {.content = "b", .time = kNew});
    makeFile("C:\\SRC\\C.TXT", {.content = "c", .time = kNew});
    useCompression(0);
    ScopedHook faults(FileCopyFaults::install, {.access = [](const QString &path, int) {
                          if (path.endsWith("B.TXT"))
                              StopLevel = slConfirmed;
                          return 0;
                      }});
    EXPECT_EQ(synchronize(), RunOutcome::Stopped);
    EXPECT_FALSE(exists("D:\\DST\\DST.ZIP"));
    EXPECT_EQ(form->TotFilesAdded->text(), "0");
    const QStringList log = logLines();
    EXPECT_TRUE(log.contains(ArchiveFailureLine(1, "C:\\SRC\\A.TXT")));
    EXPECT_TRUE(log.contains(ArchiveFailureLine(1, "C:\\SRC\\B.TXT")));
    EXPECT_FALSE(log.contains(ArchiveFailureLine(1, "C:\\SRC\\C.TXT")));
    EXPECT_TRUE(messages().contains("The compressing operation was aborted."));
}

// The source folder's own archive, when source and target are one folder, is passed over and
// not counted.
TEST_F(ArchiveRun, TheArchivesOwnFileIsSkippedAndNotCounted)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "a", .time = kNew});
    ASSERT_TRUE(form->DirectoryListBox2->setDirectory("C:\\SRC"));
    useCompression(0);
    EXPECT_EQ(synchronize(), RunOutcome::Completed);
    EXPECT_EQ(checkedEntries("C:\\SRC\\SRC.ZIP"), QStringList{"A.TXT"});
    EXPECT_EQ(form->TotFilesAdded->text(), "1");
    EXPECT_EQ(synchronize(), RunOutcome::Completed);
    EXPECT_EQ(checkedEntries("C:\\SRC\\SRC.ZIP"), QStringList{"A.TXT"});
    EXPECT_EQ(form->TotFilesAdded->text(), "0");
}

// Read-only archives and files are replaced only as the file copy would replace them.
TEST_F(ArchiveRun, ReadOnlyArchivesAndFilesFollowTheCopysRule)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "first", .time = kOld});
    useCompression(0);
    ASSERT_EQ(synchronize(), RunOutcome::Completed);
    makeFile("C:\\SRC\\A.TXT", {.content = "second", .time = kNew});
    const QString archive = host("D:\\DST\\DST.ZIP");
    QFile::setPermissions(archive, QFile::ReadOwner | QFile::ReadGroup);
    form->CheckReadOnly->setChecked(false);
    EXPECT_EQ(synchronize(), RunOutcome::CompletedWithFailures);
    EXPECT_EQ(entryContent("D:\\DST\\DST.ZIP", "A.TXT"), "first");
    form->CheckReadOnly->setChecked(true);
    EXPECT_EQ(synchronize(), RunOutcome::Completed);
    EXPECT_EQ(entryContent("D:\\DST\\DST.ZIP", "A.TXT"), "second");

    // Expanding over a read-only older file.
    ASSERT_TRUE(form->DirectoryListBox1->setDirectory("D:\\DST"));
    makeFile("C:\\OUT\\A.TXT",
             {.content = "old", .time = kOld, .attr = DosFs::faArchive | DosFs::faReadOnly});
    ASSERT_TRUE(form->DirectoryListBox2->setDirectory("C:\\OUT"));
    useCompression(1);
    form->CheckReadOnly->setChecked(false);
    EXPECT_EQ(synchronize(), RunOutcome::CompletedWithFailures);
    EXPECT_EQ(read("C:\\OUT\\A.TXT"), "old");
    form->CheckReadOnly->setChecked(true);
    EXPECT_EQ(synchronize(), RunOutcome::Completed);
    EXPECT_EQ(read("C:\\OUT\\A.TXT"), "second");
}

// A mask list longer than 100 characters: the archive listing takes it whole, so an entry that
// the last mask names is matched and its target file stays.
TEST_F(ArchiveRun, LongIncludeListsHideNoEntry)
{
    QString masks;
    for (int i = 0; i < 20; ++i)
        masks += QString("*.X%1;").arg(i, 2, 10, QLatin1Char('0'));
    masks += "*.WKS;";
    makeFile("C:\\EXP\\C.WKS", {.content = "sheet", .time = kOld});
    QProcess zip;
    zip.setWorkingDirectory(host("C:\\EXP"));
    zip.start("zip", {"-q", "EXP.ZIP", "C.WKS"});
    ASSERT_TRUE(zip.waitForFinished());
    QFile::remove(host("C:\\EXP\\C.WKS"));
    makeFile("D:\\OUT\\C.WKS", {.content = "sheet", .time = kOld});
    ASSERT_TRUE(form->DirectoryListBox1->setDirectory("C:\\EXP"));
    ASSERT_TRUE(form->DirectoryListBox2->setDirectory("D:\\OUT"));
    form->IncludeString->setCurrentText(masks);
    useCompression(1, true);
    EXPECT_EQ(synchronize(), RunOutcome::Completed);
    EXPECT_EQ(read("D:\\OUT\\C.WKS"), "sheet");
    form->IncludeString->setCurrentText("*.*");
}
