#pragma once

class QObject;
class TMainSyncForm;

// Making a run-grid item current, and the armed state of a loaded batch ("Run Batch List"
// checked and enabled).

// 0: the item is current; 1: a folder of the item could not be reached (reported) or its row
// could not be applied; -1: the row, or row 1, lacks a folder (nothing made current).
int InitiateBatchItem(int row);
void BatchSyncGridClick();
// Disarms: "Run Batch List" unchecked.
void ResetBatchToggle();
// The first step of the "Run Batch List" box's handling: an armed batch makes item 1
// current and locks the per-run options; a loaded batch that is not armed switches
// "Delete Unmatched" off. Skipped while settings load and for the two deletion boxes.
void RunBatchListArming(QObject *sender);
bool BatchArmed();

void ConnectBatchSelectionHandlers(TMainSyncForm &form);
