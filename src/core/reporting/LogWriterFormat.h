#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The texts of the sync log, the pre-sync report and the error log, without a window.

enum class LogKind { SyncLog, PreReport };

// The name a log is opened under: the default for an empty text, else the text with its
// extension replaced by ".Log" (added when it has none).
QString NormalizeLogFileName(const QString &text, const QString &defaultName);

QStringList LogHeaderLines(LogKind kind, const QString &dateTime);
QStringList LogFooterLines(LogKind kind, bool stopped, const QString &dateTime);
QStringList ErrorLogEntryLines(const QString &text, const QString &dateTime);

// The cells of the work grid's row that a per-file line carries; a column left out is off.
struct PerFileColumns
{
    std::optional<QString> size;
    std::optional<QString> date;
    std::optional<QString> time;
};

// The text padded to 15 and a TAB, then a TAB and each column that is on, right-aligned.
QString PerFileLogLine(const QString &text, const PerFileColumns &columns);
