#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// A saved report page (".KVR"): a header line of four TAB-terminated fields (">" for archive
// entries followed by the page caption, the time of saving, the item count, the size total),
// then the page's lines, each line ending in CR LF.

// Stands in a saved line for CR and LF, so that a line of the page stays one line of the file.
inline constexpr QChar kLineBreakSubstitute = QChar(0xFFFD);

struct ReportFileHeader
{
    bool archived = false;
    QString caption;
    QString savedAt;
    QString itemCount;
    QString sizeTotal;
};

// The whole file, UTF-8.
QByteArray ReportFileText(const ReportFileHeader &header, const QStringList &lines);

// What a report file holds, read without a window.
struct ParsedReportFile
{
    // False for an empty first line (an empty file): no page is named and no totals are given.
    bool hasHeader = false;
    bool archived = false;
    QString caption;
    // Only whole numbers are taken; nullopt when the header holds none.
    std::optional<qint32> itemCount;
    std::optional<qint32> sizeTotal;
    // The lines after the header, each cut at 255 characters.
    QStringList lines;
};

// UTF-8, or Windows-1252 for a file that is not valid UTF-8; lines end in CR LF or LF.
ParsedReportFile ParseReportFile(const QByteArray &bytes);

// The page whose caption this is (0 to 5), -1 for none.
int ReportPageOfCaption(const QString &caption);
QString ReportPageCaption(int page);

// The totals a page's lines give: the lines (on Messages those not beginning with "-"), and
// the sum of their size fields (none on Messages); a size field that is no number adds 0.
struct ReportLineTotals
{
    qint64 itemCount = 0;
    qint64 sizeTotal = 0;
};
ReportLineTotals TotalsOfReportLines(const QStringList &lines, int page);
