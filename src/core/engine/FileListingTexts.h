#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Texts made from listed files.

// A file's DOS stamp as report lines and the work list show it, in the system's formats.
// Each gives nullopt when the stamp's fields form no date and time.

// The date, a blank and the time; the time is left out at midnight.
std::optional<QString> StampDateTimeText(qint32 stamp);
// The short date alone.
std::optional<QString> StampDateText(qint32 stamp);
// The long time alone.
std::optional<QString> StampTimeText(qint32 stamp);
// The date and time as a report line shows them: a blank for a stamp that forms no date.
QString ReportStampText(qint32 stamp);

// What a stamp that forms no date says when it has to be read as one.
inline const QString kInvalidStampText = QStringLiteral("Invalid argument to date encode");

// Letter case of the ASCII letters only: names compare as DOS compared them.
QString AsciiUpper(const QString &text);
QString AsciiLower(const QString &text);
