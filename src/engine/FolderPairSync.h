#pragma once

#include "engine/FileCopy.h"

class QObject;

// Brings the folder pair that the two folder lists show up to date: compares the panes into
// the work list, copies each row (or hands it to the folder's archive), and logs, reports and
// counts what was done. A pre-sync report touches no file. Answers cpOk, or cpAbort when the
// run must end.
TCopyResult SynchronizeFolderPair(QObject *sender);

// The target drive's free space after a done row: -1 and "Unknown" for a network folder.
void RefreshTargetFreeSpace(const QString &targetFolder);
