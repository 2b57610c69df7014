#pragma once

class QTableWidget;

// Locks (false) or unlocks (true) the controls that must not change while a run or another
// long operation is under way. The Synchronize and pre-sync report buttons come back only
// while "Add Files" or "Update Files" is on: a run with both off would do nothing.
void EnableSyncControls(bool enabled);

// Row 1 of the run grid names a source and a target folder.
bool RunGridHoldsBatch(const QTableWidget *grid);

// Synchronize and "Create Pre-Sync Report" start a run only while "Add Files" or "Update
// Files" is on: both are enabled when enabled is true and one of the two is on, else disabled.
void EnableRunButtons(bool enabled);
