/*
 * Compares the date and time texts of LocaleFormats and LocaleTextFormat with those
 * QLocale::toString writes for the same locale and format. Helper functions supply sample days,
 * times and locales, and a Mismatches object in each test collects the differences and must end at
 * zero. One test runs through the locales Qt knows with a sample of days, one through a few common
 * locales day by day, and one through unusual formats. The first two also check isCompiled, so
 * that equal texts alone are not enough to pass.
 */
#include "platform/dosfs/LocaleFormats.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Days of every year from 1980 to 2107: the first and last, leap days, single and double digits.
QList<QDate> sampleDays()
{
    QList<QDate> days;
    for (int year = 1980; year <= 2107; ++year) {
        // The middle date wanders through months and days with the year: 1980 gives 21 January, as
        // 1980 % 12 is 0 and 1980 % 28 is 20. The day never exceeds 28, so the date is valid in
        // every month.
        days.append({QDate(year, 1, 1), QDate(year, (year % 12) + 1, (year % 28) + 1),
                     QDate(year, 12, 31)});
        if (QDate::isLeapYear(year))
            days.append(QDate(year, 2, 29));
    }
    // The 9th and 10th of each month bring in every month's name and the step from one digit to
    // two.
    for (int month = 1; month <= 12; ++month)
        days.append({QDate(2024, month, 9), QDate(2024, month, 10)});
    return days;
}

// Midnight, noon, the hours around them on both clocks, single and double digits.
QList<QTime> sampleTimes()
{
    QList<QTime> times;
    for (int hour = 0; hour < 24; ++hour) {
        // The seconds are derived from hour and minute to vary without another loop: 13:59 gets
        // (91 + 59) % 60, which is 30. That makes 96 times in all.
        for (const int minute : {0, 9, 10, 59})
            times.append(QTime(hour, minute, (hour * 7 + minute) % 60));
    }
    return times;
}

QList<QLocale> everyLocale()
{
    QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // The system locale is added by hand because it can carry the user's own settings, which the
    // list of Qt's built-in locales does not show.
    locales.append({QLocale::c(), QLocale::system()});
    return locales;
}

