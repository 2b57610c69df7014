#include "engine/RunFailures.h"

#include "core/reporting/ReportPages.h"
#include "reporting/LogWriter.h"
#include "reporting/ReportItems.h"

#include <QString>

namespace {

int g_failures = 0;

} // namespace

void NoteRunFailure()
{
    ++g_failures;
}

bool RunHadFailures()
{
    return g_failures > 0;
}

void ResetRunFailures()
{
    g_failures = 0;
}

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
