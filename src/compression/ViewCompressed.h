#pragma once

#include "engine/FileListingEntries.h"

// Sets the side's "View Compressed" box for a run. When its state changes, its handler lists
// the side; the target's archive is listed as the run stands, the source's archive and any
// listing from disk with RunActive clear, since the run lists and counts its source itself.
// True when the handler listed the side.
bool SetRunViewBox(TListSide side, bool on);