// Counts the texts that differ and reports the first few.
class Mismatches
{
public:
    void check(const QString &made, const QString &expected, const QString &what)
    {
        if (made == expected)
            return;
        // The count goes on after the tenth report, so the total checked at the end of a test is
        // the true one while the log stays short.
        if (++m_count <= 10)
            ADD_FAILURE() << what.toStdString() << ": \"" << made.toStdString() << "\" against \""
                          << expected.toStdString() << "\"";
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

// Names a check in a failure message by locale, format and value, which is enough to repeat that
// single case.
QString described(const QLocale &locale, const QString &format, const QString &value)
{
    return locale.name() + QStringLiteral(" \"") + format + QStringLiteral("\" ") + value;
}

// The texts of every locale's own short date and long time format, as QLocale writes them.
TEST(LocaleTextFormat, EveryLocaleWritesItsFormatsAsQLocaleDoes)
{
    // Both lists are made once, outside the loop, as they are the same for the hundreds of locales
    // that follow.
    const QList<QDate> days = sampleDays();
    const QList<QTime> times = sampleTimes();
    Mismatches mismatches;
    int compiledDates = 0;
    int compiledTimes = 0;
    const QList<QLocale> locales = everyLocale();
    for (const QLocale &locale : locales) {
        const LocaleFormats formats(locale);
        const QString dateFormat = formats.shortDateFormat();
        const QString timeFormat = formats.longTimeFormat();
        // The format object is made only to ask isCompiled, and a true adds one to the count. The
        // counts are compared with the number of locales at the end.
        compiledDates +=
            LocaleTextFormat(locale, dateFormat, LocaleTextFormat::Kind::Date).isCompiled();
        compiledTimes +=
            LocaleTextFormat(locale, timeFormat, LocaleTextFormat::Kind::Time).isCompiled();
        for (const QDate &day : days) {
            mismatches.check(formats.dateToStr(day), locale.toString(day, dateFormat),
                             described(locale, dateFormat, day.toString(Qt::ISODate)));
        }
        for (const QTime &time : times) {
            mismatches.check(formats.timeToStr(time), locale.toString(time, timeFormat),
                             described(locale, timeFormat, time.toString(Qt::ISODate)));
        }
        // Only every seventh day is combined with times, which keeps the run short across so many
        // locales.
        for (qsizetype i = 0; i < days.size(); i += 7) {
            const QDate day = days.at(i);
            // Midnight has to give the date alone, and two seconds past it has to show the time
            // again, so a check of hours and minutes only would fail. The third time moves through
            // the sample list with the day's index.
            for (const QTime time : {QTime(0, 0), QTime(0, 0, 2), times.at(i % times.size())}) {
                // QLocale has no rule for leaving out midnight, so the expected text is put
                // together here: the date, and for other times a blank and the time.
                const QString expected = time == QTime(0, 0)
                                             ? locale.toString(day, dateFormat)
                                             : locale.toString(day, dateFormat) + QLatin1Char(' ')
                                                   + locale.toString(time, timeFormat);
                mismatches.check(formats.dateTimeToStr(day, time), expected,
                                 described(locale, dateFormat + QLatin1Char(' ') + timeFormat,
                                           day.toString(Qt::ISODate) + QLatin1Char(' ')
                                               + time.toString(Qt::ISODate)));
            }
        }
    }
    EXPECT_EQ(mismatches.count(), 0);
    // Most locales' formats are made directly, not only the few without names.
    EXPECT_GT(compiledDates, locales.size() * 3 / 4);
    EXPECT_GT(compiledTimes, locales.size() * 3 / 4);
}

// Every day from 1980 to 2107 and every minute of a day, in the formats the program meets most.
TEST(LocaleTextFormat, EveryDayAndMinuteInCommonLocales)
{
    Mismatches mismatches;
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany), QLocale::system()}) {
        const LocaleFormats formats(locale);
        // Here each locale's formats must be compiled, while the test above asks this only of more
        // than three quarters of the locales.
        EXPECT_TRUE(
            LocaleTextFormat(locale, formats.shortDateFormat(), LocaleTextFormat::Kind::Date)
                .isCompiled())
            << locale.name().toStdString();
        EXPECT_TRUE(LocaleTextFormat(locale, formats.longTimeFormat(), LocaleTextFormat::Kind::Time)
                        .isCompiled())
            << locale.name().toStdString();
        // DOS dates store the year as seven bits counted from 1980, so 2107 is the last year they
        // can hold.
        for (QDate day(1980, 1, 1); day <= QDate(2107, 12, 31); day = day.addDays(1)) {
            mismatches.check(
                formats.dateToStr(day), locale.toString(day, formats.shortDateFormat()),
                described(locale, formats.shortDateFormat(), day.toString(Qt::ISODate)));
        }
        for (int minute = 0; minute < 24 * 60; ++minute) {
            // 13 and 60 have no common factor, so the seconds take each value from 0 to 59 once in
            // every hour. Minute 61, for instance, is 01:01:13.
            const QTime time(minute / 60, minute % 60, (minute * 13) % 60);
            mismatches.check(
                formats.timeToStr(time), locale.toString(time, formats.longTimeFormat()),
                described(locale, formats.longTimeFormat(), time.toString(Qt::ISODate)));
        }
    }
    EXPECT_EQ(mismatches.count(), 0);
}

