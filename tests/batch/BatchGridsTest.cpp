/*
 * Drives the batch grid through the handlers behind its buttons, keys and mouse, then reads the
 * cells back. The fixture makes the folders and points the source and target lists at them, which
 * is where an added item gets its paths. A test usually fills the grid, selects a row, calls one
 * handler and compares the source column from top to bottom. Row 0 is the header throughout, so
 * items start at row 1. Answers to dialogs are queued before the call that asks for them.
 */
#include "support/app/AppWindows.h"

#include "batch/BatchGrid.h"
#include "batch/BatchGrids.h"
#include "batch/BatchListFile.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/Tag.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

class BatchGrids : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form->DisplayMessages->setChecked(false);
        // The drive paths are mapped to host folders and created before the two lists are asked to
        // enter them.
        for (const char *folder : {"C:\\SRC", "C:\\SRC2", "D:\\DST"})
            QDir().mkpath(app.drives().hostPath(folder));
        ASSERT_TRUE(form->BatchSDirectoryList->setDirectory("C:\\SRC"));
        ASSERT_TRUE(form->BatchTDirectoryList->setDirectory("D:\\DST"));
    }

    QTableWidget *grid() { return form->BuildBatchGrid; }

    // Items named by their source folder's last letter; "" leaves a row empty.
    void fill(int rowsWithHeader, const QStringList &items)
    {
        // The count includes the header: 6 gives the item rows 1 to 5. Rows beyond the end of
        // items stay empty apart from their number.
        SetGridRowCount(grid(), rowsWithHeader);
        for (int row = 1; row <= GridLastRow(grid()); ++row) {
            // Cases share one grid, so what the previous case left must go first.
            ClearGridRowCells(grid(), row);
            SetGridCell(grid(), row, 0, QString::number(row));
            const QString item = row - 1 < items.size() ? items[row - 1] : QString();
            if (!item.isEmpty()) {
                SetGridCell(grid(), row, 1, "C:\\" + item);
                SetGridCell(grid(), row, 3, "D:\\" + item);
            }
        }
    }

    QStringList sources()
    {
        QStringList list;
        // Empty rows are kept as empty strings, which lets a comparison check the number of rows
        // as well as their order. Dropping three characters turns "C:\SRC" into "SRC".
        for (int row = 1; row <= GridLastRow(grid()); ++row)
            list << GridCell(grid(), row, 1).mid(3);
        return list;
    }

    void select(int row)
    {
        form->DisplayMessages->setChecked(false);
        SelectGridRow(grid(), row);
    }

    // Members are initialised in order of declaration, so app must stand before form, which copies
    // the global MainSyncForm once app has been built.
    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

