/*
 * Translates row numbers that count the header as row 0 into the table's own rows, which start at
 * 0 below the header. A cell without an item reads as empty text and a write outside rows 1 to
 * GridLastRow is dropped. The functions for whole rows go through GridCell and SetGridCell, so
 * they follow the same rules.
 */
#include "batch/BatchGrid.h"

#include <QHeaderView>
#include <QTableWidget>

QString GridCell(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = row >= 1 ? grid->item(row - 1, column) : nullptr;
    return item ? item->text() : QString();
}

void SetGridCell(QTableWidget *grid, int row, int column, const QString &text)
{
    if (row < 1 || row > GridLastRow(grid))
        return;
    QTableWidgetItem *item = grid->item(row - 1, column);
    if (item) {
        item->setText(text);
        return;
    }
    // An item is created only for text, so emptying a cell that was never filled adds nothing to
    // the table.
    if (!text.isEmpty())
        grid->setItem(row - 1, column, new QTableWidgetItem(text));
}

int GridLastRow(const QTableWidget *grid)
{
    return grid->rowCount();
}

void SetGridRowCount(QTableWidget *grid, int rowsWithHeader)
{
    // 6 gives 5 item rows; 0 gives 0 instead of a negative count.
    const int rows = std::max(rowsWithHeader - 1, 0);
    const int height = grid->horizontalHeader()->height();
    const int before = grid->rowCount();
    grid->setRowCount(rows);
    // A row added takes the header row's height; its grip (where the build grid's rows are
    // dragged) shows no number, column 0 holds it.
    for (int row = before; row < rows; ++row) {
        grid->setRowHeight(row, height);
        grid->setVerticalHeaderItem(row, new QTableWidgetItem(QString()));
    }
}

int GridSelectedRow(const QTableWidget *grid)
{
    // Qt reports -1 without a current cell, which becomes 0 here.
    return grid->currentRow() + 1;
}

void SelectGridRow(QTableWidget *grid, int row)
{
    // Row 0, the answer of GridSelectedRow for no selection, leaves the selection as it is.
    if (row < 1 || row > GridLastRow(grid))
        return;
    grid->setCurrentCell(row - 1, std::max(grid->currentColumn(), 0));
}

TBatchRow GridRow(const QTableWidget *grid, int row)
{
    TBatchRow cells;
    for (int column = 0; column < kBatchColumns; ++column)
        cells[column] = GridCell(grid, row, column);
    return cells;
}

void SetGridRow(QTableWidget *grid, int row, const TBatchRow &cells)
{
    for (int column = 0; column < kBatchColumns; ++column)
        SetGridCell(grid, row, column, cells[column]);
}

void ClearGridRowCells(QTableWidget *grid, int row)
{
    for (int column = 1; column < kBatchColumns; ++column)
        SetGridCell(grid, row, column, QString());
}

QList<TBatchRow> GridRows(const QTableWidget *grid)
{
    QList<TBatchRow> rows;
    for (int row = 1; row <= GridLastRow(grid); ++row)
        rows.append(GridRow(grid, row));
    return rows;
}
