#pragma once

#include "core/engine/RunState.h"

#include <QtGlobal>

enum TStopLevel : qint16 {
    slNone = 0,
    slRequested = 1,
    slConfirmed = 2,
    slSilent = 25,
};

inline qint16 &StopLevel = RunState.StopLevel;
// Nesting count of busy sections; never below 0.
inline qint16 &BusyCount = RunState.BusyCount;

// The stop poll every long loop calls once per item; above 0 means stop now.
qint16 CheckForStop();

// Whether the next stop poll drains the whole event queue, which is when the window may be
// drawn again. A label that changes with every file need be set only then, and at the end.
bool StopPollDrainsNext();

// Confirms a stop without asking, as a termination signal does.
void ConfirmStopWithoutQuestion();
