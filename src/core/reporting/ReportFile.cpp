/*
 * Turns a report page into the bytes of a saved file and back, and totals a page's lines.
 * ReportFileText writes the header and the lines as text; ParseReportFile takes that apart again,
 * reading the header's fields by number through GetTabField. The captions link a file to its page
 * number in both directions.
 */
#include "core/reporting/ReportFile.h"

#include "core/reporting/ReportLineFields.h"
#include "core/reporting/ReportPages.h"
#include "core/reporting/SizeTotals.h"
#include "platform/dosfs/TextCodec.h"

namespace {

constexpr qsizetype kLineLength = 255;
const QString kArchiveMark = QStringLiteral(">");
const QString kCrLf = QStringLiteral("\r\n");

// Indexed by TReportPage, so the order must follow that enum.
const char *const kCaptions[kReportPageCount] = {"Added",     "Updated",  "Excluded",
                                                 "UnMatched", "Messages", "Deletions"};

// Replaces character for character: a CR LF inside the text becomes two substitutes, and
// ParseReportFile does not turn them back.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), kLineBreakSubstitute);
    text.replace(QLatin1Char('\n'), kLineBreakSubstitute);
    return text;
}

// A decimal integer of 32 bits with an optional sign, blanks around it allowed.
std::optional<qint32> wholeNumber(const QString &field)
{
    const QString text = field.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'));
        if (!sign && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return std::nullopt;
    }
    // A lone "-" gets through the loop and fails here; 2147483648 converts but lies one above the
    // 32-bit range.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint32>::min()
        || value > std::numeric_limits<qint32>::max()) {
        return std::nullopt;
    }
    return qint32(value);
}

} // namespace

QByteArray ReportFileText(const ReportFileHeader &header, const QStringList &lines)
{
    const QChar tab(9);
    QString text = (header.archived ? kArchiveMark : QString()) + oneLine(header.caption) + tab
                   + oneLine(header.savedAt) + tab + oneLine(header.itemCount) + tab
                   + oneLine(header.sizeTotal) + tab + kCrLf;
    for (const QString &line : lines)
        text += oneLine(line) + kCrLf;
    return encodeText(text);
}

ParsedReportFile ParseReportFile(const QByteArray &bytes)
{
    ParsedReportFile parsed;
    QStringList lines = decodeText(bytes).split(QLatin1Char('\n'));
    // The last line break ends the last line; it starts none.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Done before the header is looked at, so that a first line of just CR LF counts as empty.
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (lines.isEmpty())
        return parsed;
    QString header = lines.takeFirst();
    // An empty first line is still consumed; the lines after it are kept without a header.
    if (!header.isEmpty()) {
        parsed.hasHeader = true;
        if (header.startsWith(kArchiveMark)) {
            parsed.archived = true;
            header.remove(0, kArchiveMark.size());
        }
        // Field 2, the time of saving, is not read back.
        parsed.caption = GetTabField(header, 1);
        parsed.itemCount = wholeNumber(GetTabField(header, 3));
        parsed.sizeTotal = wholeNumber(GetTabField(header, 4));
    }
    // Only the shown text is limited; such a line is never acted on.
    for (QString &line : lines)
        line.truncate(kLineLength);
    parsed.lines = std::move(lines);
    return parsed;
}

int ReportPageOfCaption(const QString &caption)
{
    // The match is exact, case included: "Messages" gives 4, "messages" gives -1.
    for (int page = 0; page < kReportPageCount; ++page) {
        if (caption == QLatin1String(kCaptions[page]))
            return page;
    }
    return -1;
}

QString ReportPageCaption(int page)
{
    return page >= 0 && page < kReportPageCount ? QString::fromLatin1(kCaptions[page]) : QString();
}

ReportLineTotals TotalsOfReportLines(const QStringList &lines, int page)
{
    ReportLineTotals totals;
    // Excluded lines carry the reason in field 2, which moves the size to field 3 (see
    // BuildReportLineText).
    const int sizeField = page == rpExcluded ? 3 : 2;
    for (const QString &line : lines) {
        if (page == rpMessages) {
            if (!line.startsWith(QLatin1Char('-')))
                ++totals.itemCount;
            continue;
        }
        ++totals.itemCount;
        bool ok = false;
        const qint64 size = GetTabField(line, sizeField).toLongLong(&ok);
        if (ok)
            totals.sizeTotal = SizeTotalPlus(totals.sizeTotal, size);
    }
    return totals;
}
