/*
 * Carries out the commands and events of the batch build grid and prepares both batch grids.
 * ConnectBatchHandlers ties buttons, grid signals and event filters to the handlers, which reach
 * the controls through MainSyncForm. A change of the current cell runs BuildBatchGridClick, which
 * loads a filled row into the option controls through ConfigureBatchItem, while
 * UpdateBatchItemClick writes the controls back to the selected row. A command that moves the
 * selection can therefore replace what the controls show, so the order of selecting and writing
 * matters. The cell-edit flag decides whether the Delete key acts on rows and whether a loss of
 * focus has a mode to end.
 */
#include "batch/BatchGrids.h"

#include "batch/BatchGrid.h"
#include "batch/BatchItems.h"
#include "batch/BatchListFile.h"
#include "batch/BatchSelection.h"
#include "engine/MessagePrompt.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/Tag.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <cmath>

namespace {

constexpr int kClearedRows = 6; // the header and 5 item rows
// Written only by setRowSelectMode, so that it agrees with the build grid's selection and edit
// settings.
bool g_cellEdit = false;

TMainSyncForm &mainForm()
{
    return *MainSyncForm;
}

bool isRunGridSender(const TMainSyncForm &form, const QObject *sender)
{
    return sender == form.OpenBatchForSync || sender == form.BatchFileLoadList
           || sender == form.ClearCurrentBatch;
}

// The source folder in column 1 alone decides. A row that has just its number in column 0 counts
// as free.
bool rowHoldsItem(const QTableWidget *grid, int row)
{
    return !GridCell(grid, row, 1).isEmpty();
}

void setHeader(QTableWidget *grid)
{
    QStringList labels;
    // Columns without a title get an empty label, since Qt would otherwise show the column's
    // number.
    for (int column = 0; column < kBatchColumns; ++column)
        labels << QString();
    labels[1] = QStringLiteral("Source Directory");
    labels[3] = QStringLiteral("Target Directory");
    grid->setHorizontalHeaderLabels(labels);
}

// Switches selection and editing together: whole rows with editing off, or single cells that any
// edit trigger opens.
void setRowSelectMode(QTableWidget *grid, bool rowSelect)
{
    g_cellEdit = !rowSelect;
    grid->setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows
                                         : QAbstractItemView::SelectItems);
    grid->setEditTriggers(rowSelect ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::AllEditTriggers);
}

// Columns 1 to 31 of one row take another's.
void copyRowCells(QTableWidget *grid, int from, int to)
{
    // Column 0 is left out, so the numbers stay in order while the contents shift.
    for (int column = 1; column < kBatchColumns; ++column)
        SetGridCell(grid, to, column, GridCell(grid, from, column));
}

// Release of the right button switches the grid to cell-edit mode; its focus leaving it
// returns it to row-select mode; the Delete key asks to delete a row.
class BuildGridWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            BuildBatchGridMouseUp(static_cast<QMouseEvent *>(event)->button() == Qt::RightButton);
        else if (event->type() == QEvent::KeyRelease)
            BuildBatchGridKeyUp(static_cast<QKeyEvent *>(event)->key());
        // The base class returns false, so the grid still handles the event itself.
        return QObject::eventFilter(watched, event);
    }
};

class FolderListWatcher : public QObject
{
public:
    FolderListWatcher(QObject *parent, TListSide side) : QObject(parent), m_side(side) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The folder pop-up menu's commands act on this side.
        if (event->type() == QEvent::MouseButtonRelease && MainSyncForm->DirPopUpMenu1)
            SetTag(MainSyncForm->DirPopUpMenu1, m_side);
        return QObject::eventFilter(watched, event);
    }

private:
    TListSide m_side;
};

} // namespace

