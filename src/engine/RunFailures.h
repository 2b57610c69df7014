#pragma once

// Failures that do not stop a run but must not let it pass as clean: a row chosen for copying
// that failed, was ignored or skipped, a folder that could not be read, a deletion that failed,
// files that did not reach their archive. The run ends "completed with failures" when any was
// noted.
void NoteRunFailure();
bool RunHadFailures();
void ResetRunFailures();

class QString;

// A failure of a run that is written everywhere an unattended run is looked at: the sync log
// (under "File I/O Errors") and the error log; the run then ends "completed with failures".
// ReportRunFailure also puts the text on the Messages page, without a dialog.
void LogRunFailure(const QString &text);
void ReportRunFailure(const QString &text);
