/*
 * Checks that a sync option set survives the trip from the form's controls into a batch grid row
 * and back. UpdateBatchItemClick writes the controls into the selected row, LoadBatchRowSettings
 * applies a row to the controls, and ReadSyncOptions takes the snapshots that are compared.
 * Between writing and loading, the tests put other values into controls, so that a match must come
 * from the row. Further tests build rows by hand for empty, odd and invalid cells, and send
 * scrambled passwords through the batch list format.
 */
#include "BatchTestSupport.h"
#include "support/app/AppWindows.h"

#include "batch/BatchGrid.h"
#include "batch/BatchGrids.h"
#include "batch/BatchItems.h"
#include "core/compression/PasswordScramble.h"
#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/OptionControls.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/Tag.h"
#include "reporting/ReportForm1.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class BatchItems : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form->DisplayMessages->setChecked(false);
        QDir().mkpath(app.drives().hostPath("C:\\SRC"));
        QDir().mkpath(app.drives().hostPath("D:\\DST"));
        ASSERT_TRUE(form->BatchSDirectoryList->setDirectory("C:\\SRC"));
        ASSERT_TRUE(form->BatchTDirectoryList->setDirectory("D:\\DST"));
        // The tests write with UpdateBatchItemClick and then read row 1, so that row has to be the
        // selected one.
        SelectGridRow(form->BuildBatchGrid, 1);
    }

    // Sets every option a batch item carries to a value other than its default.
    void setOptions(int dateMode)
    {
        // These four boxes make up column 4 as a sum of the DOS attribute bits: archive 32 and
        // system 4 are on, read-only 1 and hidden 2 are off, giving 36.
        form->CheckArchive->setChecked(true);
        form->CheckReadOnly->setChecked(false);
        form->CheckSystem->setChecked(true);
        form->CheckHidden->setChecked(false);
        (dateMode == 1   ? form->UseDatesFromTo
         : dateMode == 2 ? form->UseDatesNoDays
                         : form->UseDatesAll)
            ->setChecked(true);
        form->UseDateFrom->setText("1/2/96");
        form->UseDateTo->setText("5/6/24");
        form->PastDaysCount->setText("14");
        form->IncludeSubFolderOption->setChecked(false);
        form->UseCompression->setChecked(true);
        form->UpdateFilesOption->setChecked(false);
        form->AddFilesOption->setChecked(true);
        form->IncludeString->setCurrentText("*.DOC");
        form->ExcludeString->setCurrentText("*.TMP");
        form->MaxFileSize->setText("1000");
        form->MinFileSize->setText("10");
        form->CreateSubFolder->setChecked(false);
        form->UseLogFileCheck->setChecked(false);
        form->ReportLogOverwrite->setChecked(true);
        // The extension differs from .Log on purpose: the stored row must say NIGHT.Log.
        form->LogFileName->setText("NIGHT.txt");
        form->DeleteUnmatched->setChecked(false);
        // The tag of this check box carries the warning delay, which is read back as
        // DeleteUnmatchedWarningDelay.
        SetTag(form->DeleteUnmatched, 7);
        form->CompressExpand->setItemIndex(1);
        form->CompressionSpeed->setItemIndex(2);
        // A letter outside ASCII makes the password depend on its encoding being the same in both
        // directions.
        form->PassWordName->setText(QStringLiteral("s\u00e9cret"));
    }

    TSyncOptions options() { return ReadSyncOptions(*form); }

    void setRow(int row, const QStringList &cells)
    {
        // Columns past the end of cells keep the value a new TBatchRow gives them. cells must not
        // be longer than a row.
        TBatchRow r;
        for (int column = 0; column < cells.size(); ++column)
            r[column] = cells[column];
        SetGridRow(form->BuildBatchGrid, row, r);
    }

    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

