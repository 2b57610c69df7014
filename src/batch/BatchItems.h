#pragma once

#include "core/batch/BatchItemCells.h"

class QTableWidget;

// A batch item's options: written from the option controls into a build-grid row, and
// applied from a row of either grid back into the controls, both by walking the option table.

// The current options into the build grid's selected row (columns 1, 3 to 17, 19, 20, 22,
// 23, 25 to 31); disables the Update button.
void UpdateBatchItemClick();
// Applies the row of the grid to the option controls, each through its control. A row that
// fails the check applies nothing: the item and column are reported and false is answered.
bool LoadBatchRowSettings(QTableWidget *grid, int row);
