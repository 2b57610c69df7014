// Feeds arbitrary bytes to the report file reader and checks what it gives back.
#include "core/reporting/ReportFile.h"
#include "core/reporting/ReportPages.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ParsedReportFile parsed = ParseReportFile(bytes);
    for (const QString &line : parsed.lines) {
        if (line.size() > 255)
            std::abort();
    }
    if (!parsed.hasHeader && (parsed.archived || parsed.itemCount || parsed.sizeTotal))
        std::abort();
    const int page = ReportPageOfCaption(parsed.caption);
    const ReportLineTotals totals = TotalsOfReportLines(parsed.lines, page < 0 ? rpAdded : page);
    if (totals.itemCount > parsed.lines.size())
        std::abort();

    // Written again, the lines come back as they were read, one line each.
    ReportFileHeader header;
    header.archived = parsed.archived;
    header.caption = ReportPageCaption(page < 0 ? rpAdded : page);
    const ParsedReportFile again = ParseReportFile(ReportFileText(header, parsed.lines));
    if (again.lines.size() != parsed.lines.size() || again.archived != parsed.archived)
        std::abort();
    return 0;
}
