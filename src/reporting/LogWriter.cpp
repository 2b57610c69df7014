/*
 * Turns a text and a code into lines in the log files. WriteLog checks the form's options and then
 * opens or closes the shared log, writes a line to it or adds an error log entry. The open state
 * and the early-end mark live in RunState, so the open, the lines, the mark and the close have to
 * come in that order for the footer to be right. The error log goes through a file object of its
 * own.
 */
#include "reporting/LogWriter.h"

#include "core/reporting/LogWriterFile.h"
#include "core/reporting/LogWriterFormat.h"
#include "engine/FolderComparisonWorkList.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/LocaleFormats.h"
#include "platform/dosfs/ProgramFolders.h"

#include <QDateTime>

namespace {

bool &g_endedEarly = RunState.LogEndedEarly;

const QString kSyncLogDefault = QStringLiteral("Koravine.Log");
const QString kPreReportDefault = QStringLiteral("PreSync.Log");
const QString kErrorLogName = QStringLiteral("KVError.LOG");

// The sync log and the pre-sync report share one file; only one is open at a time.
LogTextFile &logFile()
{
    static LogTextFile file;
    return file;
}

QString nowText()
{
    return LocaleFormats::current().dateTimeToStr(QDateTime::currentDateTime());
}

// An empty program folder gives an empty path, not the bare name. No separator is added, so
// programFolder() has to end with one.
QString hostPathInProgramFolder(const QString &name)
{
    const QString folder = DosFs::programFolder();
    return folder.isEmpty() ? QString() : DosFs::resolveForWrite(folder + name);
}

void writeLines(LogTextFile &file, const QStringList &lines)
{
    for (const QString &line : lines)
        file.writeLine(line);
}

void openLog(QLineEdit *nameEdit, const QString &defaultName, bool overwrite, LogKind kind)
{
    const QString name = NormalizeLogFileName(nameEdit->text(), defaultName);
    // The edit shows the name used.
    if (nameEdit->text() != name)
        nameEdit->setText(name);
    logFile().open(hostPathInProgramFolder(name), overwrite);
    LogFileOpen = 1;
    // Drops a mark left from before, so MarkLogRunEndedEarly counts only when called between the
    // opening and the closing.
    g_endedEarly = false;
    writeLines(logFile(), LogHeaderLines(kind, nowText()));
}

// The kind comes from the closing code and is not checked against the one openLog used, so callers
// must pair the codes. Closing twice writes one footer, as the first call sets LogFileOpen to 0.
void closeLog(LogKind kind)
{
    if (LogFileOpen <= 0)
        return;
    // Must run before the mark is cleared below, because the footer reads it.
    writeLines(logFile(), LogFooterLines(kind, StopLevel > 0 || g_endedEarly, nowText()));
    logFile().close();
    LogFileOpen = 0;
    g_endedEarly = false;
}

void writeLine(const QString &text)
{
    if (LogFileOpen > 0)
        logFile().writeLine(text);
}

// A column counts when its own box is enabled and checked; a locked parent does not matter.
bool columnOn(const QCheckBox *box)
{
    // Qt sets WA_ForceDisabled when the box itself is disabled; isEnabled() would also be false
    // under a disabled parent.
    return !box->testAttribute(Qt::WA_ForceDisabled) && box->isChecked();
}

// The row the pair is working on, in the work list the run fills (the grid on the window is
// only a view of it and may be empty).
QString currentDeltaCell(int column)
{
    return DeltaWorkList.cell(DeltaWorkList.currentRow(), column);
}

// Uses the form without a null check, which WriteLog has already made. A column that is off keeps
// its default value in PerFileColumns.
void writePerFileLine(const QString &text)
{
    const TMainSyncForm *form = MainSyncForm;
    PerFileColumns columns;
    if (columnOn(form->ReportFileSizeCheck))
        columns.size = currentDeltaCell(dcSize);
    if (columnOn(form->ReportFileDateCheck))
        columns.date = currentDeltaCell(dcDateText);
    if (columnOn(form->ReportFileTimeCheck))
        columns.time = currentDeltaCell(dcTimeText);
    writeLine(PerFileLogLine(text, columns));
}

void appendErrorLogEntry(const QString &text)
{
    // Separate from logFile(), so an entry can be written while a sync log is open.
    LogTextFile errorLog;
    if (errorLog.open(hostPathInProgramFolder(kErrorLogName), false))
        writeLines(errorLog, ErrorLogEntryLines(text, nowText()));
}

} // namespace

void WriteErrorLog(const QString &text)
{
    appendErrorLogEntry(text);
}

void MarkLogRunEndedEarly()
{
    g_endedEarly = true;
}

void WriteLog(const QString &text, int code)
{
    TMainSyncForm *form = MainSyncForm;
    if (!form) {
        if (code == lcAppError)
            appendErrorLogEntry(text);
        return;
    }
    // Application errors pass even with logging off, because their error log entry does not depend
    // on that box.
    if (!form->UseLogFileCheck->isChecked() && code != lcAppError)
        return;

    switch (code) {
    case lcOpenLog:
        openLog(form->LogFileName, kSyncLogDefault, form->ReportLogOverwrite->isChecked(),
                LogKind::SyncLog);
        break;
    case lcOpenPreReport:
        openLog(form->PreReportFileName, kPreReportDefault,
                form->ReportPreLogOverwrite->isChecked(), LogKind::PreReport);
        break;
    case lcCloseLog:
        closeLog(LogKind::SyncLog);
        break;
    case lcClosePreReport:
        closeLog(LogKind::PreReport);
        break;
    case lcAdded:
        if (form->ReportAddedFilesCheck->isChecked() && LogFileOpen > 0)
            writePerFileLine(text);
        break;
    case lcUpdated:
        if (form->ReportUpdateFilesCheck->isChecked() && LogFileOpen > 0)
            writePerFileLine(text);
        break;
    case lcFileError:
        if (form->ReportFileErrorsCheck->isChecked())
            writeLine(text);
        break;
    case lcFolderCreated:
        if (form->ReportDirectoryCreationCheck->isChecked())
            writeLine(text);
        break;
    case lcAppError:
        if (form->ReportAppErrorsCheck->isChecked())
            writeLine(text);
        appendErrorLogEntry(text);
        break;
    default:
        // lcLine and unknown codes end up here.
        writeLine(text);
        break;
    }
}
