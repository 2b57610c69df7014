/*
 * Lays out a report line as TAB-separated columns and reads single columns back. The field number
 * to pass to GetTabField depends on the column order BuildReportLineText uses for the page.
 */
#include "core/reporting/ReportLineFields.h"

#include "core/engine/PathRoutines.h"
#include "core/reporting/ReportLine.h"

QString GetTabField(const QString &line, int n)
{
    if (n <= 0 || n > line.size())
        return {};
    const QChar tab(9);
    qsizetype start = 0;
    for (int field = 1; field < n; ++field) {
        const qsizetype next = line.indexOf(tab, start);
        if (next < 0) {
            // Fewer fields than asked for: the text after the last TAB.
            return TrimSpaces(line.mid(line.lastIndexOf(tab) + 1));
        }
        start = next + 1;
    }
    // For "A", TAB, "5", TAB, "x" and n = 2, start is 2 and end is 3, giving "5"; n = 4 leaves
    // through the loop with "x", and n = 9 exceeds the 5 characters and gives an empty text.
    const qsizetype end = line.indexOf(tab, start);
    return TrimSpaces(line.mid(start, end < 0 ? -1 : end - start));
}

namespace {

constexpr qsizetype kShownLineLength = 255;

} // namespace

QString BuildReportLineText(const QString &name, const QString &folder, const QString &size,
                            const QString &date, const QString &reason, int page)
{
    const QChar tab(9);
    const QLatin1Char blank(' ');
    QString text;
    // Messages show the bare reason. On the other pages padding widens short values but cuts none,
    // so fields are found by TAB, not by position.
    if (page == rpMessages)
        text = reason;
    else if (page == rpExcluded)
        text = name.leftJustified(16, blank) + tab + reason.leftJustified(18, blank) + tab
               + size.rightJustified(8, blank) + tab + date.rightJustified(20, blank) + tab
               + folder;
    else
        text = name.leftJustified(16, blank) + tab + size.rightJustified(8, blank) + tab
               + date.rightJustified(20, blank) + tab + folder;
    // Only the shown text is limited; the line keeps its name and folder whole beside it.
    text.truncate(kShownLineLength);
    return text;
}
