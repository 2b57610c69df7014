/*
 * Runs whole synchronizations in pairs over identical trees, once with reading ahead or kept
 * folder names switched off and once with them on, and requires both runs to show the same thing.
 * The fixture rebuilds the trees, presses the form's button and gathers log, report pages,
 * counters and target files into one comparable value. Timing hooks have to be in place before the
 * button is pressed and to last until the run has ended. The second fixture builds on the first
 * one's tree and also counts the look-ups answered from kept names, which proves that its two runs
 * really worked differently.
 */
#include "support/FileBuilder.h"
#include "support/ScopedHook.h"
#include "support/app/AppWindows.h"

#include "core/engine/FileCopyFaults.h"
#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosTime.h"
#include "platform/dosfs/FolderNames.h"
#include "platform/dosfs/FolderPrefetch.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "reporting/ReportForm1.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;
namespace FolderPrefetch = DosFs::FolderPrefetch;

const qint32 kOld = DosFs::dateTimeToDos(QDateTime(QDate(1996, 1, 2), QTime(10, 0)));
const qint32 kNew = DosFs::dateTimeToDos(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 10)));

// What a run shows: its log without times, its report pages, its counters and the target tree.
struct RunResult
{
    // Digits are masked in these lines, so a wrong count in the log does not show here; the
    // counters and file sizes below are kept for that.
    QStringList log;
    QList<QStringList> pages;
    QStringList counters;
    // One entry per file, its path below the target root and its size in bytes, sorted.
    QStringList target;
    bool operator==(const RunResult &) const = default;
};

// GoogleTest finds this by argument lookup when EXPECT_EQ fails, so it has to stay in the
// namespace of RunResult. Pages and counters take part in the comparison but are not printed.
void PrintTo(const RunResult &result, std::ostream *out)
{
    *out << result.log.join(" | ").toStdString()
         << "\n  target: " << result.target.join(", ").toStdString();
}

class ReadAheadRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form->DisplayMessages->setChecked(false);
        form->CreateSubFolder->setChecked(false);
        form->IncludeSubFolderOption->setChecked(true);
        form->ListUnMatchedFiles->setChecked(true);
        form->ReportLogOverwrite->setChecked(true);
    }

    // Starts from nothing, because the run before has copied files into the target. The tree has
    // files to add (ROOT, GONE, C1), one to update (A1), one that is equal on both sides (B1) and
    // one without a source (STRAY).
    void makeTree()
    {
        QDir(host("C:\\SRC")).removeRecursively();
        QDir(host("D:\\DST")).removeRecursively();
        makeFile("C:\\SRC\\ROOT.TXT", {.content = "root", .time = kNew});
        makeFile("C:\\SRC\\A\\A1.TXT", {.content = "a1 new", .time = kNew});
        makeFile("D:\\DST\\A\\A1.TXT", {.content = "a1", .time = kOld});
        makeFile("C:\\SRC\\B\\B1.TXT", {.content = "b1", .time = kOld});
        makeFile("D:\\DST\\B\\B1.TXT", {.content = "b1", .time = kOld});
        makeFile("C:\\SRC\\B\\GONE.TXT", {.content = "gone", .time = kNew});
        makeFile("C:\\SRC\\C\\C1.TXT", {.content = "c1", .time = kNew});
        makeFile("D:\\DST\\C\\STRAY.TXT", {.content = "stray", .time = kOld});
        ASSERT_TRUE(form->DirectoryListBox1->setDirectory("C:\\SRC"));
        ASSERT_TRUE(form->DirectoryListBox2->setDirectory("D:\\DST"));
    }

    // A run over a fresh tree, with the folders read ahead or not; changing its later source
    // folders after they were read ahead, during the first copy.
    RunResult run(bool readAhead, bool changeDuringTheRun)
    {
        makeTree();
        const FolderPrefetch::Timing timing =
            readAhead ? FolderPrefetch::Timing{0ms, 10min} : FolderPrefetch::Timing{24h, 0ms};
        const ScopedHook shortened(DosFs::FolderPrefetch::timing, DosFs::FolderPrefetch::setTiming,
                                   timing);
        // Starts as true when no change is wanted, so the hook returns at once. Otherwise it turns
        // true at the first write, and the check after the run proves that the hook was reached.
        bool changed = !changeDuringTheRun;
        const ScopedHook change(FileCopyFaults::install, {.write = [&](qint64) {
                                    if (changed)
                                        return 0;
                                    // Set before the work, so later writes of the same run do not
                                    // change the tree again.
                                    changed = true;
                                    // The readers have to finish first; a folder read after the
                                    // change would already show the new names, and outdated
                                    // read-ahead data would not be tested.
                                    DosFs::FolderPrefetch::waitForReaders();
                                    std::this_thread::sleep_for(30ms);
                                    QFile::remove(host("C:\\SRC\\B\\GONE.TXT"));
                                    makeFile("C:\\SRC\\C\\LATE.TXT", {.content = "late"});
                                    return 0;
                                }});
        form->SyncButton->click();
        EXPECT_TRUE(changed);
        return result();
    }

    RunResult result()
    {
        RunResult result;
        // Masks times and durations, which differ from run to run. It masks digits in file names
        // too: C1.TXT is logged as C#.TXT.
        static const QRegularExpression digits("[0-9]");
        for (QString line : app.programFileLines("Koravine.Log"))
            result.log << line.replace(digits, "#");
        for (int page : {rpAdded, rpUpdated, rpUnMatched, rpExcluded}) {
            QStringList names;
            const ReportPageModel *model = ReportForm1->pages()->model(page);
            for (qsizetype row = 0; row < model->lineCount(); ++row)
                names << model->line(row).Folder + model->line(row).Name;
            result.pages << names;
        }
        result.counters << form->TotFilesAdded->text() << form->TotFilesUpdated->text();
        const QString root = host("D:\\DST");
        QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // Cutting off the root keeps the slash in front, as in "/C/LATE.TXT 4" for the four
            // bytes of "late".
            result.target << path.mid(root.size()) + " " + QString::number(QFileInfo(path).size());
        }
        // QDirIterator promises no order, so the list is sorted before two runs are compared.
        result.target.sort();
        return result;
    }

    QString host(const QString &dosPath) { return app.drives().hostPath(dosPath); }

    // Has to stay above form: members are initialized in the order they are declared, and
    // MainSyncForm is read only after app has been constructed.
    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

