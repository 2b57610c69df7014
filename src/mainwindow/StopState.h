#pragma once

#include <QtGlobal>

enum TStopLevel : qint16 {
    slNone = 0,
    slRequested = 1,
    slConfirmed = 2,
    slSilent = 25,
};

extern qint16 StopLevel;
// Nesting count of busy sections; never below 0.
extern qint16 BusyCount;

// The stop poll every long loop calls once per item; above 0 means stop now.
qint16 CheckForStop();

// Whether the next stop poll drains the whole event queue, which is when the window may be
// drawn again. A label that changes with every file need be set only then, and at the end.
bool StopPollDrainsNext();

// Confirms a stop without asking, as a termination signal does.
void ConfirmStopWithoutQuestion();
