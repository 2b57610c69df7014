/*
 * Checks the texts LocaleFormats makes and reads for dates, times and numbers against literals for
 * several locales. Most tests go through loadLocale, which sets Qt's default locale, loads the
 * formats from it and hands out the shared current formats. Both the default locale and the loaded
 * formats outlive a test, so the fixture's destructor sets them back. The test of byte counts
 * builds its own LocaleFormats from a locale instead and leaves that shared state alone.
 */
#include "platform/dosfs/LocaleFormats.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Loads the formats of a locale as start-up would, and puts the test main's locale back.
class LocaleFormatsTest : public ::testing::Test
{
protected:
    // The default locale is set before load, because load takes the formats from it; in the other
    // order the last test's formats would be loaded again.
    ~LocaleFormatsTest() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        LocaleFormats::load();
    }

    static const LocaleFormats &loadLocale(const char *name)
    {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        LocaleFormats::load();
        return LocaleFormats::current();
    }
};

struct FormatCase
{
    const char *locale;
    QString date;        // 5 March 2024
    QString time;        // 13:05:09
    QString dateTime;    // 5 March 2024 13:05:09
    QString float2;      // 1234567.891
    QString smallFloat2; // -1.5
    QString general;     // 1.5
    QChar thousands;
    QChar decimal;
};

class Formats : public LocaleFormatsTest, public ::testing::WithParamInterface<FormatCase>
{};

TEST_P(Formats, FollowTheLocaleReadAtLoad)
{
    const FormatCase &expected = GetParam();
    const LocaleFormats &formats = loadLocale(expected.locale);
    const QDate date(2024, 3, 5);
    const QTime time(13, 5, 9);

    EXPECT_EQ(formats.dateToStr(date), expected.date);
    EXPECT_EQ(formats.timeToStr(time), expected.time);
    EXPECT_EQ(formats.dateTimeToStr(QDateTime(date, time)), expected.dateTime);
    // At midnight the time is left out, so the expected text is the date alone.
    EXPECT_EQ(formats.dateTimeToStr(QDateTime(date, QTime(0, 0))), expected.date);
    EXPECT_EQ(formats.formatFloat2(1234567.891), expected.float2);
    EXPECT_EQ(formats.formatFloat2(-1.5), expected.smallFloat2);
    EXPECT_EQ(formats.formatGeneral(1.5), expected.general);
    EXPECT_EQ(formats.thousandSeparator(), expected.thousands);
    EXPECT_EQ(formats.decimalSeparator(), expected.decimal);
    // In a Qt time format the letter t stands for the time zone, which a plain QTime does not
    // have.
    EXPECT_FALSE(formats.longTimeFormat().contains(QLatin1Char('t')));
}

// The last argument names each case after its locale. GoogleTest allows only letters, digits and
// underscores there, so en_US fits where en-US would not.
INSTANTIATE_TEST_SUITE_P(Locales, Formats,
                         ::testing::Values(FormatCase{"en_US", "3/5/24", "1:05:09 PM",
                                                      "3/5/24 1:05:09 PM", "1,234,567.89", "-1.50",
                                                      "1.5", QLatin1Char(','), QLatin1Char('.')},
                                           FormatCase{"de_DE", "05.03.24", "13:05:09",
                                                      "05.03.24 13:05:09", "1.234.567,89", "-1,50",
                                                      "1,5", QLatin1Char('.'), QLatin1Char(',')}),
                         [](const ::testing::TestParamInfo<FormatCase> &info) {
                             return std::string(info.param.locale);
                         });

TEST_F(LocaleFormatsTest, FormatsAreTakenOnceAtLoad)
{
    loadLocale("de_DE");
    // The default changes without a load. Were the formats read from it on each call, the date
    // would come out as 3/5/24.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(LocaleFormats::current().dateToStr(QDate(2024, 3, 5)), "05.03.24");
}

struct DateCase
{
    const char *locale;
    const char *text;
    QDate expected; // invalid: the text is no date
};

class StrToDate : public LocaleFormatsTest, public ::testing::WithParamInterface<DateCase>
{};

TEST_P(StrToDate, ReadsTheShortDateFormat)
{
    const LocaleFormats &formats = loadLocale(GetParam().locale);
    // Starts as true, so a text that is no date passes only if strToDate itself clears the flag.
    bool ok = true;
    const QDate date = formats.strToDate(QString::fromUtf8(GetParam().text), &ok);
    EXPECT_EQ(ok, GetParam().expected.isValid()) << GetParam().text;
    EXPECT_EQ(date, GetParam().expected) << GetParam().text;
}

