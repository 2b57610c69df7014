/*
 * Picks a queued row's action from its reason and the two option boxes as they stand at the call;
 * rows count from 1.
 */
#include "engine/FolderComparisonWorkList.h"

#include "mainwindow/MainSyncForm.h"

TFileAction GetFileAction(qsizetype row)
{
    // Nothing beyond the queued rows is ever copied.
    if (!MainSyncForm || row < 1 || row > DeltaWorkList.rowCount())
        return acSkip;
    return FileActionFor(DeltaWorkList.cell(row, dcReason),
                         MainSyncForm->AddFilesOption->isChecked(),
                         MainSyncForm->UpdateFilesOption->isChecked());
}
