#pragma once

#include "core/batch/BatchListFormat.h"
#include "core/mainwindow/OptionTable.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// The texts of a batch item's cells: how an option's value is written into its column and
// what a cell gives back, with the checks a row must pass before any of it is applied.

// The cell of a check mark that is on; one that is off is empty.
inline const QString kBatchTrue = QStringLiteral("-1");

// The cell of a plain column for the value its option holds (ReadOptionControl's kind).
QString BatchCellOfValue(const TOptionEntry &entry, const QVariant &value);
// The value a plain column's cell gives its option; an empty number or count takes the
// loader's default.
QVariant BatchValueOfCell(const TOptionEntry &entry, const QString &cell);

// The scrambled password of a row (its password column and escape marker); false when an
// escaped password is no hexadecimal.
bool ScrambledPasswordOfRow(const TBatchRow &row, QByteArray *scrambled);

// The text with its extension replaced (from its last "." when no ":" or "\" follows it) or
// appended: "A.txt" and "A" both give "A.Log" for ".Log".
QString WithExtension(const QString &text, const QString &extension);

// The first column of the row that no option can take (a number column holding no whole
// number, a count holding other than digits, an escaped password that is no hexadecimal);
// nullopt when every cell can be applied.
std::optional<int> UnappliableBatchColumn(const TBatchRow &row);
