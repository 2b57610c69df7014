/*
 * Sends one failure text to several outputs; ReportRunFailure lists it first, then leaves the rest
 * to LogRunFailure.
 */
#include "engine/RunFailures.h"

#include "core/reporting/ReportPages.h"
#include "reporting/LogWriter.h"
#include "reporting/ReportItems.h"

#include <QString>

void LogRunFailure(const QString &text)
{
    WriteLog(text, lcFileError);
    WriteErrorLog(text);
    NoteRunFailure();
}

void ReportRunFailure(const QString &text)
{
    AddReportItem({}, {}, {}, {}, text, rpMessages);
    LogRunFailure(text);
}