void SetUpBatchGrids(TMainSyncForm &form)
{
    QTableWidget *build = form.BuildBatchGrid;
    const int half = int(std::lround(build->width() / 2.0));
    // With a grid 600 wide and column 0 at 25, half is 300 and columns 1 and 3 get 300 - 25 - 3 -
    // 1 = 271 each. The 3 is the width of column 2, and the lower limit of 10 keeps a narrow
    // grid's columns visible.
    const int width = std::max(half - build->columnWidth(0) - 3 - 1, 10);
    // The run grid takes the widths worked out from the build grid, so the two line up.
    for (QTableWidget *grid : {build, form.BatchSyncGrid}) {
        grid->setColumnWidth(2, 3);
        grid->setColumnWidth(1, width);
        grid->setColumnWidth(3, width);
        for (int column = 4; column < kBatchColumns; ++column)
            grid->setColumnHidden(column, true);
        grid->verticalHeader()->hide();
        grid->setWordWrap(false);
    }
    // A dragged row moves its cells; the handler puts the view back in order.
    build->verticalHeader()->show();
    build->verticalHeader()->setSectionsMovable(true);
    build->verticalHeader()->setFixedWidth(8);
    setRowSelectMode(build, true);
}

void NewBatchFileClick(QObject *sender)
{
    TMainSyncForm &form = mainForm();
    const bool runGrid = isRunGridSender(form, sender);
    QTableWidget *grid = runGrid ? form.BatchSyncGrid : form.BuildBatchGrid;
    form.RunBatchList->setEnabled(false);
    if (runGrid) {
        // No file is chosen: the empty entry shows, as no selection would.
        form.BatchFileLoadList->setCurrentIndex(form.BatchFileLoadList->findText(QString()));
        form.CurrentBatchFile->setText(QStringLiteral("None"));
    } else {
        form.OpenBatchFileEdit->setText(QStringLiteral("NewBatch"));
        form.DescriptionEdit->setText(QStringLiteral("Batch Directory Synchronization"));
    }
    // This empties column 0 too, which is why the rows are numbered again below. The row count
    // itself is not changed by it.
    grid->clearContents();
    setHeader(grid);
    SetGridRowCount(grid, kClearedRows);
    for (int row = 1; row < kClearedRows; ++row)
        SetGridCell(grid, row, 0, QString::number(row));
    if (sender == form.ClearCurrentBatch)
        InitiateBatchItem(1);
    form.StatusMsg(QStringLiteral("Ready"));
}

// Stores the current controls as an item in the selected row when that is free, else in the row
// after the last filled one. With 5 rows, 1 and 2 filled and row 1 selected, the search goes up
// from row 5 and stops at 3, because row 2 holds an item.
void AddBatchItemClick()
{
    TMainSyncForm &form = mainForm();
    QTableWidget *grid = form.BuildBatchGrid;
    const int selected = GridSelectedRow(grid);
    // With the last row selected the grid grows first, so the search below starts from a fresh row
    // at the end.
    if (selected == GridLastRow(grid))
        SetGridRowCount(grid, GridRowCount(grid) + 1);
    int target = 0;
    if (selected >= 1 && !rowHoldsItem(grid, selected)) {
        target = selected;
    } else {
        target = GridLastRow(grid);
        while (target > 1 && !rowHoldsItem(grid, target - 1))
            --target;
    }
    // The search ends on a filled row when no row at the end is free: with rows 1 to 5 filled and
    // row 2 selected it stops at 5, and the item goes to a new row 6.
    if (rowHoldsItem(grid, target)) {
        SetGridRowCount(grid, GridRowCount(grid) + 1);
        target = GridLastRow(grid);
    }
    // Passing the Add button as the sender makes the handler stop before it loads the selected row
    // over the controls.
    BuildBatchGridClick(form.AddBatchItem);
    // The target must still be empty here. The click handling that the selection runs then returns
    // early, and the user's settings stay in the controls for UpdateBatchItemClick to store.
    // Filling the cells first would load them back instead.
    SelectGridRow(grid, target);
    SetGridCell(grid, target, 0, QString::number(target));
    UpdateBatchItemClick();
}

