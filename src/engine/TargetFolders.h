#pragma once

#include "core/engine/RunState.h"

#include <QString>
#include <QStringList>

// Folders created during the current run, full paths without a trailing backslash, parents
// before their children. Emptied at the start of a run and by RemoveCreatedFolders.
inline QStringList &DirDelList = RunState.DirDelList;

// Removes the folders of DirDelList that are empty, newest first, and empties the list.
// Failures are silent: a created folder that received files stays.
void RemoveCreatedFolders();

// The sub-folder of a batch item's target named after the source folder, created when
// missing, while "Create Sub-Folder" is on; the target itself when it already is that
// sub-folder or the option is off; empty when the sub-folder cannot be had.
QString GotoTargetSubFolder(const QString &target);
