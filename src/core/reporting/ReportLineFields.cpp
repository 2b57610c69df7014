#include "core/reporting/ReportLineFields.h"

#include "core/engine/PathRoutines.h"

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
    const qsizetype end = line.indexOf(tab, start);
    return TrimSpaces(line.mid(start, end < 0 ? -1 : end - start));
}
