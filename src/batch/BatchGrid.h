#pragma once

#include "core/batch/BatchListFormat.h"

#include <QString>

class QTableWidget;

// The two batch grids, addressed as the program counts their rows: row 0 is the header (the
// Qt horizontal header), items stand in rows 1 to GridLastRow (Qt rows 0 to rowCount - 1).

QString GridCell(const QTableWidget *grid, int row, int column);
void SetGridCell(QTableWidget *grid, int row, int column, const QString &text);
int GridLastRow(const QTableWidget *grid);
// The row count including the header, as the grid's settings speak of it.
inline int GridRowCount(const QTableWidget *grid)
{
    return GridLastRow(grid) + 1;
}
void SetGridRowCount(QTableWidget *grid, int rowsWithHeader);
// The selected row, 0 when none is.
int GridSelectedRow(const QTableWidget *grid);
// Selects the row in the current column (column 0 when none), which runs the grid's click
// handling when the selection changes.
void SelectGridRow(QTableWidget *grid, int row);

TBatchRow GridRow(const QTableWidget *grid, int row);
void SetGridRow(QTableWidget *grid, int row, const TBatchRow &cells);
// Columns 1 to 31 of the row emptied; column 0 keeps its number.
void ClearGridRowCells(QTableWidget *grid, int row);
// The rows 1 to the last.
QList<TBatchRow> GridRows(const QTableWidget *grid);
