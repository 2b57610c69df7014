#pragma once

#include "core/engine/RunState.h"

// The engine's names for its part of the run state.

// A run walks its folder pairs, or an internal deletion is under way.
inline bool &RunActive = RunState.RunActive;
// Free bytes of the target drive, -1 when they cannot be measured.
inline qint64 &TargetFreeSpace = RunState.TargetFreeSpace;
inline QDateTime &RunStartTime = RunState.RunStartTime;
// The target at the start of a run; empty when it equals the source.
inline QString &CurrentTargetFolder = RunState.CurrentTargetFolder;
// The folder pairs of the run, in the order they run.
inline TFolderQueue &FolderQueue = RunState.FolderQueue;