TEST_F(BatchGrids, AddAsTheRowTables)
{
    const struct
    {
        int rows;
        QStringList items;
        int selected;
        QStringList after;
    } cases[] = {
        // Every row holds an item, a middle row selected: the grid grows, the item goes last.
        {6, {"A", "B", "C", "D", "E"}, 3, {"A", "B", "C", "D", "E", "SRC"}},
        // An empty row selected takes the item even when items follow it.
        {6, {"A", "", "C"}, 2, {"A", "SRC", "C", "", ""}},
        // Otherwise the first row after the last item.
        {6, {"A", "B"}, 1, {"A", "B", "SRC", "", ""}},
        // The last row selected: one more row first; the empty selected row takes the item.
        {6, {"A"}, 5, {"A", "", "", "", "SRC", ""}},
        // The last row selected and holding an item: the item goes into the new row.
        {6, {"A", "B", "C", "D", "E"}, 5, {"A", "B", "C", "D", "E", "SRC"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        fill(cases[i].rows, cases[i].items);
        select(cases[i].selected);
        AddBatchItemClick();
        EXPECT_EQ(sources(), cases[i].after) << "case " << i;
        // The list index is zero-based and grid rows start at 1: in the fourth case "SRC" is at
        // index 4, so row 5 must be selected and numbered 5.
        const int target = int(cases[i].after.indexOf("SRC")) + 1;
        EXPECT_EQ(GridSelectedRow(grid()), target) << "case " << i;
        EXPECT_EQ(GridCell(grid(), target, 0), QString::number(target));
        EXPECT_EQ(GridCell(grid(), target, 3), "D:\\DST");
        EXPECT_FALSE(form->DeleteBatchItem->isEnabled());
    }
}

TEST_F(BatchGrids, DeleteAsTheRowTables)
{
    const struct
    {
        int rows;
        QStringList items;
        int selected;
        QStringList after;
        int selectedAfter;
    } cases[] = {
        {8, {"A", "B", "C", "D", "E", "F", "G"}, 3, {"A", "B", "D", "E", "F", "G"}, 2},
        {6, {"A", "B", "C"}, 2, {"A", "C", "", "", ""}, 2},
        {6, {"A", "B"}, 2, {"A", "", "", "", ""}, 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        fill(cases[i].rows, cases[i].items);
        select(cases[i].selected);
        DeleteBatchItemClick();
        // A grid of more than 6 rows shrinks by one, 8 to 7, while one of 6 keeps its size and
        // gets an empty row at the end.
        EXPECT_EQ(GridRowCount(grid()), cases[i].rows > 6 ? cases[i].rows - 1 : 6) << i;
        EXPECT_EQ(sources(), cases[i].after) << "case " << i;
        // In the second case C moves up into row 2, which stays selected; in the third nothing
        // follows B, so the selection goes up to row 1.
        EXPECT_EQ(GridSelectedRow(grid()), cases[i].selectedAfter) << "case " << i;
        // Column 0 keeps its numbers.
        EXPECT_EQ(GridCell(grid(), 2, 0), "2");
    }
}

TEST_F(BatchGrids, DeleteKeyInBothModes)
{
    fill(6, {"A", "B", "C", "D", "E"});
    select(2);
    // The answer No must leave all five items in place, which also gives the Yes below an
    // unchanged grid.
    app.dialogs().expectMessage(DialogService::idNo, "Are you sure you want to delete Row: 2?");
    BuildBatchGridKeyUp(Qt::Key_Delete);
    EXPECT_EQ(sources(), QStringList({"A", "B", "C", "D", "E"}));

    app.dialogs().expectMessage(DialogService::idYes, "Are you sure you want to delete Row: 2?");
    BuildBatchGridKeyUp(Qt::Key_Delete);
    // The last item stands in one row only; rows, numbers and selection stay.
    EXPECT_EQ(sources(), QStringList({"A", "C", "D", "E", ""}));
    EXPECT_EQ(GridSelectedRow(grid()), 2);
    EXPECT_EQ(GridRowCount(grid()), 6);

    // In cell-edit mode the key edits the cell's text: no question.
    BuildBatchGridMouseUp(true);
    EXPECT_TRUE(BuildBatchGridEditing());
    BuildBatchGridKeyUp(Qt::Key_Delete);
    // The same list as before the key press shows that no row went.
    EXPECT_EQ(sources(), QStringList({"A", "C", "D", "E", ""}));
    BuildBatchGridExit();
    EXPECT_FALSE(BuildBatchGridEditing());
}

TEST_F(BatchGrids, ADraggedRowIsSavedInItsNewOrder)
{
    fill(6, {"A", "B", "C", "D"});
    // Switched off first, so that finding it enabled below can only come from the drag.
    form->UpdateBatchItem->setEnabled(false);
    // The user drags row 4 to row 1.
    grid()->verticalHeader()->moveSection(3, 0);
    EXPECT_EQ(sources(), QStringList({"D", "A", "B", "C", ""}));
    // The header is back in its natural order: the cells have moved instead of the sections, so
    // code that reads rows by index sees the new order.
    EXPECT_EQ(grid()->verticalHeader()->visualIndex(0), 0);
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(GridCell(grid(), row, 0), QString::number(row));
    EXPECT_TRUE(form->UpdateBatchItem->isEnabled());

    const QString file = app.drives().hostPath("C:\\KORAVINE\\ORDER.SNC");
    app.dialogs().expectSaveFile(file);
    SaveBatchFileClick();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = saved.readAll().split('\n');
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(lines[1].startsWith("1\tC:\\D\t"));
    EXPECT_TRUE(lines[4].startsWith("4\tC:\\C\t"));
}

} // namespace

namespace {

TEST_F(BatchGrids, AMouseUpOnABatchFolderListPicksTheSideOfThePopUpMenu)
{
    // The target comes first and the source second, so the tag has to change between the passes.
    for (auto [list, side] : {std::pair{form->BatchTDirectoryList, lsTarget},
                              std::pair{form->BatchSDirectoryList, lsSource}}) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // Item views receive their mouse events on the viewport. sendEvent() returns after
        // delivery, so the tag can be read at once.
        QCoreApplication::sendEvent(list->viewport(), &release);
        EXPECT_EQ(Tag(form->DirPopUpMenu1), side);
    }
}

} // namespace
