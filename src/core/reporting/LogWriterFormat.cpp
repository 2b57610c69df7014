/*
 * Builds log names and log lines from values passed in; writing them is left to the caller. Header
 * and footer mirror each other, with blank line and rule outside and title inside, and share
 * rule() and title() so that both ends of a log match.
 */
#include "core/reporting/LogWriterFormat.h"

namespace {

const QChar kTab(9);

QString rule(LogKind kind)
{
    return QString(kind == LogKind::SyncLog ? 49 : 55, QLatin1Char('='));
}

QString title(LogKind kind)
{
    return kind == LogKind::SyncLog ? QStringLiteral("Synchronization")
                                    : QStringLiteral("Pre-Synchronization Report");
}

} // namespace

QString NormalizeLogFileName(const QString &text, const QString &defaultName)
{
    if (text.isEmpty())
        return defaultName;
    const qsizetype folderEnd =
        std::max(text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char(':')));
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    // A dot starts an extension only after the last backslash or colon: "SYNC.TXT" gives
    // "SYNC.Log", while "C:\LOGS.OLD\SYNC" has its dot at 7, before the backslash at 11, and gives
    // "C:\LOGS.OLD\SYNC.Log".
    const QString stem = dot > folderEnd ? text.left(dot) : text;
    return stem + QStringLiteral(".Log");
}

QStringList LogHeaderLines(LogKind kind, const QString &dateTime)
{
    return {QStringLiteral(" "), rule(kind), title(kind) + QStringLiteral(" Started: ") + dateTime};
}

QStringList LogFooterLines(LogKind kind, bool stopped, const QString &dateTime)
{
    const QString state = stopped ? QStringLiteral(" Stopped: ") : QStringLiteral(" Completed: ");
    return {title(kind) + state + dateTime, rule(kind), QStringLiteral(" ")};
}

QStringList ErrorLogEntryLines(const QString &text, const QString &dateTime)
{
    return {QStringLiteral("Error Reported: ") + dateTime, text, QString()};
}

QString PerFileLogLine(const QString &text, const PerFileColumns &columns)
{
    // Padding does not cut, so a longer text pushes the columns to the right.
    QString line = text.leftJustified(15) + kTab;
    if (columns.size)
        line += kTab + columns.size->rightJustified(9);
    if (columns.date)
        line += kTab + columns.date->rightJustified(9);
    if (columns.time)
        line += kTab + columns.time->rightJustified(12);
    return line;
}
