/*
 * Run-wide values start idle: no active run, zero free bytes.
 */
#include "core/engine/EngineState.h"

bool RunActive = false;
qint64 TargetFreeSpace = 0;
QDateTime RunStartTime;
QString CurrentTargetFolder;
