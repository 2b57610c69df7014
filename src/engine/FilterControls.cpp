/*
 * Sets the enabled state of the main form's option widgets from one flag, combined for dependent
 * fields with the boxes checked at the moment of the call; no check mark is changed.
 */
#include "engine/FilterControls.h"

#include "core/engine/EngineState.h"
#include "mainwindow/MainSyncForm.h"

void EnableFilterControls(bool enabled)
{
    TMainSyncForm *form = MainSyncForm;
    if (!form)
        return;
    form->Label12->setEnabled(enabled);
    form->Label13->setEnabled(enabled);
    form->UseDatesFromTo->setEnabled(enabled);
    // With enabled true but UseDatesFromTo unchecked this is false: the date fields stay disabled
    // while the mode itself can still be chosen.
    const bool fromTo = enabled && form->UseDatesFromTo->isChecked();
    for (QWidget *widget :
         {static_cast<QWidget *>(form->UseDateFrom), static_cast<QWidget *>(form->UseDateTo),
          static_cast<QWidget *>(form->TodayFrom)})
        widget->setEnabled(fromTo);
    form->UseDatesNoDays->setEnabled(enabled);
    form->PastDaysCount->setEnabled(enabled && form->UseDatesNoDays->isChecked());
    form->UseDatesAll->setEnabled(enabled);
    for (QWidget *widget : std::initializer_list<QWidget *>{
             form->CheckArchive, form->CheckReadOnly, form->CheckSystem, form->CheckHidden,
             form->IncludeString, form->ExcludeString, form->CreateSubFolder, form->SyncOptUpdate,
             form->SyncOptAdd, form->UpdateFilesOption, form->AddFilesOption,
             form->SyncOptIncludeSub, form->IncludeSubFolderOption, form->MaxFileSize,
             form->MinFileSize})
        widget->setEnabled(enabled);
    // Outside a run both panels keep their state, so a disable made during a run is undone here
    // only by a call made while RunActive still holds.
    if (RunActive) {
        form->TargetCompPanel->setEnabled(enabled);
        form->SourceCompPanel->setEnabled(enabled);
    }
    form->SyncOptUseCompression->setEnabled(enabled);
    form->UseCompression->setEnabled(enabled);
    // UseCompression follows enabled alone; if it followed its own check, unchecking it would lock
    // it.
    const bool compression = enabled && form->UseCompression->isChecked();
    for (QWidget *widget : std::initializer_list<QWidget *>{
             form->CompressExpand, form->CompressionSpeed, form->PasswordEncrypt,
             form->CompressedFileExt, form->CompressedFileExtLabel, form->ChgPassWordButton})
        widget->setEnabled(compression);
}
