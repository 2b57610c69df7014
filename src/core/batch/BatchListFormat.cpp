/*
 * Turns the bytes of a batch list into a description and rows, and back. Reading splits the bytes
 * into lines before it decodes anything, then decodes cell by cell, so one file may mix encodings.
 * Writing leaves out rows without a backslash, so fewer rows may come back than were handed in.
 * FirstRowWithSeparator has to be asked before writing, because a TAB or line end inside a cell
 * would shift the cells after it.
 */
#include "core/batch/BatchListFormat.h"

#include "platform/dosfs/TextCodec.h"

namespace {

const QByteArray kByteOrderMark = QByteArrayLiteral("\xef\xbb\xbf");

// UTF-8, else Windows-1252, each cell on its own; a byte order mark inside a cell is text.
QString decodeCell(const QByteArray &field)
{
    if (!isValidUtf8(field))
        return decodeWindows1252(field);
    // fromUtf8 drops a leading byte order mark, so each one is taken off here and put back as
    // U+FEFF before the rest is decoded the same way.
    if (field.startsWith(kByteOrderMark))
        return QChar(0xFEFF) + decodeCell(field.mid(kByteOrderMark.size()));
    return QString::fromUtf8(field);
}

QList<QByteArray> splitLines(QByteArray bytes)
{
    // A DOS end-of-file mark closing the file is no text. A byte order mark stays text
    // (zero-width), so that what is read writes back the same.
    if (bytes.endsWith('\x1a'))
        bytes.chop(1);
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        // CR LF is one line end, so "a", CR LF, CR LF, "b" gives three lines, the middle one
        // empty.
        if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Only text after the last line end makes another line; a file that closes with CR LF gets no
    // empty line added.
    if (start < size)
        lines.append(bytes.mid(start));
    return lines;
}

TBatchRow rowOfLine(const QByteArray &line)
{
    TBatchRow row;
    qsizetype start = 0;
    for (int column = 0; column < kBatchColumns; ++column) {
        // Cells that a short line does not reach stay empty, and text beyond the 32nd TAB is not
        // looked at.
        const qsizetype tab = line.indexOf('\t', start);
        // Text after the last TAB is no cell.
        if (tab < 0)
            break;
        const QByteArray field = line.mid(start, tab - start);
        row[column] = column == kPasswordColumn ? QString::fromLatin1(field) : decodeCell(field);
        start = tab + 1;
    }
    return row;
}

QByteArray cellBytes(const TBatchRow &row, int column)
{
    return column == kPasswordColumn ? row[column].toLatin1() : encodeText(row[column]);
}

} // namespace

TBatchListContent ReadBatchList(const QByteArray &bytes)
{
    TBatchListContent content;
    const QList<QByteArray> lines = splitLines(bytes);
    if (lines.isEmpty())
        return content;
    content.HasDescription = true;
    content.Description = decodeCell(lines.first());
    for (qsizetype i = 1; i < lines.size(); ++i)
        content.Rows.append(rowOfLine(lines[i]));
    return content;
}

bool BatchRowIsWritten(const TBatchRow &row)
{
    for (int column = 0; column < kBatchColumns; ++column) {
        // A scrambled byte can happen to be a backslash, so the password says nothing about a
        // folder.
        if (column != kPasswordColumn && row[column].contains(QLatin1Char('\\')))
            return true;
    }
    return false;
}

bool TextHoldsSeparator(const QString &text)
{
    for (QChar c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    }
    return false;
}

int FirstRowWithSeparator(const QList<TBatchRow> &rows)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Skipped rows still count in the index, so it fits the caller's list.
        if (!BatchRowIsWritten(rows[i]))
            continue;
        for (const QString &cell : rows[i]) {
            if (TextHoldsSeparator(cell))
                return int(i);
        }
    }
    return -1;
}

QByteArray WriteBatchList(const QString &description, const QList<TBatchRow> &rows)
{
    QByteArray bytes = encodeText(description) + "\r\n";
    for (const TBatchRow &row : rows) {
        if (!BatchRowIsWritten(row))
            continue;
        // The last cell needs its TAB as well, since rowOfLine drops a cell without one.
        for (int column = 0; column < kBatchColumns; ++column)
            bytes += cellBytes(row, column) + '\t';
        bytes += "\r\n";
    }
    return bytes;
}