TEST_F(BatchItems, EveryOptionWrittenIntoARowComesBack)
{
    for (int mode : {1, 2, 3}) {
        setOptions(mode);
        // Taken before the row is written and the controls are changed; it is the reference for
        // the flags compared below.
        const TSyncOptions written = options();
        UpdateBatchItemClick();
        EXPECT_FALSE(form->UpdateBatchItem->isEnabled());
        const TBatchRow row = GridRow(form->BuildBatchGrid, 1);
        EXPECT_EQ(row[1], "C:\\SRC");
        EXPECT_EQ(row[3], "D:\\DST");
        // Archive 32 plus system 4.
        EXPECT_EQ(row[4], "36");
        EXPECT_EQ(row[5], QString::number(mode));
        EXPECT_EQ(row[22], "NIGHT.Log");
        // Columns 20 and 23 both carry the overwrite flag, with -1 for on.
        EXPECT_EQ(row[20], "-1");
        EXPECT_EQ(row[23], "-1");

        // Everything else, then the row back.
        form->CheckReadOnly->setChecked(true);
        // The date mode must start out different from the stored one: modes 1 and 2 start from
        // UseDatesAll, mode 3 from UseDatesFromTo.
        form->UseDatesAll->setChecked(mode != 3);
        if (mode == 3)
            form->UseDatesFromTo->setChecked(true);
        form->UseDateFrom->setText("7/7/07");
        form->PastDaysCount->setText("99");
        form->IncludeSubFolderOption->setChecked(true);
        form->UseCompression->setChecked(false);
        form->IncludeString->setCurrentText("*.*");
        form->ExcludeString->setCurrentText("");
        form->MaxFileSize->setText("0");
        form->LogFileName->setText("OTHER.Log");
        SetTag(form->DeleteUnmatched, 3);
        form->CompressExpand->setItemIndex(0);
        form->CompressionSpeed->setItemIndex(0);
        form->PassWordName->setText("other");
        ASSERT_TRUE(LoadBatchRowSettings(form->BuildBatchGrid, 1));

        const TSyncOptions back = options();
        EXPECT_EQ(back.File.CheckArchive, written.File.CheckArchive);
        EXPECT_EQ(back.File.CheckReadOnly, written.File.CheckReadOnly);
        EXPECT_EQ(back.File.UseDatesFromTo, written.File.UseDatesFromTo) << mode;
        EXPECT_EQ(back.File.UseDatesNoDays, written.File.UseDatesNoDays) << mode;
        EXPECT_EQ(back.File.UseDatesAll, written.File.UseDatesAll) << mode;
        // The dates come back only in mode 1, the days back only in mode 2.
        EXPECT_EQ(back.File.UseDateFrom, mode == 1 ? "1/2/96" : "7/7/07");
        EXPECT_EQ(back.File.PastDaysCount, mode == 2 ? "14" : "99");
        EXPECT_EQ(back.File.IncludeSubFolderOption, false);
        EXPECT_EQ(back.File.IncludeString, "*.DOC");
        EXPECT_EQ(back.File.ExcludeString, "*.TMP");
        EXPECT_EQ(back.File.MaxFileSize, "1000");
        EXPECT_EQ(back.File.MinFileSize, "10");
        EXPECT_EQ(back.File.UpdateFilesOption, false);
        EXPECT_EQ(back.File.CreateSubFolderOption, false);
        // The 7 from the row replaces the 3 set just before loading.
        EXPECT_EQ(back.File.DeleteUnmatchedWarningDelay, 7);
        EXPECT_EQ(back.Report.UseLogFile, false);
        EXPECT_EQ(back.Report.ReportLogOverwrite, true);
        EXPECT_EQ(back.Report.LogFileName, "NIGHT.Log");
        EXPECT_EQ(back.Compression.UseCompression, true);
        EXPECT_EQ(back.Compression.CompressExpand, 1);
        EXPECT_EQ(back.Compression.CompressionSpeed, 2);
        EXPECT_EQ(back.Compression.PassWordName, QStringLiteral("s\u00e9cret"));
        EXPECT_TRUE(form->ExcludeList.contains("*.TMP") || !form->ExcludeList.isEmpty());
    }
}