void DeleteBatchItemClick()
{
    TMainSyncForm &form = mainForm();
    QTableWidget *grid = form.BuildBatchGrid;
    const int selected = GridSelectedRow(grid);
    if (selected < 1) {
        ClearGridRowCells(grid, 1);
        grid->viewport()->update();
        return;
    }
    // Goes from the top down so that each row is read before it is overwritten. Deleting row 2 of
    // 5 copies 3 to 2, 4 to 3 and 5 to 4; row 5 is then emptied, as it would otherwise stand
    // twice.
    for (int row = selected; row < GridLastRow(grid); ++row)
        copyRowCells(grid, row + 1, row);
    ClearGridRowCells(grid, GridLastRow(grid));
    // The grid shrinks only while it has more than 5 item rows: 6 items become 5 rows, but
    // deleting from 5 rows leaves 5 with the last one empty.
    if (GridRowCount(grid) > kClearedRows) {
        SetGridRowCount(grid, GridRowCount(grid) - 1);
        // Read again, because removing the last row can move Qt's current cell.
        const int now = GridSelectedRow(grid);
        if (now != GridLastRow(grid) && now > 1)
            SelectGridRow(grid, now - 1);
    } else if (selected > 1 && !rowHoldsItem(grid, selected)) {
        // The deleted item was the last one, so the selection goes to the item before it: after
        // deleting item 3 of 3, row 2 is selected and its settings are loaded.
        SelectGridRow(grid, selected - 1);
    }
    grid->viewport()->update();
}

// Unlike DeleteBatchItemClick, this keeps the number of rows and the selected row, so no click
// handling runs and the controls keep their settings.
void DeleteGridRow()
{
    QTableWidget *grid = mainForm().BuildBatchGrid;
    const int selected = GridSelectedRow(grid);
    if (selected < 1)
        return;
    for (int row = selected; row < GridLastRow(grid); ++row)
        copyRowCells(grid, row + 1, row);
    ClearGridRowCells(grid, GridLastRow(grid));
}

void BuildBatchGridKeyUp(int key)
{
    // In cell-edit mode the Delete key belongs to the text being edited, so no row may be deleted
    // for it.
    if (key != Qt::Key_Delete || g_cellEdit)
        return;
    TMainSyncForm &form = mainForm();
    const int selected = GridSelectedRow(form.BuildBatchGrid);
    const int answer = DialogService::instance().messageBox(
        QStringLiteral("Are you sure you want to delete Row: %1?").arg(selected), {},
        DialogService::MessageKind::Warning, DialogService::Yes | DialogService::No, &form);
    if (answer == DialogService::idYes)
        DeleteGridRow();
}

void BuildBatchGridMouseUp(bool rightButton)
{
    if (rightButton)
        setRowSelectMode(mainForm().BuildBatchGrid, false);
}

void BuildBatchGridExit()
{
    setRowSelectMode(mainForm().BuildBatchGrid, true);
}

bool BuildBatchGridEditing()
{
    return g_cellEdit;
}

// Saves the dragged row, moves the rows between by one towards the gap and puts the saved row at
// its new place. From 2 to 4, row 3 goes to 2, 4 to 3 and the saved one to 4; from 4 to 2 the
// steps run the other way. Equal rows, or one below 1, only renumber.
void BuildBatchGridRowMoved(int fromRow, int toRow)
{
    TMainSyncForm &form = mainForm();
    QTableWidget *grid = form.BuildBatchGrid;
    if (fromRow != toRow && fromRow >= 1 && toRow >= 1) {
        const TBatchRow moved = GridRow(grid, fromRow);
        const int step = fromRow < toRow ? 1 : -1;
        for (int row = fromRow; row != toRow; row += step)
            SetGridRow(grid, row, GridRow(grid, row + step));
        SetGridRow(grid, toRow, moved);
    }
    // Whole rows were moved, column 0 included, so the numbers are out of order until this loop.
    for (int row = 1; row <= GridLastRow(grid); ++row)
        SetGridCell(grid, row, 0, QString::number(row));
    form.UpdateBatchItem->setEnabled(true);
}

void BatchSDirectoryListClick()
{
    mainForm().UpdateBatchItem->setEnabled(true);
}

void BuildBatchGridClick(QObject *sender)
{
    TMainSyncForm &form = mainForm();
    QTableWidget *grid = form.BuildBatchGrid;
    const int selected = GridSelectedRow(grid);
    // A free row leaves the option controls alone, which AddBatchItemClick depends on when it
    // selects its target.
    if (selected < 1 || !rowHoldsItem(grid, selected)) {
        form.DeleteBatchItem->setEnabled(false);
        return;
    }
    form.DeleteBatchItem->setEnabled(true);
    if (sender == form.AddBatchItem)
        return;
    // An exception must not travel on into Qt's signal delivery, which does not support it.
    try {
        ConfigureBatchItem(selected);
    } catch (...) {
    }
}

