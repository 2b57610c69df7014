/*
 * Packs host times into 32-bit DOS stamps and unpacks them, with the date in the high 16 bits and
 * the time in the low 16.
 */
#include "platform/zipkit/ZipKitDosTime.h"

namespace ZipKitDosTime {

namespace {
constexpr qint32 kFirstStamp = (((0 << 9) | (1 << 5) | 1) << 16); // 1980-01-01 00:00:00
constexpr int kLastYear = 80 + 127;                               // 2107
} // namespace

qint32 fromTime(time_t time)
{
    struct tm local = {};
    if (localtime_r(&time, &local) == nullptr || local.tm_year < 80)
        return kFirstStamp;
    // Seven bits hold the year, so later times are held at the last stamp, 2107-12-31 23:59:58.
    if (local.tm_year > kLastYear) {
        local = {};
        local.tm_year = kLastYear;
        local.tm_mon = 11;
        local.tm_mday = 31;
        local.tm_hour = 23;
        local.tm_min = 59;
        local.tm_sec = 58;
    }
    // 2024-03-05 14:30:07 gives date 0x5865 and clock 0x73C3; the odd second is lost.
    const quint32 date = (quint32(local.tm_year - 80) << 9) | (quint32(local.tm_mon + 1) << 5)
                         | quint32(local.tm_mday);
    const quint32 clock =
        (quint32(local.tm_hour) << 11) | (quint32(local.tm_min) << 5) | quint32(local.tm_sec / 2);
    return qint32((date << 16) | clock);
}

time_t toTime(qint32 dosDateTime)
{
    const quint32 stamp = quint32(dosDateTime);
    struct tm local = {};
    local.tm_year = int((stamp >> 25) & 0x7f) + 80;
    local.tm_mon = int((stamp >> 21) & 0x0f) - 1;
    local.tm_mday = int((stamp >> 16) & 0x1f);
    local.tm_hour = int((stamp >> 11) & 0x1f);
    local.tm_min = int((stamp >> 5) & 0x3f);
    local.tm_sec = int(stamp & 0x1f) * 2;
    local.tm_isdst = -1;
    // Checked before mktime, which would normalise stamp 0 to 30 November 1979.
    if (local.tm_mon < 0 || local.tm_mday == 0)
        return -1;
    return mktime(&local);
}

} // namespace ZipKitDosTime
