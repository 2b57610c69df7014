#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

// The batch list file (".SNC"), apart from any window: line 1 the description, then one line
// per batch item, its 32 cells each followed by a TAB, lines ended by CR LF. The Windows
// version wrote Windows-1252; this program writes UTF-8 and reads either, each cell on its
// own. Column 30 holds the scrambled password as bytes: in a row it is kept as one character
// per byte (Latin-1), so that no decoding can change it.

constexpr int kBatchColumns = 32;
constexpr int kPasswordColumn = 30;
constexpr int kPasswordMarkerColumn = 31;

using TBatchRow = std::array<QString, kBatchColumns>;

struct TBatchListContent
{
    bool HasDescription = false;
    QString Description;
    QList<TBatchRow> Rows; // every line after the first, blank lines included
};

// Any bytes: lines end with CR LF, LF or CR; a DOS end-of-file mark (26) closing the file is
// dropped. Lines are never cut.
TBatchListContent ReadBatchList(const QByteArray &bytes);

// A row is written only when a cell (the password aside) holds a backslash, as every row with
// a folder does.
bool BatchRowIsWritten(const TBatchRow &row);
// The first row (counting from 0) with a cell that holds a TAB, CR or LF, which the file
// cannot carry; -1 when none does. Only rows that are written count.
int FirstRowWithSeparator(const QList<TBatchRow> &rows);
bool TextHoldsSeparator(const QString &text);
// The file's bytes. Rows must not hold a separator (see FirstRowWithSeparator).
QByteArray WriteBatchList(const QString &description, const QList<TBatchRow> &rows);