// Two-digit years fall in 1980 to 2079: 80 gives 1980, 99 gives 1999, 00 gives 2000 and 79 gives
// 2079. Four digits are taken as they stand. Surrounding blanks are ignored, and a German date may
// also use slashes. A lone number, a fourth field, a month 13, 30 February and a date edit left
// blank are no dates.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrToDate,
    ::testing::Values(DateCase{"en_US", "3/5/24", QDate(2024, 3, 5)},
                      DateCase{"en_US", "03/05/24", QDate(2024, 3, 5)},
                      DateCase{"en_US", " 12/31/1999 ", QDate(1999, 12, 31)},
                      DateCase{"en_US", "1/1/80", QDate(1980, 1, 1)},
                      DateCase{"en_US", "12/31/99", QDate(1999, 12, 31)},
                      DateCase{"en_US", "1/1/00", QDate(2000, 1, 1)},
                      DateCase{"en_US", "12/31/79", QDate(2079, 12, 31)},
                      DateCase{"en_US", "2/29/24", QDate(2024, 2, 29)},
                      DateCase{"en_US", "2/30/24", QDate()}, DateCase{"en_US", "13/1/24", QDate()},
                      DateCase{"en_US", "  /  /  ", QDate()}, DateCase{"en_US", "", QDate()},
                      DateCase{"en_US", "March 5", QDate()}, DateCase{"en_US", "1/2/3/4", QDate()},
                      DateCase{"en_US", "5", QDate()},
                      DateCase{"de_DE", "05.03.24", QDate(2024, 3, 5)},
                      DateCase{"de_DE", "31.12.1985", QDate(1985, 12, 31)},
                      DateCase{"de_DE", "01/01/80", QDate(1980, 1, 1)},
                      DateCase{"de_DE", "5.13.24", QDate()}));

TEST_F(LocaleFormatsTest, DayAndMonthAloneAreInTheCurrentYear)
{
    const LocaleFormats &formats = loadLocale("de_DE");
    bool ok = false;
    // The year comes from today's date and not from a fixed one, since that is what the missing
    // field is filled with.
    EXPECT_EQ(formats.strToDate("5.3.", &ok), QDate(QDate::currentDate().year(), 3, 5));
    EXPECT_TRUE(ok);
}

TEST_F(LocaleFormatsTest, EveryDosDateUpTo2079ReadsBackItsOwnText)
{
    for (const char *locale : {"en_US", "de_DE", "ja_JP", "hu_HU", "C", "en_GB", "fr_CA"}) {
        const LocaleFormats &formats = loadLocale(locale);
        // The range ends with 2079 because a two-digit year cannot hold more: 2080 would be
        // written as 80 and read back as 1980. Steps of 17 days still reach different days and
        // months in each year.
        for (QDate date(1980, 1, 1); date.year() < 2080; date = date.addDays(17)) {
            bool ok = false;
            // The ASSERT ends the test at the first date that fails, which keeps one broken format
            // from filling the log with thousands of lines.
            ASSERT_EQ(formats.strToDate(formats.dateToStr(date), &ok), date)
                << locale << " " << formats.dateToStr(date).toStdString();
            ASSERT_TRUE(ok);
        }
    }
}

// A date edit's mask holds the whole short date, or there is none and a validator checks it.
TEST_F(LocaleFormatsTest, ShortDateMaskHoldsEveryFieldOfTheFormat)
{
    // In a Qt input mask a 9 is a required digit, and the part after the semicolon is the
    // character shown for a blank. The number of nines follows the format's year, four for en_GB
    // and two for de_DE. The en_US format writes a day with one digit or two, as in 3/5/24 and
    // 12/31/99, and has no mask.
    const struct
    {
        const char *locale;
        const char *mask;
    } cases[] = {
        {"en_GB", "99/99/9999;_"},
        {"de_DE", "99.99.99;_"},
        {"ja_JP", "9999/99/99;_"},
        {"en_US", ""},
        {"C", ""},
    };
    for (const auto &c : cases) {
        const LocaleFormats &formats = loadLocale(c.locale);
        EXPECT_EQ(formats.shortDateMask(), QString::fromLatin1(c.mask))
            << c.locale << " " << formats.shortDateFormat().toStdString();
    }
}

