// The ".KVR" report file: its header, its lines, and what a reader takes from it.
#include "core/reporting/ReportFile.h"
#include "core/reporting/ReportPages.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ReportFile, HeaderAndLinesAsWritten)
{
    ReportFileHeader header;
    // An archived page is marked by a > in front of its caption. The header's last field is also
    // followed by a tab, before the CR LF.
    header.archived = true;
    header.caption = "UnMatched";
    header.savedAt = "12/26/26 1:05:09 PM";
    header.itemCount = "12";
    header.sizeTotal = "40960";
    EXPECT_EQ(
        ReportFileText(header, {"A.TXT\t1", "B.TXT\t2"}),
        QByteArray(">UnMatched\t12/26/26 1:05:09 PM\t12\t40960\t\r\nA.TXT\t1\r\nB.TXT\t2\r\n"));
    header.archived = false;
    EXPECT_TRUE(ReportFileText(header, {}).startsWith("UnMatched\t"));
}

TEST(ReportFile, ALineBreakInsideALineNeverStartsAnotherLine)
{
    ReportFileHeader header;
    header.caption = "Added";
    // The three CR LF pairs are the header's and one for each of the two lines. Breaks inside a
    // line are replaced character by character, so the CR LF before .TXT becomes two substitutes
    // and the text keeps its length.
    const QByteArray text = ReportFileText(header, {"A\nB.TXT\t1", "C\rD\r\n.TXT"});
    EXPECT_EQ(text.count("\r\n"), 3);
    const ParsedReportFile parsed = ParseReportFile(text);
    const QString substitute(kLineBreakSubstitute);
    EXPECT_EQ(parsed.lines,
              QStringList({"A" + substitute + "B.TXT\t1",
                           "C" + substitute + "D" + substitute + substitute + ".TXT"}));
}

TEST(ReportFile, ReadingTheHeader)
{
    const struct
    {
        const char *bytes;
        bool hasHeader;
        bool archived;
        const char *caption;
        // An absent figure is kept apart from zero: "0" reads as 0, while an empty field, 1.5, abc
        // and 99999999999, which is too large for 32 bits, read as no value. Blanks around a
        // figure are ignored, and -5 is accepted.
        std::optional<qint32> count;
        std::optional<qint32> total;
        // A bare LF ends a line as well as CR LF does, and the last line needs no break. When the
        // first line is empty there is no header, but the lines after it are still read, blank
        // ones included.
        QStringList lines;
    } cases[] = {
        {">UnMatched\tx\t12\t40960\t\r\nA\r\n", true, true, "UnMatched", 12, 40960, {"A"}},
        {"Added\tx\t 3 \t-5\t\nA\nB\n", true, false, "Added", 3, -5, {"A", "B"}},
        {"Added\tx\t1.5\tabc\t\r\n", true, false, "Added", std::nullopt, std::nullopt, {}},
        {"Added\tx\t\t99999999999\t\r\n", true, false, "Added", std::nullopt, std::nullopt, {}},
        {"Added", true, false, "Added", std::nullopt, std::nullopt, {}},
        {"", false, false, "", std::nullopt, std::nullopt, {}},
        {"\r\nA\r\n\r\nB", false, false, "", std::nullopt, std::nullopt, {"A", "", "B"}},
        {"  Deletions  \tx\t0\t0\t\r\n", true, false, "Deletions", 0, 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        const ParsedReportFile parsed = ParseReportFile(QByteArray(c.bytes));
        EXPECT_EQ(parsed.hasHeader, c.hasHeader);
        EXPECT_EQ(parsed.archived, c.archived);
        EXPECT_EQ(parsed.caption, QString(c.caption));
        EXPECT_EQ(parsed.itemCount, c.count);
        EXPECT_EQ(parsed.sizeTotal, c.total);
        EXPECT_EQ(parsed.lines, c.lines);
    }
}

TEST(ReportFile, LinesAreCutForShowingAndOldFilesAreWindows1252)
{
    // A line read back stops at 255 characters, so 45 of these 300 are dropped.
    const QByteArray longLine(300, 'x');
    EXPECT_EQ(ParseReportFile("Added\t\r\n" + longLine + "\r\n").lines,
              QStringList({QString(255, 'x')}));
    // The byte C9 followed by a dot is not valid UTF-8, so it is read as Windows-1252. The pair C3
    // 89 below is valid UTF-8 for the same letter and must not turn into two characters.
    EXPECT_EQ(ParseReportFile("Added\t\r\nCAF\xc9.TXT\r\n").lines, QStringList({"CAF\u00c9.TXT"}));
    EXPECT_EQ(ParseReportFile("Added\t\r\nCAF\xc3\x89.TXT\r\n").lines,
              QStringList({"CAF\u00c9.TXT"}));
}

TEST(ReportFile, PagesByCaption)
{
    // The order of this array is the page numbering, checked in both directions.
    const char *captions[] = {"Added", "Updated", "Excluded", "UnMatched", "Messages", "Deletions"};
    for (int page = 0; page < kReportPageCount; ++page) {
        EXPECT_EQ(ReportPageOfCaption(captions[page]), page);
        EXPECT_EQ(ReportPageCaption(page), QString(captions[page]));
    }
    // Captions are matched exactly: another letter case, a missing letter or a trailing blank
    // gives -1.
    for (const char *other : {"", "added", "Deletion", "UnMatched "})
        EXPECT_EQ(ReportPageOfCaption(other), -1) << other;
}

TEST(ReportFile, TotalsOfTheLinesThemselves)
{
    // Here the size is the second field. The x of B.TXT is no number, so that line is counted but
    // adds nothing: 100 + 250 = 350 over 3 lines.
    const QStringList files = {"A.TXT           \t     100\t 1/2/96\tC:\\T\\",
                               "B.TXT           \t      x\t 1/2/96\tC:\\T\\",
                               "C               \t     250\t---\tC:\\T\\"};
    // On the Excluded page the reason comes second and the size third, so the page number decides
    // which field is summed.
    const QStringList excluded = {"A.TXT           \tSize Exclusion    \t      40\t 1/2/96\tC:\\"};
    // A message that begins with -- continues the one before it and is not counted, which leaves 2
    // of these 3.
    const QStringList messages = {"Cannot Delete File C:\\A!", "-- continued", "Other"};
    const struct
    {
        int page;
        QStringList lines;
        qint64 count;
        qint64 total;
    } cases[] = {
        {rpAdded, files, 3, 350},
        {rpDeletions, files, 3, 350},
        {rpExcluded, excluded, 1, 40},
        {rpMessages, messages, 2, 0},
        {rpUnMatched, {}, 0, 0},
        // Figures of a report file read back that no sum can hold.
        {rpAdded, {"A\t9223372036854775807\t", "B\t1\t"}, 2, std::numeric_limits<qint64>::max()},
        {rpAdded, {"A\t-9223372036854775807\t", "B\t-2\t"}, 2, std::numeric_limits<qint64>::min()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        const ReportLineTotals totals = TotalsOfReportLines(c.lines, c.page);
        EXPECT_EQ(totals.itemCount, c.count);
        // A sum past either end of the 64-bit range stays at that end instead of wrapping: the
        // largest value plus 1 remains the largest.
        EXPECT_EQ(totals.sizeTotal, c.total);
    }
}
