#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// Run-wide state of the engine.

// A run walks its folder pairs, or an internal deletion is under way.
extern bool RunActive;
// Free bytes of the target drive, -1 when they cannot be measured.
extern qint64 TargetFreeSpace;
extern QDateTime RunStartTime;
// The target at the start of a run; empty when it equals the source.
extern QString CurrentTargetFolder;
