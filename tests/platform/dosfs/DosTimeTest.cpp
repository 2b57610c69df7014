/*
 * Checks the packed DOS date stamp: year from 1980, month, day, hour, minute and half the second
 * in one 32-bit number. Qt's local date and time serve as the reference, and the direct
 * conversions to and from Unix time must agree with it, above all around clock changes.
 * stampsAroundClockChanges() supplies those hours to three of the tests. The zone is process-wide
 * state, so ScopedTimeZone switches it for a block, and what depends on local time must be worked
 * out inside that block.
 */
#include "platform/dosfs/DosTime.h"
#include "platform/dosfs/LocaleFormats.h"

#include "support/FileBuilder.h"
#include "support/TempDrives.h"

#include <QFileInfo>
#include <QList>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

QDateTime localTime(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

// Sets TZ for the life of the object, then puts back the earlier value. tzset() must follow each
// change, or the C library may go on with the zone it has already read. Not for use while other
// threads read the environment.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char *zone)
    {
        if (const char *old = std::getenv("TZ"))
            m_previous = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_previous)
            ::setenv("TZ", m_previous->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // No value means that TZ was unset, which differs from an empty TZ; the destructor then
    // removes the variable again.
    std::optional<std::string> m_previous;
};

struct StampCase
{
    QDateTime dateTime;
    quint32 stamp;
};

TEST(DosTime, ConvertsBothWaysFrom1980To2107)
{
    // For 1999-12-31 23:59:58 the date half is 19 << 9 | 12 << 5 | 31 = 0x279F and the time half
    // is 23 << 11 | 59 << 5 | 29 = 0xBF7D. The year 2044 is field value 64, the first to set the
    // sign bit.
    const StampCase cases[] = {
        {localTime(1980, 1, 1, 0, 0, 0), 0x00210000},
        {localTime(1999, 12, 31, 23, 59, 58), 0x279FBF7D},
        {localTime(2000, 2, 29, 12, 34, 56), 0x285D645C},
        {localTime(2043, 12, 31, 23, 59, 58), 0x7F9FBF7D},
        {localTime(2044, 1, 1, 0, 0, 0), 0x80210000},
        {localTime(2107, 12, 31, 23, 59, 58), 0xFF9FBF7D},
    };
    for (const StampCase &c : cases) {
        SCOPED_TRACE(c.dateTime.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(DosFs::dateTimeToDos(c.dateTime), qint32(c.stamp));
        EXPECT_EQ(DosFs::dosToDateTime(qint32(c.stamp)), c.dateTime);
    }
}

// From 2044 on a stamp is a negative number, yet it orders after every earlier day.
TEST(DosTime, StampsFrom2044OnAreNegativeButLater)
{
    const qint32 stamp2044 = DosFs::dateTimeToDos(localTime(2044, 1, 1, 0, 0, 0));
    const qint32 stamp2043 = DosFs::dateTimeToDos(localTime(2043, 12, 31, 23, 59, 58));
    EXPECT_LT(stamp2044, DosFs::firstDosStamp);
    EXPECT_TRUE(DosFs::dosStampLater(stamp2044, stamp2043));
    EXPECT_TRUE(DosFs::dosStampLater(stamp2044, DosFs::firstDosStamp));
    EXPECT_FALSE(DosFs::dosStampLater(DosFs::firstDosStamp, stamp2044));
}

TEST(DosTime, OddSecondsRoundDownToEven)
{
    // The second is stored halved: 9 / 2 gives 4, which reads back as 8. At 23:59:59 the field is
    // 29, so the time does not roll over into the next day.
    EXPECT_EQ(DosFs::dateTimeToDos(localTime(2001, 5, 6, 7, 8, 9)),
              DosFs::dateTimeToDos(localTime(2001, 5, 6, 7, 8, 8)));
    EXPECT_EQ(DosFs::dateTimeToDos(localTime(2001, 5, 6, 23, 59, 59)),
              DosFs::dateTimeToDos(localTime(2001, 5, 6, 23, 59, 58)));
}

TEST(DosTime, OutOfRangeTimesClampToTheEnds)
{
    EXPECT_EQ(DosFs::dateTimeToDos(localTime(1979, 12, 31, 23, 59, 59)), DosFs::firstDosStamp);
    EXPECT_EQ(DosFs::dateTimeToDos(localTime(1970, 1, 1, 0, 0, 0)), DosFs::firstDosStamp);
    EXPECT_EQ(DosFs::dateTimeToDos(localTime(2108, 1, 1, 0, 0, 0)), DosFs::lastDosStamp);
    EXPECT_EQ(DosFs::hostTimeToDos(0), DosFs::firstDosStamp);
    // An invalid date is not clamped but gives 0, which has month 0 and so cannot be taken for a
    // real stamp.
    EXPECT_EQ(DosFs::dateTimeToDos(QDateTime()), 0);
}

TEST(DosTime, StampsWhoseFieldsFormNoDateTimeAreInvalid)
{
    // OR-ing 13 onto January's month 1 still gives 13, as 13 already has that bit set. 0xFFFFFFFF
    // is also -1, the failure value of fileAge(), so that value cannot be the stamp of a real
    // date.
    const quint32 stamps[] = {
        0,                                      // month 0, day 0
        0x00210000 | (13u << 21),               // month 13 on top of January
        (1u << 21) | (0u << 16),                // day 0
        (20u << 25) | (2u << 21) | (30u << 16), // 2000-02-30
        0x00210000 | (24u << 11),               // hour 24
        0x00210000 | (60u << 5),                // minute 60
        0x00210000 | 30u,                       // second 60
        0xFFFFFFFF,
    };
    for (const quint32 stamp : stamps)
        EXPECT_FALSE(DosFs::dosToDateTime(qint32(stamp)).isValid()) << std::hex << stamp;
}

TEST(DosTime, HostTimesAreReadInLocalTime)
{
    const qint64 noonUtc = QDateTime(QDate(2020, 7, 1), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
    // Holds only when the tests are run in a zone that is at UTC on that day, as does the last
    // check below.
    EXPECT_EQ(DosFs::hostTimeToDos(noonUtc), DosFs::dateTimeToDos(localTime(2020, 7, 1, 12, 0, 0)));
    {
        const ScopedTimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
        EXPECT_EQ(DosFs::dosToDateTime(DosFs::hostTimeToDos(noonUtc)).time(), QTime(14, 0));
    }
    EXPECT_EQ(DosFs::dosToDateTime(DosFs::hostTimeToDos(noonUtc)).time(), QTime(12, 0));
}

TEST(DosTime, FileDateIsSetAndReadBack)
{
    TempDrives drives;
    // A stamp from 2050 is negative, so the result of fileAge() must not be judged by its sign;
    // only -1 means failure.
    const qint32 stamp = DosFs::dateTimeToDos(localTime(2050, 6, 15, 10, 20, 30));
    const QString host = makeFile(QStringLiteral("C:\\A.TXT"), {.size = 3});

    ASSERT_TRUE(DosFs::fileSetDate(QStringLiteral("C:\\A.TXT"), stamp));
    EXPECT_EQ(DosFs::fileAge(QStringLiteral("C:\\a.txt")), stamp);
    EXPECT_EQ(QFileInfo(host).lastModified(), DosFs::dosToDateTime(stamp));
    EXPECT_EQ(QFileInfo(host).lastRead(), DosFs::dosToDateTime(stamp));
}

TEST(DosTime, MissingFilesAndInvalidStampsFail)
{
    TempDrives drives;
    makeFile(QStringLiteral("C:\\A.TXT"));
    EXPECT_EQ(DosFs::fileAge(QStringLiteral("C:\\MISSING.TXT")), -1);
    EXPECT_EQ(DosFs::fileAge(QStringLiteral("Q:\\A.TXT")), -1);
    EXPECT_FALSE(DosFs::fileSetDate(QStringLiteral("C:\\MISSING.TXT"), DosFs::firstDosStamp));
    EXPECT_FALSE(DosFs::fileSetDate(QStringLiteral("C:\\A.TXT"), 0));
}

// The Unix time QDateTime gives a stamp: the road dosToUnixSeconds() must match.
std::optional<qint64> qtSeconds(qint32 stamp)
{
    const QDateTime dateTime = DosFs::dosToDateTime(stamp);
    if (!dateTime.isValid())
        return std::nullopt;
    return dateTime.toSecsSinceEpoch();
}

// The stamp of a day and time as they stand, also one the clocks skip.
qint32 stampOf(QDate date, QTime time)
{
    // The shifts are done unsigned because a year field of 64 or more reaches the top bit. Going
    // through a local QDateTime instead could shift a time in the skipped hour.
    return qint32(quint32(date.year() - 1980) << 25 | quint32(date.month()) << 21
                  | quint32(date.day()) << 16 | quint32(time.hour()) << 11
                  | quint32(time.minute()) << 5 | quint32(time.second() / 2));
}

// mktime() starts from the offset of its last call, which can decide an hour that exists twice;
// a conversion half a year away leaves the other offset behind.
void convertLocalTimeOf(qint64 unixSeconds)
{
    const time_t seconds = time_t(unixSeconds);
    struct tm local = {};
    localtime_r(&seconds, &local);
    // -1 leaves mktime() to work out summer time itself; the return value is dropped because only
    // the remembered offset matters.
    local.tm_isdst = -1;
    ::mktime(&local);
}

// The local wall times, every minute, from two hours before to two hours after each change of
// the zone's offset from 1980 to 2107, each read in the offsets before and after the change, as
// stamps; near the change also those of the odd second field (two seconds later).
QList<qint32> stampsAroundClockChanges()
{
    auto offsetAt = [](qint64 t) {
        const time_t seconds = time_t(t);
        struct tm local = {};
        localtime_r(&seconds, &local);
        return local.tm_gmtoff;
    };
    QList<qint32> stamps;
    // The range stops short of both ends by a day or more, so that adding an offset and two hours
    // cannot carry a wall time outside 1980 to 2107, which stampOf() could not pack.
    const qint64 first = QDateTime(QDate(1980, 1, 2), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    const qint64 last = QDateTime(QDate(2107, 12, 30), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    for (qint64 day = first; day < last; day += 86400) {
        if (offsetAt(day) == offsetAt(day + 86400))
            continue;
        for (qint64 t = day; t < day + 86400; t += 900) {
            const long before = offsetAt(t);
            const long after = offsetAt(t + 900);
            if (before == after)
                continue;
            // The change lies after t and no later than t + 900. For Berlin in spring, changing at
            // 01:00 UTC, t is 00:45, and the minutes from 01:00 to 02:00 UTC read in the old
            // offset give 02:00 to 03:00, the hour the clocks skip.
            for (qint64 wall = t - 2 * 3600; wall <= t + 2 * 3600; wall += 60) {
                for (const long offset : {before, after}) {
                    // Adding the offset and reading the sum as UTC gives the wall clock's fields
                    // without a zone conversion, so skipped times survive.
                    const QDateTime fields = QDateTime::fromSecsSinceEpoch(wall + offset, Qt::UTC);
                    const qint32 stamp = stampOf(fields.date(), fields.time());
                    stamps.append(stamp);
                    if (qAbs(wall - t) <= 900)
                        stamps.append(qint32(quint32(stamp) + 1));
                }
            }
        }
    }
    return stamps;
}

// Each zone's offsets must be read from the zone files, not fall back to UTC.
struct ZoneCase
{
    const char *zone;
    QDate day;
    int offsetSeconds; // the zone's offset on that day at noon UTC
};

TEST(DosTime, UnixSecondsMatchQDateTimeAcrossClockChanges)
{
    const ZoneCase zones[] = {
        {"UTC", QDate(2000, 7, 1), 0},
        {"Europe/Berlin", QDate(2000, 7, 1), 7200},
        {"America/New_York", QDate(2000, 1, 1), -18000},
        {"Australia/Lord_Howe", QDate(2000, 1, 1), 39600},
        {"America/Sao_Paulo", QDate(2000, 1, 1), -7200},         // changes at midnight
        {"Pacific/Apia", QDate(2012, 1, 1), 50400},              // skipped 30 December 2011
        {"Europe/Moscow", QDate(2012, 1, 1), 14400},             // standard offset moved twice
        {"CET-1CEST,M3.5.0,M10.5.0/3", QDate(2000, 7, 1), 7200}, // a rule, no zone file
    };
    for (const ZoneCase &zone : zones) {
        SCOPED_TRACE(zone.zone);
        const ScopedTimeZone scoped(zone.zone);
        // An unknown zone name quietly falls back to UTC, which would leave no clock changes to
        // compare; the offset at noon shows that the zone was loaded.
        const time_t noon = time_t(QDateTime(zone.day, QTime(12, 0), Qt::UTC).toSecsSinceEpoch());
        struct tm local = {};
        localtime_r(&noon, &local);
        ASSERT_EQ(local.tm_gmtoff, zone.offsetSeconds) << "zone file missing (tzdata)";

        const QList<qint32> stamps = stampsAroundClockChanges();
        // UTC has no changes and gives an empty list. Elsewhere one change gives 241 minutes in 2
        // offsets plus 31 * 2 extra seconds, 544 stamps, so more than 1000 needs at least two
        // changes.
        if (std::string(zone.zone) != "UTC") {
            ASSERT_GT(stamps.size(), 1000);
        }
        int mismatches = 0;
        for (const qint32 stamp : stamps) {
            const qint64 away = DosFs::dosToDateTime(stamp).toSecsSinceEpoch() - 182 * 86400;
            for (const bool primed : {false, true}) {
                if (primed)
                    convertLocalTimeOf(away);
                const std::optional<qint64> fast = DosFs::dosToUnixSeconds(stamp);
                // Primed again because dosToUnixSeconds() may have changed the remembered offset;
                // both roads must start from the same state.
                if (primed)
                    convertLocalTimeOf(away);
                const std::optional<qint64> slow = qtSeconds(stamp);
                if (fast != slow && ++mismatches <= 5) {
                    ADD_FAILURE() << "stamp " << std::hex << stamp << std::dec << " primed "
                                  << primed << ": " << fast.value_or(-1) << " against "
                                  << slow.value_or(-1);
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(DosTime, UnixSecondsOfEveryYearAndOfInvalidStamps)
{
    const ScopedTimeZone berlin("Europe/Berlin");
    for (int year = 1980; year <= 2107; ++year) {
        // 28 February and 1 March, on either side of the leap day, show a wrong day count. 2100 is
        // divisible by 4 but has no 29 February, and isLeapYear() below skips it.
        for (const QDate day : {QDate(year, 1, 1), QDate(year, 2, 28), QDate(year, 3, 1),
                                QDate(year, 7, 15), QDate(year, 12, 31)}) {
            for (const QTime time : {QTime(0, 0), QTime(2, 30), QTime(12, 0), QTime(23, 59, 58)}) {
                const qint32 stamp = DosFs::dateTimeToDos(QDateTime(day, time, Qt::LocalTime));
                EXPECT_EQ(DosFs::dosToUnixSeconds(stamp), qtSeconds(stamp))
                    << day.toString(Qt::ISODate).toStdString();
            }
        }
        if (QDate::isLeapYear(year)) {
            const qint32 leapDay =
                DosFs::dateTimeToDos(QDateTime(QDate(year, 2, 29), QTime(6, 0), Qt::LocalTime));
            EXPECT_EQ(DosFs::dosToUnixSeconds(leapDay), qtSeconds(leapDay)) << year;
        }
    }
    const quint32 invalid[] = {0, (20u << 25) | (2u << 21) | (30u << 16), 0x00210000 | (24u << 11),
                               0x00210000 | 30u, 0xFFFFFFFF};
    for (const quint32 stamp : invalid)
        EXPECT_EQ(DosFs::dosToUnixSeconds(qint32(stamp)), std::nullopt) << std::hex << stamp;
}

// A report line's date and time are the stamp's own fields, also for an hour the clocks skip
// or pass twice: read through the stamp's local date and time, or straight from its fields,
// they are the same text; a stamp that forms no date is a blank either way.
TEST(DosTime, StampTextsAreTheStampsOwnFields)
{
    const LocaleFormats &formats = LocaleFormats::current();
    const auto throughDateTime = [&](qint32 stamp) {
        return formats.dateTimeToStr(DosFs::dosToDateTime(stamp));
    };
    const auto fromFields = [&](qint32 stamp) {
        QDate date;
        QTime time;
        // A single blank is what dateTimeToStr() gives for an invalid date and time, so both roads
        // agree on stamps that form no date.
        return DosFs::dosToDateAndTime(stamp, &date, &time) ? formats.dateTimeToStr(date, time)
                                                            : QStringLiteral(" ");
    };
    for (const char *zone : {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe"}) {
        SCOPED_TRACE(zone);
        const ScopedTimeZone scoped(zone);
        const QList<qint32> stamps = stampsAroundClockChanges();
        ASSERT_GT(stamps.size(), 1000) << "zone file missing (tzdata)";
        int mismatches = 0;
        for (const qint32 stamp : stamps) {
            if (throughDateTime(stamp) != fromFields(stamp) && ++mismatches <= 5)
                ADD_FAILURE() << "stamp " << std::hex << stamp << ": "
                              << throughDateTime(stamp).toStdString() << " against "
                              << fromFields(stamp).toStdString();
        }
        EXPECT_EQ(mismatches, 0);
    }
    const quint32 invalid[] = {0, (20u << 25) | (2u << 21) | (30u << 16), 0x00210000 | (24u << 11),
                               0x00210000 | 30u, 0xFFFFFFFF};
    for (const quint32 stamp : invalid) {
        EXPECT_EQ(throughDateTime(qint32(stamp)), QStringLiteral(" ")) << std::hex << stamp;
        EXPECT_EQ(fromFields(qint32(stamp)), QStringLiteral(" ")) << std::hex << stamp;
    }
}

// A host time becomes the stamp of its local fields, as QDateTime gives them, around every clock
// change; before 1980 a search shows no stamp, and a leap second counts as the second before.
TEST(DosTime, HostTimesBecomeTheStampsOfTheirLocalFields)
{
    const auto throughQt = [](qint64 seconds) {
        return DosFs::dateTimeToDos(QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime));
    };
    for (const char *zone : {"UTC", "Europe/Berlin", "America/Sao_Paulo", "Australia/Lord_Howe"}) {
        SCOPED_TRACE(zone);
        const ScopedTimeZone scoped(zone);
        int mismatches = 0;
        for (const qint32 stamp : stampsAroundClockChanges()) {
            const std::optional<qint64> seconds = DosFs::dosToUnixSeconds(stamp);
            if (!seconds)
                continue;
            // The second after a stamp is odd and must round down to it; 59 seconds later is the
            // end of the minute, or the start of the next for a stamp at second 2.
            for (const qint64 t : {*seconds, *seconds + 1, *seconds + 59}) {
                if (DosFs::hostTimeToDos(t) != throughQt(t) && ++mismatches <= 5)
                    ADD_FAILURE() << "at " << t;
                if (DosFs::hostTimeToSearchStamp(t) != throughQt(t) && ++mismatches <= 5)
                    ADD_FAILURE() << "search stamp at " << t;
            }
        }
        const qint64 lastOf1979 =
            QDateTime(QDate(1979, 12, 31), QTime(23, 59, 59), Qt::LocalTime).toSecsSinceEpoch();
        EXPECT_EQ(DosFs::hostTimeToDos(lastOf1979), DosFs::firstDosStamp);
        // One second before 1980 the two calls part: the file stamp clamps to the first one, the
        // search stamp is 0. Past 2107 both clamp to the last.
        EXPECT_EQ(DosFs::hostTimeToSearchStamp(lastOf1979), 0);
        EXPECT_EQ(DosFs::hostTimeToSearchStamp(lastOf1979 + 1), DosFs::firstDosStamp);
        const qint64 in2108 =
            QDateTime(QDate(2108, 1, 1), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
        EXPECT_EQ(DosFs::hostTimeToDos(in2108), DosFs::lastDosStamp);
        EXPECT_EQ(DosFs::hostTimeToSearchStamp(in2108), DosFs::lastDosStamp);
    }

    // Leap-second zone files are not installed everywhere. The checks above have already run, so
    // the test ends here and still counts as passed if they did.
    if (!QFileInfo::exists(QStringLiteral("/usr/share/zoneinfo/right/UTC"))) {
        std::printf("skipped the leap second: no zone file right/UTC\n");
        return;
    }
    const ScopedTimeZone leaping("right/UTC");
    const qint64 around = QDateTime(QDate(2017, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    // In this zone time_t counts leap seconds, while QDateTime does not. By the end of 2016 there
    // were 27, so 23:59:60 is at around + 26, well within the 60 seconds searched.
    for (qint64 t = around; t < around + 60; ++t) {
        const time_t seconds = time_t(t);
        struct tm local = {};
        if (!localtime_r(&seconds, &local) || local.tm_sec != 60)
            continue;
        EXPECT_EQ(DosFs::hostTimeToDos(t), DosFs::hostTimeToDos(t - 1));
        // Halving 60 would give 30, a field value that forms no time, so the leap second takes the
        // stamp of 23:59:59, whose field is 29.
        EXPECT_EQ(DosFs::hostTimeToDos(t), stampOf(QDate(2016, 12, 31), QTime(23, 59, 58)));
        return;
    }
    ADD_FAILURE() << "no leap second found at the end of 2016 in right/UTC";
}

} // namespace
