#pragma once

#include "engine/FileListingEntries.h"

class QObject;
class TMainSyncForm;

// The build page's commands on the build grid, and the set-up of both grids.

// Start-up sizing: columns 1 and 3 of both grids half the build grid's width less the
// columns 0 and 2, column 2 a spacer, columns 4 to 31 hidden, rows of the header's height.
void SetUpBatchGrids(TMainSyncForm &form);
// Connects the handlers of both batch pages.
void ConnectBatchHandlers(TMainSyncForm &form);

// Clears the run grid (sender OpenBatchForSync, BatchFileLoadList or ClearCurrentBatch) or
// the build grid (any other sender) to 5 empty numbered rows.
void NewBatchFileClick(QObject *sender);

void AddBatchItemClick();
void DeleteBatchItemClick();
// Moves the contents of every row below the selected one up by one row and empties the last.
void DeleteGridRow();
// The Delete key in row-select mode: asks, then DeleteGridRow.
void BuildBatchGridKeyUp(int key);
void BuildBatchGridMouseUp(bool rightButton);
void BuildBatchGridExit();
// The user dragged a row: its cells move and every row is numbered again.
void BuildBatchGridRowMoved(int fromRow, int toRow);
void BatchSDirectoryListClick();
void BuildBatchGridClick(QObject *sender);
void ConfigureBatchItem(int row);
// True while the build grid is in cell-edit mode.
bool BuildBatchGridEditing();
