/*
 * Compares the text functions behind the logs with exact strings, from the name of a log file
 * through its header and footer lines to the tabbed line for one file. The calls take their texts
 * and times as arguments, so no clock or file is involved and the expected strings can be fixed.
 */
#include "core/reporting/LogWriterFormat.h"

#include <gtest/gtest.h>

namespace {

const QString kTab = "\t";

} // namespace

TEST(LogWriterFormat, NamesGetTheLogExtension)
{
    // The last dot of the file name marks the extension, so Run.Old.txt becomes Run.Old.Log. The
    // dot in LOGS.D\RUN belongs to the folder, so .Log is appended there. An empty text takes the
    // default name.
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        {"", "Koravine.Log"},   {"Run.txt", "Run.Log"},
        {"Run", "Run.Log"},     {"Run.Old.txt", "Run.Old.Log"},
        {"Run.", "Run.Log"},    {"LOGS.D\\RUN", "LOGS.D\\RUN.Log"},
        {"C:RUN", "C:RUN.Log"}, {"Koravine.Log", "Koravine.Log"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalizeLogFileName(c.text, "Koravine.Log"), c.expected) << c.text.toStdString();
}

TEST(LogWriterFormat, HeadersAndFootersOfBothLogs)
{
    // The ruled line is 49 signs in the synchronization log and 55 in the pre-report.
    const QString sync(49, '=');
    const QString pre(55, '=');
    EXPECT_EQ(LogHeaderLines(LogKind::SyncLog, "T"),
              QStringList({" ", sync, "Synchronization Started: T"}));
    EXPECT_EQ(LogFooterLines(LogKind::SyncLog, false, "T"),
              QStringList({"Synchronization Completed: T", sync, " "}));
    EXPECT_EQ(LogFooterLines(LogKind::SyncLog, true, "T"),
              QStringList({"Synchronization Stopped: T", sync, " "}));
    EXPECT_EQ(LogHeaderLines(LogKind::PreReport, "T"),
              QStringList({" ", pre, "Pre-Synchronization Report Started: T"}));
    EXPECT_EQ(LogFooterLines(LogKind::PreReport, false, "T"),
              QStringList({"Pre-Synchronization Report Completed: T", pre, " "}));
    EXPECT_EQ(LogFooterLines(LogKind::PreReport, true, "T"),
              QStringList({"Pre-Synchronization Report Stopped: T", pre, " "}));
    EXPECT_EQ(ErrorLogEntryLines("Oops", "T"), QStringList({"Error Reported: T", "Oops", ""}));
}

TEST(LogWriterFormat, PerFileLinesCarryTheColumnsThatAreOn)
{
    const QString name = "     Add A.TXT";
    const QString padded = name + " ";
    EXPECT_EQ(PerFileLogLine(name, {}), padded + kTab);
    // A column that is off takes its tab with it: without a date, the time follows the size after
    // a single tab.
    EXPECT_EQ(PerFileLogLine(name, {.size = "1234", .date = {}, .time = "10:00:00 AM"}),
              padded + kTab + kTab + "     1234" + kTab + " 10:00:00 AM");
    // Columns are filled with blanks on the left: size and date to 9 characters, time to 12.
    EXPECT_EQ(PerFileLogLine(name, {"1234", "1/2/96", "10:00:00 AM"}),
              padded + kTab + kTab + "     1234" + kTab + "   1/2/96" + kTab + " 10:00:00 AM");
    // A long text is kept whole, names and paths included.
    const QString longText = "Could Not Read File: C:\\" + QString(300, 'N');
    EXPECT_EQ(PerFileLogLine(longText, {}), longText + kTab);
}
