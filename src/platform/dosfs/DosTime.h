#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// DOS date-time stamps: bits 31-25 year - 1980, 24-21 month, 20-16 day, 15-11 hour,
// 10-5 minute, 4-0 seconds / 2, in local time. Held in signed 32-bit numbers, so those of
// 2044 and later are negative; they order as unsigned numbers (dosStampLater), or a file of
// 2044 on would count as older than one of 1980 and an older copy would replace it.
namespace DosFs {

constexpr qint32 firstDosStamp = 0x00210000;         // 1980-01-01 00:00:00
constexpr qint32 lastDosStamp = qint32(0xFF9FBF7DU); // 2107-12-31 23:59:58

inline bool dosStampLater(qint32 a, qint32 b)
{
    return quint32(a) > quint32(b);
}

// Seconds are rounded down to even. A time before 1980 gives the first stamp, one after
// 2107 the last; an invalid date-time gives 0, which is no valid stamp.
qint32 dateTimeToDos(const QDateTime &dateTime);

// The local date-time of a stamp; an invalid QDateTime when its fields form no date and time.
QDateTime dosToDateTime(qint32 stamp);
// The Unix time of a stamp, as dosToDateTime(stamp).toSecsSinceEpoch() gives it; nullopt where
// dosToDateTime() gives an invalid QDateTime (no real day, or an hour skipped when the clocks
// went forward).
std::optional<qint64> dosToUnixSeconds(qint32 stamp);
// Whether a stamp names a real day and time, without converting it.
bool isValidDosStamp(qint32 stamp);
// The day and time a stamp names, read without a time-zone conversion; false for no real day.
bool dosToDateAndTime(qint32 stamp, QDate *date, QTime *time);

qint32 hostTimeToDos(qint64 unixSeconds);
// The stamp a search reports: as hostTimeToDos, but 0 (no date) for a time before 1980, which
// DOS cannot hold, so that a listing sees it and notes the file it lists with 1980.
qint32 hostTimeToSearchStamp(qint64 unixSeconds);

// The stamp of a file's modification time (through a link, the target's); -1 on failure.
qint32 fileAge(const QString &dosPath);

// Sets the modification and access times of the file named exactly (a link's target).
bool fileSetDate(const QString &dosPath, qint32 stamp);

} // namespace DosFs