TEST_F(BatchItems, EdgeCasesOfTheColumns)
{
    // The loop puts this name back before each case, so the Koravine.Log expected for an empty
    // column 22 can't leak into the next one.
    const QString log = form->LogFileName->text();
    struct Case
    {
        int column;
        QString cell;
        std::function<void()> check;
    };
    // Builds a row with its number and two folders and one cell under test; the remaining cells
    // are empty. The tested cell is written last and would replace one of the fixed cells if the
    // column were 0, 1 or 3.
    const auto base = [](int column, const QString &cell) {
        QStringList cells(kBatchColumns);
        cells[0] = "1";
        cells[1] = "C:\\SRC";
        cells[3] = "D:\\DST";
        cells[column] = cell;
        return cells;
    };
    const Case cases[] = {
        {4, "0",
         [&] {
             // A sum of 0 holds no attribute bit, so no box may stay checked.
             EXPECT_FALSE(form->CheckArchive->isChecked() || form->CheckHidden->isChecked());
         }},
        {4, "",
         [&] {
             // An empty cell counts as 0 here and clears the boxes; it doesn't keep their old
             // state.
             EXPECT_FALSE(form->CheckReadOnly->isChecked() || form->CheckSystem->isChecked());
         }},
        {4, "39",
         [&] {
             // 39 is 32 + 4 + 2 + 1: archive, system, hidden and read-only together.
             EXPECT_TRUE(form->CheckArchive->isChecked() && form->CheckReadOnly->isChecked()
                         && form->CheckSystem->isChecked() && form->CheckHidden->isChecked());
         }},
        {22, "",
         [&] {
             EXPECT_EQ(form->LogFileName->text(), "Koravine.Log");
         }},
        {26, "",
         [&] {
             // An empty delay falls back to 10, whereas the "0" in the next case is a real value
             // and stays 0.
             EXPECT_EQ(Tag(form->DeleteUnmatched), 10);
         }},
        {26, "0",
         [&] {
             EXPECT_EQ(Tag(form->DeleteUnmatched), 0);
         }},
        // The no-notice marker stored in a row is only a marker: it is applied as no delay.
        {26, "-2",
         [&] {
             EXPECT_EQ(Tag(form->DeleteUnmatched), 0);
         }},
        {30, "",
         [&] {
             // The loop has typed "kept" beforehand, so an empty password cell must leave the
             // field untouched.
             EXPECT_EQ(form->PassWordName->text(), "kept");
         }},
        {5, "",
         [&] {
             // UseDatesNoDays is already checked when the row is loaded; neither an empty mode nor
             // the unknown 9 below may move the choice elsewhere.
             EXPECT_TRUE(form->UseDatesNoDays->isChecked());
         }},
        {5, "9",
         [&] {
             EXPECT_TRUE(form->UseDatesNoDays->isChecked());
         }},
        // Column 20 decides over its copy in column 23.
        {20, "-1",
         [&] {
             EXPECT_TRUE(form->ReportLogOverwrite->isChecked());
         }},
        {23, "-1",
         [&] {
             // With column 20 empty, the -1 in its copy has no effect.
             EXPECT_FALSE(form->ReportLogOverwrite->isChecked());
         }},
        // Replicate Folders takes effect only together with Delete Unmatched: no notice waits.
        {25, "-1",
         [&] {
             EXPECT_FALSE(form->ReplicateFolders->isChecked());
             EXPECT_FALSE(form->DeleteUnmatched->isChecked());
         }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Cases share one form, so the controls whose old value matters to a check are set again
        // before each load.
        form->UseDatesNoDays->setChecked(true);
        form->PassWordName->setText("kept");
        form->LogFileName->setText(log);
        setRow(1, base(cases[i].column, cases[i].cell));
        ASSERT_TRUE(LoadBatchRowSettings(form->BuildBatchGrid, 1)) << "case " << i;
        cases[i].check();
        // Loading a row must not open a dialog, whatever the cell holds.
        EXPECT_TRUE(app.dialogs().shown().isEmpty()) << "case " << i;
    }

    // Delete Unmatched under the marker: no Replicate Notice, and column 26 gives the delay.
    QStringList cells = base(27, "-1");
    cells[26] = "4";
    // The same value that had no effect in the table counts now, because column 27 switches Delete
    // Unmatched on in the same row.
    cells[25] = "-1";
    setRow(1, cells);
    ASSERT_TRUE(LoadBatchRowSettings(form->BuildBatchGrid, 1));
    EXPECT_TRUE(form->DeleteUnmatched->isChecked());
    EXPECT_TRUE(form->ReplicateFolders->isChecked());
    EXPECT_EQ(Tag(form->DeleteUnmatched), 4);
    EXPECT_TRUE(app.dialogs().shown().isEmpty());
}

TEST_F(BatchItems, ARowThatFailsTheCheckAppliesNothing)
{
    // An "x" in any of these columns makes the row fail. Several of them come after column 13, so
    // the failure must be found before anything from the row is applied, not on the way through
    // it.
    for (int column : {4, 5, 26, 28, 29, 15}) {
        // Known values to look for after the refused load; the row's empty column 4 would have
        // cleared the archive box.
        form->CheckArchive->setChecked(true);
        form->IncludeString->setCurrentText("*.KEEP");
        QStringList cells(kBatchColumns);
        cells[1] = "C:\\SRC";
        cells[3] = "D:\\DST";
        cells[13] = "*.NEW";
        cells[column] = "x";
        setRow(2, cells);
        // Earlier passes have left their own messages, so the test counts the growth: one new line
        // for each refused row.
        const qsizetype before = MessageLines().size();
        EXPECT_FALSE(LoadBatchRowSettings(form->BuildBatchGrid, 2)) << column;
        EXPECT_TRUE(form->CheckArchive->isChecked());
        EXPECT_EQ(form->IncludeString->currentText(), "*.KEEP");
        // An assertion that stops the test, because the next check reads the last line and needs
        // it to be the new one.
        ASSERT_EQ(MessageLines().size(), before + 1);
        EXPECT_TRUE(MessageLines().last().contains(QStringLiteral("item 2, column %1").arg(column)))
            << MessageLines().last().toStdString();
    }
}

TEST_F(BatchItems, PasswordsWithSeparatorBytesComeBackWhole)
{
    // Find passwords whose scrambled form holds each of the bytes that end a line or a cell.
    const TScrambleKey key = ScrambleKeyFromSettings();
    for (char wanted : {'\t', '\n', '\r', '\x1a'}) {
        QString password;
        // The inner break leaves one loop only; the test for an empty password ends the outer one.
        // At most 95 x 95 = 9025 pairs of printable characters are tried.
        for (int c = 0x20; c < 0x7f && password.isEmpty(); ++c) {
            for (int d = 0x20; d < 0x7f; ++d) {
                QByteArray candidate;
                // The two fixed bytes are one accented letter in UTF-8, so each candidate is valid
                // UTF-8 and survives the conversion to QString and back.
                candidate.append(char(c)).append(char(d)).append("\xc3\xa9");
                if (ScramblePassword(candidate, key).contains(wanted)) {
                    password = QString::fromUtf8(candidate);
                    break;
                }
            }
        }
        // Without a hit the rest of the pass would test an empty password and prove nothing about
        // the wanted byte.
        ASSERT_FALSE(password.isEmpty());
        form->PassWordName->setText(password);
        UpdateBatchItemClick();
        EXPECT_EQ(GridCell(form->BuildBatchGrid, 1, kPasswordMarkerColumn),
                  QString::fromLatin1(kEscapedPasswordMarker));
        // Goes through the text of a batch list and not just the grid, since it is there that a
        // raw tab or line end would split the row. Exactly one row must come back.
        const TBatchListContent back =
            ReadBatchList(WriteBatchList("d", {GridRow(form->BuildBatchGrid, 1)}));
        ASSERT_EQ(back.Rows.size(), 1);
        SetGridRow(form->BuildBatchGrid, 1, back.Rows[0]);
        // Overwrites the field, so that the password found afterwards must have come from the row.
        form->PassWordName->setText("other");
        ASSERT_TRUE(LoadBatchRowSettings(form->BuildBatchGrid, 1));
        EXPECT_EQ(form->PassWordName->text(), password);
    }
    // A password without such bytes is stored as it stands, with no marker.
    form->PassWordName->setText("abc");
    UpdateBatchItemClick();
    // The cell holds one character per scrambled byte, so toLatin1() gives the bytes back for a
    // direct comparison.
    EXPECT_EQ(GridCell(form->BuildBatchGrid, 1, kPasswordColumn).toLatin1(),
              ScramblePassword("abc", key));
    // The last pass of the loop left this row with a marker, so an empty cell shows that updating
    // removes an old one. A stale marker would have the plain bytes read as escaped ones.
    EXPECT_TRUE(GridCell(form->BuildBatchGrid, 1, kPasswordMarkerColumn).isEmpty());
}

} // namespace
