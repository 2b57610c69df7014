#include "platform/dosfs/DosTime.h"

#include "support/FileBuilder.h"
#include "support/TempDrives.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

QDateTime localTime(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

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
    std::optional<std::string> m_previous;
};

struct StampCase
{
    QDateTime dateTime;
    quint32 stamp;
};

TEST(DosTime, ConvertsBothWaysFrom1980To2107)
{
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
    EXPECT_EQ(DosFs::dateTimeToDos(QDateTime()), 0);
}

TEST(DosTime, StampsWhoseFieldsFormNoDateTimeAreInvalid)
{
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

} // namespace
