/*
 * Converts option values to cell texts and back, and tests a row before it is applied. The
 * option's kind picks the form: flag, number or plain text. Reading a cell back reports no bad
 * text, so UnappliableBatchColumn has to pass the row first. The password goes its own way,
 * through its two columns.
 */
#include "core/batch/BatchItemCells.h"

#include "core/compression/PasswordScramble.h"

namespace {

bool isWholeNumber(const QString &text)
{
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

bool isDigits(const QString &text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool holdsFlag(TOptionKind kind)
{
    return kind == TOptionKind::Check;
}

bool holdsNumber(TOptionKind kind)
{
    return kind == TOptionKind::Index || kind == TOptionKind::TagValue;
}

} // namespace

QString BatchCellOfValue(const TOptionEntry &entry, const QVariant &value)
{
    if (holdsFlag(entry.kind))
        return value.toBool() ? kBatchTrue : QString();
    if (holdsNumber(entry.kind))
        return QString::number(value.toInt());
    return value.toString();
}

QVariant BatchValueOfCell(const TOptionEntry &entry, const QString &cell)
{
    if (holdsFlag(entry.kind))
        return cell == kBatchTrue;
    // toInt gives 0 for text that is no number, so a cell such as "abc" must have been turned away
    // by the row check before it gets here.
    if (holdsNumber(entry.kind))
        return cell.isEmpty() ? OptionDefault(entry) : QVariant(cell.toInt());
    // An empty count is no limit the filters could read: it takes the loader's default.
    const bool count = entry.kind == TOptionKind::DaysText || entry.kind == TOptionKind::SizeText;
    return count && cell.isEmpty() ? OptionDefault(entry) : QVariant(cell);
}

bool ScrambledPasswordOfRow(const TBatchRow &row, QByteArray *scrambled)
{
    return ScrambledPasswordOf(
        {row[kPasswordColumn].toLatin1(),
         row[kPasswordMarkerColumn] == QString::fromLatin1(kEscapedPasswordMarker)},
        scrambled);
}

QString WithExtension(const QString &text, const QString &extension)
{
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    // A dot in a folder name does not count: "C:\A.B\FILE" has a backslash after its last dot, so
    // it becomes "C:\A.B\FILE.Log".
    if (dot >= 0 && text.indexOf(QLatin1Char(':'), dot) < 0
        && text.indexOf(QLatin1Char('\\'), dot) < 0)
        return text.left(dot) + extension;
    return text + extension;
}

std::optional<int> UnappliableBatchColumn(const TBatchRow &row)
{
    // The checks run in this order, not by column number: a bad column 26 is returned ahead of a
    // bad column 8. A sign is accepted here, so "-1" passes.
    for (int column : {4, 5, 26, 28, 29}) {
        if (!row[column].isEmpty() && !isWholeNumber(row[column]))
            return column;
    }
    // Column 8 is checked only while column 5 is "2". An empty text counts as digits, so an empty
    // count passes.
    if (row[5] == QLatin1String("2") && !isDigits(row[8]))
        return 8;
    for (int column : {15, 16}) {
        if (!isDigits(row[column]))
            return column;
    }
    QByteArray scrambled;
    if (!ScrambledPasswordOfRow(row, &scrambled))
        return kPasswordColumn;
    return std::nullopt;
}
