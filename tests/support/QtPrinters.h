/*
 * Overloads of PrintTo that GoogleTest picks for Qt values when an assertion fails. They sit in
 * the global namespace, where the Qt types are, so lookup by argument type finds them.
 */
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable failure output for Qt values in GoogleTest assertions.

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// Quotes each element through the QString overload: {"a", "b"}, or {} for an empty list.
inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        *out << (i ? ", " : "");
        PrintTo(list.at(i), out);
    }
    *out << '}';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << '"' << bytes.toStdString() << '"';
}

// An invalid date would otherwise print as empty text.
inline void PrintTo(const QDate &date, std::ostream *out)
{
    *out << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : "invalid date");
}

inline void PrintTo(const QDateTime &dateTime, std::ostream *out)
{
    *out << (dateTime.isValid() ? dateTime.toString(Qt::ISODate).toStdString()
                                : "invalid date-time");
}
