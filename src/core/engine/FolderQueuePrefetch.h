#pragma once

#include "core/engine/FolderQueue.h"

#include <QStringList>

// The host folders a run's walk lists, in the order it lists them: each pair's source, then
// its target. Empty when one folder is a source and a target of the queue, as in a batch list
// that copies A to B and then B to C: pair by pair the walk writes where it would read ahead.
QStringList FoldersToReadAhead(const TFolderQueue &queue);
