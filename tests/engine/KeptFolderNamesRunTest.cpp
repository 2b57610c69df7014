// A run reads each folder of a pair once and answers its later look-ups there (the archive,
// the temporaries a killed run left, the case test) from the names it read; what the run shows
// must be what it showed when every look-up read the folder again.
#include "support/FileBuilder.h"
#include "support/ScopedHook.h"
#include "support/app/AppWindows.h"

#include "core/reporting/ReportPageModel.h"
#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosTime.h"
#include "platform/dosfs/FolderNames.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "reporting/ReportForm1.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Both stamps have even seconds, which DOS time can hold exactly. Files stamped kNew count as
// newer than those stamped kOld, which decides between an update and a file that is kept.
const qint32 kOld = DosFs::dateTimeToDos(QDateTime(QDate(1996, 1, 2), QTime(10, 0)));
const qint32 kNew = DosFs::dateTimeToDos(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 10)));

// Holds what a run shows: its log, report pages, counters and target files. The defaulted
// comparison takes in each field, so one added later is compared as well.
struct RunResult
{
    QStringList log;
    QList<QStringList> pages;
    QStringList counters;
    QStringList target;
    bool operator==(const RunResult &) const = default;
};

// GoogleTest finds this through the namespace of RunResult and uses it when a comparison fails.
// The pages and counters are compared but not printed.
void PrintTo(const RunResult &result, std::ostream *out)
{
    *out << result.log.join(" | ").toStdString()
         << "\n  target: " << result.target.join(", ").toStdString();
}

class KeptFolderNamesRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With messages off, a prompt takes its default answer and the run does not wait for a
        // dialog.
        form->DisplayMessages->setChecked(false);
        form->CreateSubFolder->setChecked(false);
        form->IncludeSubFolderOption->setChecked(true);
        form->ListUnMatchedFiles->setChecked(true);
        // The second run must not add to the first one's log, or the two results could not be
        // equal.
        form->ReportLogOverwrite->setChecked(true);
    }

    // Added, updated, kept, equal and unmatched files; folder archives named in another case;
    // a temporary a killed run left; a target name a case apart from its source's.
    void makeTree()
    {
        // The first run changes the target, so both sides are built again to give each run the
        // same start.
        QDir(host("C:\\SRC")).removeRecursively();
        QDir(host("D:\\DST")).removeRecursively();
        makeFile("C:\\SRC\\ROOT.TXT", {.content = "root", .time = kNew});
        makeFile("C:\\SRC\\A\\A1.TXT", {.content = "a1 new", .time = kNew});
        makeFile("C:\\SRC\\A\\a.zip", {.content = "no archive", .time = kOld});
        makeFile("D:\\DST\\A\\A1.TXT", {.content = "a1", .time = kOld});
        makeFile("D:\\DST\\A\\.~kv0123456789ab.tmp", {.content = "partial", .time = kOld});
        makeFile("C:\\SRC\\B\\B1.TXT", {.content = "b1", .time = kOld});
        makeFile("D:\\DST\\B\\B1.TXT", {.content = "b1", .time = kOld});
        makeFile("D:\\DST\\B\\b.ZIP", {.content = "no archive", .time = kOld});
        makeFile("C:\\SRC\\B\\KEPT.TXT", {.content = "older", .time = kOld});
        makeFile("D:\\DST\\B\\KEPT.TXT", {.content = "newer", .time = kNew});
        makeFile("C:\\SRC\\C\\C1.TXT", {.content = "c1", .time = kNew});
        makeFile("D:\\DST\\C\\c1.txt", {.content = "other c1", .time = kOld});
        makeFile("D:\\DST\\C\\STRAY.TXT", {.content = "stray", .time = kOld});
        ASSERT_TRUE(form->DirectoryListBox1->setDirectory("C:\\SRC"));
        ASSERT_TRUE(form->DirectoryListBox2->setDirectory("D:\\DST"));
    }

    // A run over a fresh tree whose folders keep their names as soon as they are read, or never.
    RunResult run(bool keepNames, int *answered)
    {
        makeTree();
        // At 0ms the names count as settled as soon as they are read; at 24h they never do so
        // within a test, and each look-up reads the folder again. The hook has to be in place
        // before the click.
        const ScopedHook settled(DosFs::FolderNames::settledAfter,
                                 DosFs::FolderNames::setSettledAfter, keepNames ? 0ms : 24h);
        // The counter keeps growing from run to run, so this run's share is the difference: 5
        // before and 12 after would give 7.
        const int before = DosFs::FolderNames::answered();
        form->SyncButton->click();
        *answered = DosFs::FolderNames::answered() - before;
        return result();
    }

    RunResult result()
    {
        RunResult result;
        static const QRegularExpression digits("[0-9]");
        // Times and dates differ between the two runs, so every digit becomes "#". File names
        // change as well: C1.TXT appears in the log as C#.TXT.
        for (QString line : app.programFileLines("Koravine.Log"))
            result.log << line.replace(digits, "#");
        for (int page = 0; page < kReportPageCount; ++page) {
            QStringList lines;
            const ReportPageModel *model = ReportForm1->pages()->model(page);
            for (qsizetype row = 0; row < model->lineCount(); ++row)
                lines << model->line(row).Folder + model->line(row).Name + " "
                             + model->line(row).Reason;
            result.pages << lines;
        }
        result.counters << form->TotFilesAdded->text() << form->TotFilesUpdated->text()
                        << form->TotalFilesCheckedValue->text();
        const QString root = host("D:\\DST");
        // Files whose names begin with a dot are hidden on Unix. Without the Hidden flag a
        // temporary left in the target would be missed.
        QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // Each entry is the path below the target root and the size, so "other c1" in c1.txt
            // gives "/C/c1.txt 8".
            result.target << path.mid(root.size()) + " " + QString::number(QFileInfo(path).size());
        }
        // QDirIterator promises no order, so the entries are sorted before they are compared.
        result.target.sort();
        return result;
    }

    QString host(const QString &dosPath) { return app.drives().hostPath(dosPath); }

    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

TEST_F(KeptFolderNamesRun, ShowsWhatARunThatReadsEveryTimeShows)
{
    int answeredWithout = 0;
    int answeredWith = 0;
    const RunResult without = run(false, &answeredWithout);
    const RunResult with = run(true, &answeredWith);
    EXPECT_EQ(with, without);
    // These two counts give the comparison its meaning: the first run answered nothing from kept
    // names and the second did. Otherwise two runs of the same kind would be equal as well.
    EXPECT_EQ(answeredWithout, 0);
    EXPECT_GT(answeredWith, 0);
    EXPECT_TRUE(with.log.join('\n').contains("Added: C#.TXT")) << with.log.join('\n').toStdString();
    // The 7 is the length of "partial", the content of the killed run's temporary, which has to be
    // gone after the run.
    EXPECT_FALSE(with.target.contains("/A/.~kv0123456789ab.tmp 7"));
    // The old c1.txt with 8 bytes stays beside the new C1.TXT with 2, so a name that differs only
    // in case is neither overwritten nor taken for a match.
    EXPECT_TRUE(with.target.contains("/C/c1.txt 8"));
    EXPECT_TRUE(with.target.contains("/C/C1.TXT 2"));
}

} // namespace
