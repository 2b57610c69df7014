#pragma once

#include "core/engine/RunState.h"

#include <QString>
#include <QtGlobal>

// What WriteLog does with its text.
enum TLogCode : qint16 {
    lcOpenLog = 1,        // opens the sync log and writes its header
    lcCloseLog = 2,       // writes the sync log's footer and closes it
    lcAdded = 3,          // per-file line, with "Added Files"
    lcUpdated = 4,        // per-file line, with "Updated Files"
    lcFileError = 5,      // one line, with "File I/O Errors"
    lcLine = 6,           // one line
    lcOpenPreReport = 7,  // opens the pre-sync report and writes its header
    lcClosePreReport = 8, // writes the pre-sync report's footer and closes it
    lcFolderCreated = 9,  // one line, with "Folder Creation"
    lcAppError = 10,      // one line, with "Application Errors"; always an error log entry
};

// 1 from a log's opening (also when the file could not be opened) to its closing.
inline qint16 &LogFileOpen = RunState.LogFileOpen;

// Writes to the sync log, the pre-sync report or the error log "KVError.LOG", all in the
// program folder, as the code and the Reporting options say. Lines are never cut: they
// carry names and paths. A log that cannot be opened or written loses its lines silently.
void WriteLog(const QString &text, int code);

// An entry in the error log "KVError.LOG" alone, whatever the Reporting options say.
void WriteErrorLog(const QString &text);

// A run that ended early without a stop request (an abort, a full disk) marks its log so: the
// footer then says "Stopped", as a stopped run's does. The mark goes with the footer.
void MarkLogRunEndedEarly();