TEST_F(LocaleFormatsTest, StrToDateTimeTakesAnOptionalTime)
{
    const LocaleFormats &us = loadLocale("en_US");
    bool ok = false;
    EXPECT_EQ(us.strToDateTime("3/5/24 1:05:09 PM", &ok),
              QDateTime(QDate(2024, 3, 5), QTime(13, 5, 9)));
    EXPECT_TRUE(ok);
    // On the twelve-hour clock 12:30 am is half past midnight. The mark is accepted in lower case
    // and the seconds may be missing.
    EXPECT_EQ(us.strToDateTime("3/5/24 12:30 am", &ok), QDateTime(QDate(2024, 3, 5), QTime(0, 30)));
    EXPECT_EQ(us.strToDateTime("3/5/24", &ok), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    // The flag is still true from the call before, so a false here was set by this one. A bad time
    // makes the whole text fail, though its date is good.
    us.strToDateTime("3/5/24 25:00", &ok);
    EXPECT_FALSE(ok);

    const LocaleFormats &german = loadLocale("de_DE");
    EXPECT_EQ(german.strToDateTime("05.03.24 13:05", &ok),
              QDateTime(QDate(2024, 3, 5), QTime(13, 5)));
    EXPECT_TRUE(ok);
}

struct GeneralCase
{
    double value;
    const char *expected;
};

class FormatGeneral : public LocaleFormatsTest, public ::testing::WithParamInterface<GeneralCase>
{};

TEST_P(FormatGeneral, WritesTheShortestGeneralForm)
{
    EXPECT_EQ(loadLocale("en_US").formatGeneral(GetParam().value), GetParam().expected);
}

// Up to 15 digits before the decimal point are written out, and 1e15, the first number with 16,
// takes the exponent form. On the small side 0.0001 is still written out and 0.00001 becomes 1E-5.
// The exponent has no plus sign and no leading zeros, and large numbers get no thousand
// separators.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatGeneral,
    ::testing::Values(GeneralCase{0, "0"}, GeneralCase{512, "512"}, GeneralCase{1023, "1023"},
                      GeneralCase{1234567, "1234567"}, GeneralCase{-2.5, "-2.5"},
                      GeneralCase{0.1, "0.1"}, GeneralCase{0.0001, "0.0001"},
                      GeneralCase{0.00001, "1E-5"},
                      GeneralCase{123456789012345.0, "123456789012345"}, GeneralCase{1e15, "1E15"},
                      GeneralCase{1.25e20, "1.25E20"}));

TEST_F(LocaleFormatsTest, FormatFloat2RoundsToTwoDecimals)
{
    const LocaleFormats &formats = loadLocale("en_US");
    EXPECT_EQ(formats.formatFloat2(1.5), "1.50");
    // Rounding carries into a new digit, so the thousand separator has to be placed after rounding
    // and not before.
    EXPECT_EQ(formats.formatFloat2(999.999), "1,000.00");
    EXPECT_EQ(formats.formatFloat2(0), "0.00");
    // A negative number that rounds to zero loses its minus sign.
    EXPECT_EQ(formats.formatFloat2(-0.001), "0.00");
    EXPECT_EQ(formats.formatFloat2(123456.0), "123,456.00");
}

// Byte counts in KB and MB: the same texts as formatFloat2 of the quotient, in every locale's
// separators, halves, the largest exact counts and those beyond.
TEST(LocaleFormatsUnits, WriteWhatFormatFloat2OfTheQuotientWrites)
{
    QList<qint64> values;
    // Every count up to about 195 KB, which takes in each possible remainder of a division by
    // 1024.
    for (qint64 value = 0; value <= 200000; ++value)
        values.append(value);
    // Steps of whole MiB, as far as a count in bytes goes without overflowing.
    for (qint64 step = 1; step < (qint64(1) << 42); step = step * 3 + 1) {
        // The offsets sit around rounding limits of the MB text. 5242 / 1048576 is 0.004999 and
        // rounds to .00, while 5243 gives 0.005000 and a little more and rounds to .01. Three
        // times 5243 is just above 0.015, 524288 is exactly one half, and one byte less than a
        // whole MiB has to round up to it. Steps stay below 2^42, so the products stay below 2^62.
        for (const qint64 value :
             {step * 1048576 - 1, step * 1048576, step * 1048576 + 5243, step * 1048576 + 524288,
              step * 1048576 + 5242, step * 1048576 + 5243 * 3})
            values.append(value);
    }
    // From 2^53 on a double no longer holds every whole number: 2^53 + 1 has to be rounded on the
    // way to formatFloat2, and formatUnits2 has to give the same text. Negative counts and both
    // ends of qint64 follow.
    for (const qint64 value : {(qint64(1) << 53) - 1, qint64(1) << 53, (qint64(1) << 53) + 1,
                               qint64(1) << 62, std::numeric_limits<qint64>::max(), qint64(-1),
                               qint64(-1536), std::numeric_limits<qint64>::min()})
        values.append(value);
    // Counts over all locales and units, but only the first ten differences are printed; the check
    // at the end gives the total.
    int mismatches = 0;
    for (const QLocale &locale :
         {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
          QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France),
          QLocale(QLocale::Hindi, QLocale::India), QLocale(QLocale::Arabic, QLocale::Egypt)}) {
        const LocaleFormats formats(locale);
        for (const int unitBits : {10, 20}) {
            for (const qint64 value : values) {
                const QString made = formats.formatUnits2(value, unitBits);
                // ldexp divides by 1024 or 1048576 by changing the exponent alone, so the quotient
                // gets no rounding of its own: 1536 with 10 bits is exactly 1.5.
                const QString expected = formats.formatFloat2(std::ldexp(double(value), -unitBits));
                if (made != expected && ++mismatches <= 10)
                    ADD_FAILURE() << locale.name().toStdString() << " " << value << " >> "
                                  << unitBits << ": " << made.toStdString() << " against "
                                  << expected.toStdString();
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
