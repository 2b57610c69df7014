#pragma once

#include <QtGlobal>

#include <ctime>

// DOS date-time stamps as ZIP entries keep them: local time, even seconds, from 1980.
namespace ZipKitDosTime {

// The stamp of a host time; a time before 1 January 1980 gives that date.
qint32 fromTime(time_t time);

// The host time of a stamp (local time); -1 when the stamp names no valid time.
time_t toTime(qint32 dosDateTime);

// Whether stamp a is later than stamp b. Stamps order as unsigned numbers: from 2044 on the
// year sets the top bit, and a signed comparison would take such a date for the oldest.
inline bool isLater(qint32 a, qint32 b)
{
    return quint32(a) > quint32(b);
}

} // namespace ZipKitDosTime
