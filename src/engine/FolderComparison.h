#pragma once

#include "core/engine/FolderComparisonMatch.h"
#include "engine/FolderComparisonWorkList.h"

class QObject;

// Builds the work list of the current folder pair from the two file panes, and consumes them:
// every source line examined leaves the source pane, every target line that meets a source
// leaves the target pane and the UnMatched page. Afterwards the source pane is empty unless a
// stop ended the comparison, and the target pane holds the target files without a source.
// With sender the target file list (a drop of files), only the source lines selected in the
// source pane are compared.
void CompareFileLists(QObject *sender);
