#pragma once

#include <QtGlobal>

#include <ctime>

// DOS date-time stamps as ZIP entries keep them: local time, even seconds, from 1980.
namespace ZipKitDosTime {

// The stamp of a host time; a time before 1 January 1980 gives that date.
qint32 fromTime(time_t time);

// The host time of a stamp (local time); -1 when the stamp names no valid time.
time_t toTime(qint32 dosDateTime);

} // namespace ZipKitDosTime
