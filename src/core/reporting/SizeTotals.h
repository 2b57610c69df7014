#pragma once

#include <QtGlobal>

#include <limits>

// Byte totals of report lines. The sizes can come from a report file read back, which may hold
// any figures: a total stops at the largest or smallest figure it can hold instead of wrapping.
inline qint64 SizeTotalPlus(qint64 total, qint64 size)
{
    qint64 sum = 0;
    if (!__builtin_add_overflow(total, size, &sum))
        return sum;
    return size < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

inline qint64 SizeTotalMinus(qint64 total, qint64 size)
{
    qint64 difference = 0;
    if (!__builtin_sub_overflow(total, size, &difference))
        return difference;
    return size > 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}
