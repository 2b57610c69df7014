#pragma once

#include "core/batch/BatchListFormat.h"

#include <QString>

#include <optional>

class QTableWidget;

// A batch item's options: written from the option controls into a build-grid row, and
// applied from a row of either grid back into the controls, both by walking the option table.

// The text with its extension replaced (from its last "." when no ":" or "\" follows it) or
// appended: "A.txt" and "A" both give "A.Log" for ".Log".
QString WithExtension(const QString &text, const QString &extension);

// The first column of the row that no option can take (a number column holding no whole
// number, a count holding other than digits, an escaped password that is no hexadecimal);
// nullopt when every cell can be applied.
std::optional<int> UnappliableBatchColumn(const TBatchRow &row);

// The current options into the build grid's selected row (columns 1, 3 to 17, 19, 20, 22,
// 23, 25 to 31); disables the Update button.
void UpdateBatchItemClick();
// Applies the row of the grid to the option controls, each through its control. A row that
// fails the check applies nothing: the item and column are reported and false is answered.
bool LoadBatchRowSettings(QTableWidget *grid, int row);