// Formats no locale has, read as dates and as times: repeated and lone letters, the letters of
// the other kind, quotes, marks of the day's half in every case, fields left to QLocale.
TEST(LocaleTextFormat, OddFormatsAsQLocaleWritesThem)
{
    // The expected texts come from QLocale and not from this list, so a format can be added
    // without working out what it should give. Several entries end inside an open quote or hold
    // nothing but one, and the last two are long, one in its quoted text and one in its number of
    // fields.
    const QString formats[] = {
        QString(),
        QStringLiteral("y"),
        QStringLiteral("yyy"),
        QStringLiteral("yyyyy yyyyyyy"),
        QStringLiteral("d dd ddd dddd ddddd"),
        QStringLiteral("M MM MMM MMMM MMMMM"),
        QStringLiteral("yyyy-MM-dd"),
        QStringLiteral("dd.MM.yy"),
        QStringLiteral("d MMM yyyy"),
        QStringLiteral("dddd, d MMMM yyyy"),
        QStringLiteral("'day' d 'of' MMMM"),
        QStringLiteral("''d''"),
        QStringLiteral("'it''s' d"),
        QStringLiteral("'''quoted'''"),
        QStringLiteral("d 'open"),
        QStringLiteral("d'"),
        QStringLiteral("'"),
        QStringLiteral("h:mm AP"),
        QStringLiteral("hh:mm:ss ap"),
        QStringLiteral("h:mm:ss A"),
        QStringLiteral("h:mm a"),
        QStringLiteral("h:mm aP"),
        QStringLiteral("h:mm Ap"),
        QStringLiteral("AAPP aapp"),
        QStringLiteral("H:m:s"),
        QStringLiteral("HH:mm:ss"),
        QStringLiteral("hhh mmm sss HHH"),
        QStringLiteral("h 'o''clock' 'a'"),
        QStringLiteral("h 'a' H"),
        QStringLiteral("HH:mm:ss.zzz"),
        QStringLiteral("h:mm:ss t"),
        QStringLiteral("x q \u00e9 \u0661 -/.:"),
        QStringLiteral("yyyy-MM-dd HH:mm:ss AP"),
        QStringLiteral("'A text of more than sixty-four letters, written as it stands here' d"),
        QStringLiteral("dddd dddd dddd dddd MMMM MMMM MMMM yyyy hh:mm:ss AP Ap ap dd.MM.yy"),
    };
    // The days go beyond what DOS can store: years of one, three and five digits, a year before
    // Christ and an invalid date, whose text must also equal what QLocale gives.
    const QList<QDate> days = {QDate(1980, 1, 1),
                               QDate(1999, 9, 9),
                               QDate(2000, 2, 29),
                               QDate(2009, 10, 31),
                               QDate(2024, 12, 25),
                               QDate(2107, 12, 31),
                               QDate(1, 1, 1),
                               QDate(999, 5, 5),
                               QDate(-44, 3, 15),
                               QDate(12345, 6, 7),
                               QDate()};
    // Noon and midnight are where a twelve-hour clock writes 12 and not 0. One time has
    // milliseconds for the zzz field, and the last one is invalid.
    const QList<QTime> times = {
        QTime(0, 0),       QTime(0, 5, 9),  QTime(1, 2, 3),    QTime(11, 59, 59),   QTime(12, 0),
        QTime(12, 30, 30), QTime(13, 1, 1), QTime(23, 59, 58), QTime(7, 8, 9, 123), QTime()};
    Mismatches mismatches;
    // Arabic and Persian are here for their own digits, Chinese and Korean for names and day-half
    // marks outside the Latin letters.
    for (const QLocale &locale :
         {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
          QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Arabic, QLocale::Egypt),
          QLocale(QLocale::Persian, QLocale::Iran), QLocale(QLocale::Chinese, QLocale::China),
          QLocale(QLocale::Korean, QLocale::SouthKorea), QLocale::system()}) {
        for (const QString &format : formats) {
            // Each format is read as both kinds, whatever letters it holds, so hh meets a date and
            // yyyy meets a time.
            const LocaleTextFormat asDate(locale, format, LocaleTextFormat::Kind::Date);
            const LocaleTextFormat asTime(locale, format, LocaleTextFormat::Kind::Time);
            for (const QDate &day : days) {
                mismatches.check(asDate.date(day), locale.toString(day, format),
                                 described(locale, format, day.toString(Qt::ISODate)));
            }
            for (const QTime &time : times) {
                // The label shows milliseconds, since one of the sample times differs from a whole
                // second only by them.
                mismatches.check(asTime.time(time), locale.toString(time, format),
                                 described(locale, format, time.toString(Qt::ISODateWithMs)));
            }
        }
    }
    EXPECT_EQ(mismatches.count(), 0);
}

} // namespace