void ConfigureBatchItem(int)
{
    TMainSyncForm &form = mainForm();
    QTableWidget *grid = form.BuildBatchGrid;
    const int row = GridSelectedRow(grid);
    form.SetCursor(crHourGlass);
    form.StatusMsg(QStringLiteral("Configuring batch settings..."));
    form.DeleteBatchItem->setEnabled(row >= 1 && rowHoldsItem(grid, 1));
    const QString source = GridCell(grid, row, 1);
    const QString target = GridCell(grid, row, 3);
    // Both folders are checked before either list changes, so one missing folder leaves both lists
    // where they are. A missing source is reported first and alone. The option cells are loaded
    // below in either case.
    if (!source.isEmpty() && !target.isEmpty()) {
        auto missing = [](const QString &folder) {
            ShowErrorMessage(QStringLiteral("Directory: \"%1\" does not exist!").arg(folder),
                             ecMessage);
        };
        if (!DosFs::directoryExists(source)) {
            missing(source);
        } else if (!DosFs::directoryExists(target)) {
            missing(target);
        } else {
            form.BatchSDirectoryList->setDirectory(source);
            if (!form.BatchTDirectoryList->setDirectory(target))
                form.BatchTDirectoryList->setDirectory(target);
        }
    }
    LoadBatchRowSettings(grid, row);
    form.SetCursor(crDefault);
    form.StatusMsg(QStringLiteral("Ready"));
}

void ConnectBatchHandlers(TMainSyncForm &form)
{
    QTableWidget *build = form.BuildBatchGrid;
    QObject::connect(form.UpdateBatchItem, &QAbstractButton::clicked, &form,
                     [] { UpdateBatchItemClick(); });
    QObject::connect(form.AddBatchItem, &QAbstractButton::clicked, &form,
                     [] { AddBatchItemClick(); });
    QObject::connect(form.DeleteBatchItem, &QAbstractButton::clicked, &form,
                     [] { DeleteBatchItemClick(); });
    // The grid itself is passed as the sender, not the Add button, so a newly selected item is
    // loaded into the controls.
    QObject::connect(build, &QTableWidget::currentCellChanged, &form,
                     [](int, int, int, int) { BuildBatchGridClick(MainSyncForm->BuildBatchGrid); });
    QObject::connect(form.BatchSyncGrid, &QTableWidget::currentCellChanged, &form,
                     [](int, int, int, int) { BatchSyncGridClick(); });
    QObject::connect(build->verticalHeader(), &QHeaderView::sectionMoved, &form,
                     [build](int, int oldVisual, int newVisual) {
                         // The view goes back in order; the cells themselves move.
                         {
                             // Moving the section back would emit sectionMoved again and run this
                             // handler once more for the same drag.
                             const QSignalBlocker blocker(build->verticalHeader());
                             build->verticalHeader()->moveSection(newVisual, oldVisual);
                         }
                         // Header positions start at 0 and grid rows at 1, so a drag from position
                         // 1 to 3 moves row 2 to row 4. Positions can be used as rows because the
                         // header is put back in order after each drag.
                         BuildBatchGridRowMoved(oldVisual + 1, newVisual + 1);
                     });
    // One filter watches two objects: mouse events arrive at the table's viewport, key events at
    // the table. The form owns the filter as its parent.
    auto *watcher = new BuildGridWatcher(&form);
    build->installEventFilter(watcher);
    build->viewport()->installEventFilter(watcher);
    // Focus going to a cell's editor, a child of the grid, must not end the editing. A null widget
    // means that the application has lost the focus, which does end it.
    QObject::connect(qApp, &QApplication::focusChanged, &form, [build](QWidget *, QWidget *now) {
        if (BuildBatchGridEditing() && (!now || (now != build && !build->isAncestorOf(now))))
            BuildBatchGridExit();
    });
    for (TDirectoryListBox *list : {form.BatchSDirectoryList, form.BatchTDirectoryList})
        QObject::connect(list, &TDirectoryListBox::directoryChanged, &form,
                         [] { BatchSDirectoryListClick(); });
    form.BatchSDirectoryList->viewport()->installEventFilter(
        new FolderListWatcher(&form, lsSource));
    form.BatchTDirectoryList->viewport()->installEventFilter(
        new FolderListWatcher(&form, lsTarget));
    ConnectBatchFileHandlers(form);
    ConnectBatchSelectionHandlers(form);
}
