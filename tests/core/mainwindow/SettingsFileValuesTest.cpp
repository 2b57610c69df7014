/*
 * Checks how values are read from the settings file when the stored text may be missing, malformed
 * or out of range. Integers and indexes are written to a profile in a temporary folder and read
 * back, while counts and dates are checked on plain values. Dates are kept as packed DOS integers,
 * so the date tests go both ways, from integer to day and from field text or day to integer.
 */
#include "core/mainwindow/SettingsFileValues.h"

#include "platform/dosfs/LocaleFormats.h"
#include "platform/dosfs/ProfileFile.h"
#include "support/QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

const QString kSection = QStringLiteral("File Options");

class StoredValues : public ::testing::Test
{
protected:
    ProfileFile &profileWith(const QString &key, const QString &value)
    {
        m_profile.writeString(kSection, key, value);
        return m_profile;
    }

    // The folder must stay declared before the profile: members are built in this order and the
    // profile's path comes from the folder. They are destroyed in reverse, so the folder goes
    // last.
    QTemporaryDir m_folder;
    ProfileFile m_profile{m_folder.filePath(QStringLiteral("KV30.INI"))};
};

} // namespace

TEST_F(StoredValues, IntegerThatDoesNotParseIsToldApartFromAMissingKey)
{
    // The fallback of 7 is for a missing key alone. A key that is there but holds no integer, even
    // an empty text, gives no value, which lets a caller notice an old date text. Hexadecimal is
    // read too: 0x210000 = 2162688.
    const struct
    {
        const char *stored;
        std::optional<int> expected;
    } cases[] = {
        {"2162688", 2162688}, {"0x210000", 0x210000},
        {"-5", -5},           {"1/1/80", std::nullopt}, // a short date text, as older files held
        {"", std::nullopt},   {"12abc", std::nullopt},
    };
    for (const auto &c : cases) {
        profileWith(QStringLiteral("UseDateFrom"), QString::fromLatin1(c.stored));
        EXPECT_EQ(ReadStoredInteger(m_profile, kSection, QStringLiteral("UseDateFrom"), 7),
                  c.expected)
            << c.stored;
    }
    // This key was not written above, so the fallback comes back.
    EXPECT_EQ(ReadStoredInteger(m_profile, kSection, QStringLiteral("UseDateTo"), 7), 7);
}

TEST_F(StoredValues, IndexOutsideItsRangeReadsTheDefault)
{
    // The range is 0 to 2 and the default 0. A 3 reads as 0, so values outside are not pulled to
    // the nearest end.
    const struct
    {
        const char *stored;
        int expected;
    } cases[] = {{"1", 1}, {"2", 2}, {"3", 0}, {"-1", 0}, {"Maximum", 0}};
    for (const auto &c : cases) {
        profileWith(QStringLiteral("Compression Speed"), QString::fromLatin1(c.stored));
        EXPECT_EQ(
            ReadIntegerInRange(m_profile, kSection, QStringLiteral("Compression Speed"), 0, 0, 2),
            c.expected)
            << c.stored;
    }
}

TEST(StoredCount, OnlyDigitsWithinTheLimitAreKept)
{
    const qint64 days = std::numeric_limits<qint32>::max();
    // A valid text is kept as written, so 007 keeps its zeros; otherwise the default "3" comes
    // back. 2147483648 is one above the first limit but passes with the 64-bit one, and the row of
    // twenty nines does not fit 64 bits at all.
    const struct
    {
        const char *stored;
        qint64 limit;
        const char *expected;
    } cases[] = {
        {"14", days, "14"},
        {"007", days, "007"},
        {"12abc", days, "3"},
        {"-3", days, "3"},
        {"", days, "3"},
        {"1.5", days, "3"},
        {"2147483648", days, "3"},
        {"2147483648", std::numeric_limits<qint64>::max(), "2147483648"},
        {"99999999999999999999", std::numeric_limits<qint64>::max(), "3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StoredCountText(QString::fromLatin1(c.stored), QStringLiteral("3"), c.limit),
                  QString::fromLatin1(c.expected))
            << c.stored;
}

TEST(StoredDates, ReadBackAsDaysOnlyWhenTheyAreDosDates)
{
    EXPECT_EQ(DayOfStoredDate(kFirstStoredDate), QDate(1980, 1, 1));
    // 544145408 is 0x206F0000: 16 years after 1980, month 3, day 15. The hour starts at bit 11 and
    // does not change the day, but an hour of 24 makes the whole value invalid.
    EXPECT_EQ(DayOfStoredDate(544145408), QDate(1996, 3, 15));
    EXPECT_EQ(DayOfStoredDate(544145408 + (13 << 11)), QDate(1996, 3, 15)); // 13:00
    EXPECT_EQ(DayOfStoredDate(0), std::nullopt);
    EXPECT_EQ(DayOfStoredDate((13 << 21) | (1 << 16)), std::nullopt);  // month 13
    EXPECT_EQ(DayOfStoredDate(0x00210000 | (24 << 11)), std::nullopt); // hour 24
}

TEST(StoredDates, FieldTextIsSavedAsADosDateOrZeroOutsideTheYears)
{
    // A fixed locale is passed in, so 3/15/96 is read month first whatever the machine's own
    // settings are.
    const LocaleFormats formats(QLocale(QLocale::English, QLocale::UnitedStates));
    // Two failures are kept apart: a real date outside 1980 to 2099 gives 0, a text that is no
    // date gives no value. A time is stored with the date, 1 PM as 13 << 11.
    const struct
    {
        const char *text;
        std::optional<qint32> expected;
    } cases[] = {
        {"1/1/80", kFirstStoredDate},
        {"3/15/96", 544145408},
        {"3/15/96 1:00:00 PM", 544145408 + (13 << 11)},
        {"12/31/1979", 0},
        {"1/1/2100", 0},
        {"13/45/26", std::nullopt},
        {"//", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StoredDateOfText(QString::fromLatin1(c.text), formats), c.expected) << c.text;
    EXPECT_EQ(StoredDateOfDay(QDate(1979, 12, 31)), 0);
    // The last day accepted: 0xEF9F is year 119, month 12, day 31. Its top bit is set, so the
    // stored number is negative and must not be taken for an error.
    EXPECT_EQ(StoredDateOfDay(QDate(2099, 12, 31)), qint32(0xEF9F0000U));
    EXPECT_EQ(StoredDateOfDay(QDate(2100, 1, 1)), 0);
}

TEST(StoredDates, ResetWarningNamesBothDates)
{
    // The first argument is named first. The full wording is compared, line breaks included, so a
    // change to the message has to be made here too.
    EXPECT_EQ(DateResetWarning(QStringLiteral("1/1/80"), QStringLiteral("7/4/26")),
              "For compatibility reasons, dates are now being stored as integers in the INI "
              "file.\n\nUpdating To-From dates to: 1/1/80 and 7/4/26 respectively.\n\n"
              "Please verify To-From dates being used in the File Options screen.");
}
