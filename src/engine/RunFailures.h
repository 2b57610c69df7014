#pragma once

#include "core/engine/RunFailures.h"

class QString;

// A failure of a run that is written everywhere an unattended run is looked at: the sync log
// (under "File I/O Errors") and the error log; the run then ends "completed with failures".
// ReportRunFailure also puts the text on the Messages page, without a dialog.
void LogRunFailure(const QString &text);
void ReportRunFailure(const QString &text);
