#include "platform/dosfs/DosTime.h"

#include "platform/dosfs/DosErrors.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/HostFile.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace DosFs {

namespace {

constexpr int firstYear = 1980;
constexpr int lastYear = 2107;

quint32 packFields(const QDate &date, const QTime &time)
{
    return quint32(date.year() - firstYear) << 25 | quint32(date.month()) << 21
           | quint32(date.day()) << 16 | quint32(time.hour()) << 11 | quint32(time.minute()) << 5
           | quint32(time.second() / 2);
}

} // namespace

qint32 dateTimeToDos(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0;
    const QDateTime local = dateTime.toLocalTime();
    const QDate date = local.date();
    if (date.year() < firstYear)
        return firstDosStamp;
    if (date.year() > lastYear)
        return lastDosStamp;
    return qint32(packFields(date, local.time()));
}

bool dosToDateAndTime(qint32 stamp, QDate *date, QTime *time)
{
    const quint32 bits = quint32(stamp);
    *date = QDate(firstYear + int(bits >> 25), int(bits >> 21 & 0x0F), int(bits >> 16 & 0x1F));
    const int hour = int(bits >> 11 & 0x1F);
    const int minute = int(bits >> 5 & 0x3F);
    const int second = int(bits & 0x1F) * 2;
    if (!date->isValid() || hour > 23 || minute > 59 || second > 59)
        return false;
    *time = QTime(hour, minute, second);
    return true;
}

QDateTime dosToDateTime(qint32 stamp)
{
    QDate date;
    QTime time;
    if (!dosToDateAndTime(stamp, &date, &time))
        return {};
    return QDateTime(date, time, Qt::LocalTime);
}

std::optional<qint64> dosToUnixSeconds(qint32 stamp)
{
    // The fields straight from the bits: a QDate would count its fields from a day number.
    const quint32 bits = quint32(stamp);
    const int year = firstYear + int(bits >> 25);
    const int month = int(bits >> 21 & 0x0F);
    const int day = int(bits >> 16 & 0x1F);
    const int hour = int(bits >> 11 & 0x1F);
    const int minute = int(bits >> 5 & 0x3F);
    const int second = int(bits & 0x1F) * 2;
    if (!QDate::isValid(year, month, day) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    // The one mktime() that QDateTime's conversion from local time makes, without the second one
    // of toSecsSinceEpoch(). A time that mktime() moves (one skipped when the clocks went
    // forward) or cannot convert is left to QDateTime.
    struct tm local = {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const time_t seconds = ::mktime(&local);
    if (seconds != time_t(-1) && local.tm_year == year - 1900 && local.tm_mon == month - 1
        && local.tm_mday == day && local.tm_hour == hour && local.tm_min == minute
        && local.tm_sec == second)
        return qint64(seconds);
    const QDateTime dateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
    if (!dateTime.isValid())
        return std::nullopt;
    return dateTime.toSecsSinceEpoch();
}

bool isValidDosStamp(qint32 stamp)
{
    QDate date;
    QTime time;
    return dosToDateAndTime(stamp, &date, &time);
}

namespace {

// The DOS stamp of a local time as localtime_r gives it. A leap second (a zone of the "right/"
// family) counts as the second before it.
qint32 stampOfLocalTime(const struct tm &local)
{
    const int year = local.tm_year + 1900;
    if (year < firstYear)
        return firstDosStamp;
    if (year > lastYear)
        return lastDosStamp;
    return qint32(quint32(year - firstYear) << 25 | quint32(local.tm_mon + 1) << 21
                  | quint32(local.tm_mday) << 16 | quint32(local.tm_hour) << 11
                  | quint32(local.tm_min) << 5 | quint32(std::min(local.tm_sec, 59) / 2));
}

} // namespace

qint32 hostTimeToDos(qint64 unixSeconds)
{
    // localtime_r keeps the zone it has read; a QDateTime conversion reads the zone again for
    // every file a listing meets.
    const time_t seconds = time_t(unixSeconds);
    struct tm local = {};
    if (!localtime_r(&seconds, &local))
        return dateTimeToDos(QDateTime::fromSecsSinceEpoch(unixSeconds, Qt::LocalTime));
    return stampOfLocalTime(local);
}

qint32 hostTimeToSearchStamp(qint64 unixSeconds)
{
    const time_t seconds = time_t(unixSeconds);
    struct tm local = {};
    if (!localtime_r(&seconds, &local)) {
        const QDateTime time = QDateTime::fromSecsSinceEpoch(unixSeconds, Qt::LocalTime);
        return time.date().year() < firstYear ? 0 : dateTimeToDos(time);
    }
    return local.tm_year + 1900 < firstYear ? 0 : stampOfLocalTime(local);
}

qint32 fileAge(const QString &dosPath)
{
    QString path;
    Host::FileStatus status;
    if (!Host::targetStatusOfDosPath(dosPath, &path, &status))
        return -1;
    return hostTimeToDos(status.mtime);
}

bool fileSetDate(const QString &dosPath, qint32 stamp)
{
    const std::optional<qint64> seconds = dosToUnixSeconds(stamp);
    if (!seconds) {
        setLastError(deInvalidParameter);
        return false;
    }
    const QString path = resolveForWrite(dosPath);
    if (path.isEmpty())
        return false;
    const struct timespec times[2] = {{time_t(*seconds), 0}, {time_t(*seconds), 0}};
    if (::utimensat(AT_FDCWD, Host::encodeName(path).constData(), times, 0) != 0) {
        setLastError(errnoToDosError(errno));
        return false;
    }
    setLastError(deNone);
    return true;
}

} // namespace DosFs
