#pragma once

#include "compression/ArchiveResults.h"
#include "core/engine/RunState.h"

#include <QtGlobal>

#include <optional>

// Bytes of all files that the current compress or expand call has reached.
inline qint64 &ArchiveBytesDone = RunState.ArchiveBytesDone;

// Mode 1 compresses FilesToProcess into ZipFileName, mode 2 expands ZipFileName into
// ExtractDirectory, both in update mode and with the program's settings; the caller sets
// those three first. Any other mode runs nothing and gives aoOk. Every file that did not
// reach the archive or the folder gets a Messages line; the kit's FailedItems names them
// afterwards. code, when given, receives the kit's result.
TArchiveOutcome RunArchiveOperation(int mode, int *code = nullptr);

// The Messages line of a file that did not reach the archive (mode 1) or the folder (mode 2).
QString ArchiveFailureLine(int mode, const QString &path);
