// Batch runs on temporary drives: every item with its own folders and options.
#include "support/FileBuilder.h"
#include "support/app/AppWindows.h"

#include "batch/BatchGrid.h"
#include "batch/BatchSelection.h"
#include "core/batch/BatchListFormat.h"
#include "core/reporting/ReportPages.h"
#include "engine/FileDelTimer.h"
#include "engine/RunSequence.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "reporting/ReportForm1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Puts items straight into the run grid instead of loading a list file, so a test can give single
// cells unusual values. The usual order is to create files and folders, add items from row 1
// upwards, call runBatch() and then look at the drives, the report pages and LastRunOutcome().
class BatchRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form->DisplayMessages->setChecked(false);
        form->UseReportForm->setChecked(true);
        form->ListUnMatchedFiles->setChecked(true);
        form->ReportLogOverwrite->setChecked(true);
    }

    QString host(const QString &dos) { return app.drives().hostPath(dos); }
    bool exists(const QString &dos) { return QFileInfo::exists(host(dos)); }

    // Creates the parent folders too, so a source folder needs no separate folder() call. An
    // existing file is overwritten.
    void file(const QString &dos, const QByteArray &bytes = "x")
    {
        QDir().mkpath(QFileInfo(host(dos)).path());
        QFile f(host(dos));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    void folder(const QString &dos) { QDir().mkpath(host(dos)); }

    // A run-grid row: both folders, every attribute, adding, updating and the log on, then
    // the cells given.
    void item(int row, const QString &source, const QString &target,
              const QMap<int, QString> &cells = {})
    {
        TBatchRow r;
        r[0] = QString::number(row);
        r[1] = source;
        r[3] = target;
        // Decimal 39 is 0x27, the DOS bits read-only 1, hidden 2, system 4 and archive 32 added
        // together.
        r[4] = "39";
        // Switch cells hold "-1" for on; a switch left empty is off, as column 27, deletion of
        // unmatched files, is unless a test sets it.
        r[11] = r[12] = r[19] = "-1";
        r[13] = "*.*";
        r[26] = "0";
        // Applied after the defaults, so a test can replace any of them, the folders included.
        for (auto it = cells.begin(); it != cells.end(); ++it)
            r[it.key()] = it.value();
        // Grows the grid to hold row 0, the items and one spare row: item 1 gives three rows, item
        // 2 gives four. It does not shrink the grid.
        if (row > GridLastRow(form->BatchSyncGrid))
            SetGridRowCount(form->BatchSyncGrid, row + 2);
        SetGridRow(form->BatchSyncGrid, row, r);
    }

    void arm()
    {
        // Filling the cells directly does not go through the loader, which is what enables this
        // box for a list with items.
        form->RunBatchList->setEnabled(true);
        form->RunBatchList->setChecked(true);
        ASSERT_TRUE(BatchArmed());
    }

    // The rows stay in the grid, so a second call runs the same items again.
    void runBatch()
    {
        arm();
        form->SyncButtonClick(form->SyncButton);
    }

    QStringList names(int page)
    {
        QStringList list;
        const ReportPageModel *model = ReportForm1->pages()->model(page);
        for (qsizetype row = 0; row < model->lineCount(); ++row)
            list << model->line(row).Name;
        return list;
    }

    // Sorted by name, so the result can be compared with a literal list. A folder that does not
    // exist gives an empty list, the same as an empty folder.
    QStringList filesIn(const QString &dos)
    {
        return QDir(host(dos)).entryList(QDir::Files, QDir::Name);
    }

    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

// Fault: an item's deletion deleted the unmatched lines of the items before it.
TEST_F(BatchRun, EachItemDeletesOnlyItsOwnUnmatchedFiles)
{
    file("C:\\S1\\a.txt");
    file("C:\\S2\\b.txt");
    file("D:\\T1\\extra1.txt");
    file("D:\\T2\\extra2.txt");
    item(1, "C:\\S1", "D:\\T1");
    // Deletion is on for item 2 alone, so extra1.txt has to survive although its unmatched line is
    // already on the page.
    item(2, "C:\\S2", "D:\\T2", {{27, "-1"}});
    runBatch();
    EXPECT_EQ(LastRunOutcome(), RunOutcome::Completed);
    EXPECT_TRUE(exists("D:\\T1\\a.txt"));
    EXPECT_TRUE(exists("D:\\T2\\b.txt"));
    EXPECT_TRUE(exists("D:\\T1\\extra1.txt"));
    EXPECT_FALSE(exists("D:\\T2\\extra2.txt"));
    EXPECT_EQ(names(rpDeletions), QStringList({"extra2.txt"}));
    // The page still shows item 1's line.
    EXPECT_TRUE(names(rpUnMatched).contains("extra1.txt"));
    // Item 1 is current again.
    EXPECT_EQ(GridSelectedRow(form->BatchSyncGrid), 1);
    EXPECT_EQ(form->DirectoryListBox1->directory(), "C:\\S1");
}

// Fault: after a row without both folders, later items ran with the previous item's options.
TEST_F(BatchRun, RowsWithoutBothFoldersLeaveEachItemItsOwnOptions)
{
    // The sources hold the same three names, so the files that arrive in a target show which mask
    // was in force.
    for (const char *source : {"C:\\S1", "C:\\S3", "C:\\S5"})
        for (const char *name : {"f.A", "f.B", "f.C"})
            file(QString(source) + "\\" + name);
    for (const char *target : {"D:\\T1", "D:\\T3", "D:\\T4", "D:\\T5"})
        folder(target);
    item(1, "C:\\S1", "D:\\T1", {{13, "*.A"}});
    // The incomplete rows carry "*.*"; if that leaked into item 3, D:\T3 would receive three files
    // instead of f.B.
    item(2, "", "", {{13, "*.*"}});
    item(3, "C:\\S3", "D:\\T3", {{13, "*.B"}});
    item(4, "", "D:\\T4", {{13, "*.*"}});
    item(5, "C:\\S5", "D:\\T5", {{13, "*.C"}});
    runBatch();
    EXPECT_EQ(filesIn("D:\\T1"), QStringList({"f.A"}));
    EXPECT_EQ(filesIn("D:\\T3"), QStringList({"f.B"}));
    EXPECT_TRUE(filesIn("D:\\T4").isEmpty());
    EXPECT_EQ(filesIn("D:\\T5"), QStringList({"f.C"}));
    EXPECT_TRUE(form->RunBatchList->isChecked());
    // After the run the form is back on item 1, options included, and the batch is still armed.
    EXPECT_EQ(form->IncludeString->currentText(), "*.A");
    EXPECT_EQ(LastRunOutcome(), RunOutcome::Completed);
}

TEST_F(BatchRun, TheCountdownOncePerItemAndCancelEndsTheRun)
{
    file("C:\\S1\\a.txt");
    file("C:\\S2\\b.txt");
    file("D:\\T1\\extra1.txt");
    file("D:\\T2\\extra2.txt");
    // Column 26 asks for the countdown before deletion; the default "0" in item() runs without a
    // dialog.
    item(1, "C:\\S1", "D:\\T1", {{27, "-1"}, {26, "5"}});
    item(2, "C:\\S2", "D:\\T2", {{27, "-1"}, {26, "5"}});
    int shown = 0;
    // Each countdown counts the item's own line only.
    for (int i = 0; i < 2; ++i)
        app.dialogs().expectDialog([&shown](QDialog *) {
            ++shown;
            EXPECT_EQ(FileDelTimer->Label5->text(), "1");
            // The value returned is the dialog's result: 1 lets the deletion go ahead, 2 cancels
            // it.
            return 1;
        });
    runBatch();
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(exists("D:\\T1\\extra1.txt"));
    EXPECT_FALSE(exists("D:\\T2\\extra2.txt"));
    EXPECT_EQ(LastRunOutcome(), RunOutcome::Completed);

    // Cancel in item 1's countdown: item 2 does not run and the run says it was stopped.
    file("D:\\T1\\extra1.txt");
    file("D:\\T2\\extra2.txt");
    // New in item 2's source, so its absence from the target shows that item 2 was not even
    // copied.
    file("C:\\S2\\c.txt");
    app.dialogs().expectDialog([](QDialog *) { return 2; });
    runBatch();
    EXPECT_TRUE(exists("D:\\T1\\extra1.txt"));
    EXPECT_FALSE(exists("D:\\T2\\c.txt"));
    EXPECT_TRUE(exists("D:\\T2\\extra2.txt"));
    EXPECT_EQ(LastRunOutcome(), RunOutcome::Stopped);
    const QStringList log = app.programFileLines("Koravine.Log");
    ASSERT_FALSE(log.isEmpty());
    bool stopped = false;
    for (const QString &line : log)
        stopped = stopped || line.contains(" Stopped: ");
    EXPECT_TRUE(stopped);
}

// Fault: "Create Sub-Folder" of an item without "Include Sub-Folders" put its files into the
// target itself.
TEST_F(BatchRun, CreateSubFolderWorksAsInASingleRun)
{
    file("C:\\DOCS\\a.txt");
    folder("D:\\BACKUP");
    // Column 17 is the sub-folder switch: the source's last folder name, DOCS, is added to the
    // target path.
    item(1, "C:\\DOCS", "D:\\BACKUP", {{17, "-1"}});
    runBatch();
    EXPECT_TRUE(exists("D:\\BACKUP\\DOCS\\a.txt"));
    EXPECT_FALSE(exists("D:\\BACKUP\\a.txt"));
}

// Fault: a row the reader could not apply ran half-applied with the previous item's options.
TEST_F(BatchRun, ARowThatCannotBeAppliedIsSkipped)
{
    file("C:\\S1\\a.txt");
    file("C:\\S2\\b.txt");
    item(1, "C:\\S1", "D:\\T1");
    // Column 28 cannot take "x", which makes the row unusable although both of its folders are
    // valid.
    item(2, "C:\\S2", "D:\\T2", {{28, "x"}});
    folder("D:\\T1");
    // The target exists, so the missing b.txt cannot be put down to a missing folder.
    folder("D:\\T2");
    runBatch();
    EXPECT_TRUE(exists("D:\\T1\\a.txt"));
    EXPECT_FALSE(exists("D:\\T2\\b.txt"));
    EXPECT_EQ(LastRunOutcome(), RunOutcome::CompletedWithFailures);
    bool reported = false;
    const ReportPageModel *messages = ReportForm1->pages()->model(rpMessages);
    // The message gives the column with the same zero-based index as the cell map above.
    for (qsizetype row = 0; row < messages->lineCount(); ++row)
        reported = reported || messages->line(row).Text.contains("item 2, column 28");
    EXPECT_TRUE(reported);
}

} // namespace
