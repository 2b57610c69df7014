#pragma once

#include "core/compression/ArchiveResultPlan.h"

// Reports a result of the main window's ZIP kit through the message prompt and returns its
// outcome. A quiet message reaches the Messages page alone, whatever the display option.
TArchiveOutcome ReportArchiveResult(int code, const QString &operation);
