#pragma once

#include "core/engine/DeltaWorkList.h"
#include "core/engine/RunState.h"

// The work list of the current folder pair, from one comparison to the next reset.
inline TDeltaWorkList &DeltaWorkList = RunState.DeltaWorkList;
// The sum of the sizes of the current work list's rows; the archive progress divides by it.
inline qint64 &FolderBytesQueued = RunState.FolderBytesQueued;

// The decision for data row 'row' of the work list by the current options.
TFileAction GetFileAction(qsizetype row);
