/*
 * Runs the real program unattended on a fresh home folder and checks that filters read from its
 * settings file decide what is copied. Each case writes settings and three source files, starts
 * the program with its own locale, then compares the target folder and the log with expected
 * values. The environment, settings and files have to be in place before the run, because nothing
 * can answer the program once it has started.
 */
#include "ProgramProcess.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <ostream>

namespace {

qint32 dosDay(QDate day)
{
    // Year since 1980, month and day fill the upper 16 bits and the time half stays zero: 1
    // January 2020 gives 40 << 25 | 1 << 21 | 1 << 16 = 1344339968.
    return qint32(((day.year() - 1980) << 25) | (day.month() << 21) | (day.day() << 16));
}

QStringList filesBelow(const QString &folder)
{
    QStringList names;
    // Hidden files are listed too, so a leftover temporary with a leading dot would fail the
    // comparison.
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        names.append(info.fileName());
    return names;
}

struct SavedWindowCase
{
    const char *name;
    const char *locale;
    bool fromTo; // "From:" with 1 January 2020 to 31 December 2030, else the past 30 days
};

void PrintTo(const SavedWindowCase &c, std::ostream *os)
{
    *os << c.name;
}

class SavedFilters : public ::testing::TestWithParam<SavedWindowCase>
{};

} // namespace

// A date window and an exclusion saved in the settings file govern an unattended run.
TEST_P(SavedFilters, GovernAnUnattendedRun)
{
    const SavedWindowCase &c = GetParam();
    ProgramProcess program;
    program.setEnvironment("LC_ALL", QString::fromLatin1(c.locale));
    const QDate from = c.fromTo ? QDate(2020, 1, 1) : QDate::currentDate().addDays(-30);
    const QDate to = c.fromTo ? QDate(2030, 12, 31) : QDate::currentDate();
    QByteArray settings = "[File Options]\nCreateSubFolderOption=0\nUseDatesAll=0\n";
    settings += c.fromTo ? "UseDatesFromTo=1\n" : "UseDatesNoDays=1\nPastDaysCount=30\n";
    // Both dates are stored in the past-days cases as well, where only the window in the log shows
    // which mode was applied.
    settings += "UseDateFrom=" + QByteArray::number(dosDay(QDate(2020, 1, 1))) + "\n";
    settings += "UseDateTo=" + QByteArray::number(dosDay(QDate(2030, 12, 31))) + "\n";
    settings += "[Exclude File List]\n0=skip\n1=_BLANK_\n";
    program.writeSettings(settings);

    const QString source = program.home() + "/src";
    const QString target = program.home() + "/dst";
    const QDateTime inside(QDate::currentDate().addDays(-2), QTime(10, 0));
    // Each file tests one filter: old.txt is outside both windows, while skip.txt has the same
    // date as new.txt and so can only be held back by the exclusion.
    ProgramProcess::writeFile(source + "/old.txt", "old",
                              QDateTime(QDate(2019, 6, 1), QTime(9, 0)));
    ProgramProcess::writeFile(source + "/new.txt", "new", inside);
    ProgramProcess::writeFile(source + "/skip.txt", "skip", inside);
    QDir().mkpath(target);

    const ProgramProcess::Result result = program.run({source, target, "AUTORUN", "MIN"});
    EXPECT_FALSE(result.crashed);
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(filesBelow(target), QStringList({"new.txt"}));
    EXPECT_EQ(ProgramProcess::readFile(target + "/new.txt"), "new");

    // QLocale gets the name without its codeset, "en_GB" from "en_GB.UTF-8"; "C" has no dot and
    // stays whole.
    const QLocale locale(QString::fromLatin1(c.locale).section('.', 0, 0));
    const QString window = "File Dates: " + locale.toString(from, QLocale::ShortFormat)
                           + " To: " + locale.toString(to, QLocale::ShortFormat);
    const QString log = program.log();
    EXPECT_TRUE(log.contains(window)) << window.toStdString() << "\n" << log.toStdString();
    EXPECT_TRUE(log.contains("File Exclusions: skip")) << log.toStdString();
    EXPECT_TRUE(log.contains("     1 Files added.")) << log.toStdString();
    EXPECT_TRUE(log.contains("Synchronization Completed: ")) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, SavedFilters,
                         ::testing::Values(SavedWindowCase{"FromToInTheCLocale", "C", true},
                                           SavedWindowCase{"FromToInEnGb", "en_GB.UTF-8", true},
                                           SavedWindowCase{"FromToInEnUs", "en_US.UTF-8", true},
                                           SavedWindowCase{"PastDaysInTheCLocale", "C", false},
                                           SavedWindowCase{"PastDaysInEnGb", "en_GB.UTF-8", false}),
                         [](const ::testing::TestParamInfo<SavedWindowCase> &info) {
                             return std::string(info.param.name);
                         });