TEST_F(ReadAheadRun, ShowsWhatARunWithoutReadingAheadShows)
{
    for (const bool changeDuringTheRun : {false, true}) {
        SCOPED_TRACE(changeDuringTheRun ? "source folders changed after they were read ahead"
                                        : "a tree nobody changes");
        const RunResult without = run(false, changeDuringTheRun);
        const RunResult with = run(true, changeDuringTheRun);
        EXPECT_EQ(with, without);
        // Equality alone would also hold if both runs missed the change. These two lines check
        // that the file added mid-run arrives and that the one removed mid-run does not.
        EXPECT_EQ(with.target.contains("/C/LATE.TXT 4"), changeDuringTheRun);
        EXPECT_EQ(with.target.contains("/B/GONE.TXT 4"), !changeDuringTheRun);
    }
}

// A pair reads each folder once and answers its later look-ups there (its archive, the
// temporaries a killed run left, the case test) from the names it read: the run shows what a
// run shows that reads the folder again for each.
class KeptFolderNamesRun : public ReadAheadRun
{
protected:
    // Folder archives named in another case, a temporary a killed run left, a target name a
    // case apart from its source's, beside files added, updated, kept and unmatched.
    void makeNamesTree()
    {
        makeTree();
        makeFile("C:\\SRC\\A\\a.zip", {.content = "no archive", .time = kOld});
        makeFile("D:\\DST\\A\\.~kv0123456789ab.tmp", {.content = "partial", .time = kOld});
        makeFile("D:\\DST\\B\\b.ZIP", {.content = "no archive", .time = kOld});
        makeFile("C:\\SRC\\B\\KEPT.TXT", {.content = "older", .time = kOld});
        makeFile("D:\\DST\\B\\KEPT.TXT", {.content = "newer", .time = kNew});
        makeFile("D:\\DST\\C\\c1.txt", {.content = "other c1", .time = kOld});
    }

    // Folders keep their names as soon as they are read, or never.
    RunResult runKeepingNames(bool keepNames, int *answered)
    {
        makeNamesTree();
        const ScopedHook settled(DosFs::FolderNames::settledAfter,
                                 DosFs::FolderNames::setSettledAfter, keepNames ? 0ms : 24h);
        // Read after the tree is built and the lists are set, so that only look-ups of the run
        // itself are counted.
        const int before = DosFs::FolderNames::answered();
        form->SyncButton->click();
        *answered = DosFs::FolderNames::answered() - before;
        // The name starts with a dot, which hides it on a Unix host, and result() lists no hidden
        // files; hence the separate check.
        EXPECT_FALSE(QFileInfo::exists(host("D:\\DST\\A\\.~kv0123456789ab.tmp")));
        return result();
    }
};

TEST_F(KeptFolderNamesRun, ShowsWhatARunThatReadsEveryTimeShows)
{
    int answeredWithout = 0;
    int answeredWith = 0;
    const RunResult without = runKeepingNames(false, &answeredWithout);
    const RunResult with = runKeepingNames(true, &answeredWith);
    EXPECT_EQ(with, without);
    // Zero here and more than zero below show that the two runs took different ways; otherwise
    // their equality would mean nothing.
    EXPECT_EQ(answeredWithout, 0);
    EXPECT_GT(answeredWith, 0);
    EXPECT_TRUE(with.log.join('\n').contains("Added: C#.TXT")) << with.log.join('\n').toStdString();
    // Both spellings exist side by side afterwards: the old c1.txt with the 8 bytes of "other c1"
    // and the added C1.TXT with the 2 bytes of "c1".
    EXPECT_TRUE(with.target.contains("/C/c1.txt 8"));
    EXPECT_TRUE(with.target.contains("/C/C1.TXT 2"));
}

} // namespace
