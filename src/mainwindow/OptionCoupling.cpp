// The option boxes of the "File Options" page, their mirrors on the "Synchronize" page, and
// the rules by which "Delete Unmatched" and "Replicate Folders" force and lock other options.
#include "mainwindow/OptionCoupling.h"

#include "engine/FilterControls.h"
#include "engine/ReplicateForm.h"
#include "engine/RunControls.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/widgets/Tag.h"

#include <algorithm>

namespace {

constexpr int kNoticeCancelled = 2;

// Setting a box from code runs its handler only when its state changes.
void follow(QAbstractButton *box, const QAbstractButton *from)
{
    box->setChecked(from->isChecked());
}

// The list of unmatched files depends on the report form, so its box is enabled only while
// UseReportForm is checked.
void unlockReportOptions(TMainSyncForm &form)
{
    form.UseReportForm->setEnabled(true);
    form.ListUnMatchedFiles->setEnabled(form.UseReportForm->isChecked());
}

// What a switch of "Delete Unmatched" or "Replicate Folders" ends with, either way.
void finishDeletionOptionClick(TMainSyncForm &form, QObject *sender)
{
    form.RelistPanesFromControl();
    form.UpdateBatchItem->setEnabled(true);
    follow(form.SyncOptReplicate, form.ReplicateFolders);
    form.RunBatchListClick(sender);
}

} // namespace

void SetDeleteUnmatchedWithoutNotice(bool on, int storedDelay)
{
    TMainSyncForm *form = MainSyncForm;
    if (!form)
        return;
    // The marker must be in place before the switch, because the handler runs inside setChecked
    // and reads the tag there. If the box already has the wanted state no handler runs, and only
    // the delay changes.
    SetTag(form->DeleteUnmatched, kNoNoticeMarker);
    form->DeleteUnmatched->setChecked(on);
    SetTag(form->DeleteUnmatched, std::max(0, storedDelay));
}

// The handlers hang on toggled, not clicked, so a change made from code has the same effects as
// the user's. Call this once: a second call would run each handler twice per change.
void TMainSyncForm::connectOptionCoupling()
{
    connect(AddFilesOption, &QCheckBox::toggled, this, &TMainSyncForm::AddFilesOptionClick);
    connect(UpdateFilesOption, &QCheckBox::toggled, this, &TMainSyncForm::UpdateFilesOptionClick);
    connect(IncludeSubFolderOption, &QCheckBox::toggled, this,
            &TMainSyncForm::IncludeSubFolderOptionClick);
    connect(SyncOptAdd, &QCheckBox::toggled, this, &TMainSyncForm::SyncOptAddClick);
    connect(SyncOptUpdate, &QCheckBox::toggled, this, &TMainSyncForm::SyncOptUpdateClick);
    connect(SyncOptIncludeSub, &QCheckBox::toggled, this, &TMainSyncForm::SyncOptIncludeSubClick);
    connect(SyncOptReplicate, &QCheckBox::toggled, this, &TMainSyncForm::SyncOptReplicateClick);
    for (QCheckBox *box : {CheckArchive, CheckReadOnly, CheckSystem, CheckHidden})
        connect(box, &QCheckBox::toggled, this, &TMainSyncForm::CheckArchiveClick);
    connect(CreateSubFolder, &QCheckBox::toggled, this, &TMainSyncForm::CreateSubFolderClick);
    connect(DeleteUnmatched, &QCheckBox::toggled, this,
            [this] { DeleteUnmatchedClick(DeleteUnmatched); });
    connect(ReplicateFolders, &QCheckBox::toggled, this,
            [this] { ReplicateFoldersClick(ReplicateFolders); });
}

void TMainSyncForm::AddFilesOptionClick()
{
    EnableRunButtons(!OperationRunning());
    TotFilesAdded->setEnabled(AddFilesOption->isChecked());
    follow(SyncOptAdd, AddFilesOption);
    UpdateBatchItem->setEnabled(true);
}

void TMainSyncForm::UpdateFilesOptionClick()
{
    EnableRunButtons(!OperationRunning());
    TotFilesUpdated->setEnabled(UpdateFilesOption->isChecked());
    follow(SyncOptUpdate, UpdateFilesOption);
    UpdateBatchItem->setEnabled(true);
}

void TMainSyncForm::IncludeSubFolderOptionClick()
{
    follow(SyncOptIncludeSub, IncludeSubFolderOption);
    UpdateBatchItem->setEnabled(true);
}

void TMainSyncForm::SyncOptAddClick()
{
    follow(AddFilesOption, SyncOptAdd);
}

void TMainSyncForm::SyncOptUpdateClick()
{
    follow(UpdateFilesOption, SyncOptUpdate);
}

void TMainSyncForm::SyncOptIncludeSubClick()
{
    follow(IncludeSubFolderOption, SyncOptIncludeSub);
}

void TMainSyncForm::SyncOptReplicateClick()
{
    follow(ReplicateFolders, SyncOptReplicate);
}

void TMainSyncForm::CheckArchiveClick()
{
    UpdateBatchItem->setEnabled(true);
}

void TMainSyncForm::CreateSubFolderClick()
{
    UpdateBatchItem->setEnabled(true);
}

// Runs for both directions of the switch. Switching on may ask first and then forces the report
// options; switching off takes replication with it.
void TMainSyncForm::DeleteUnmatchedClick(QObject *sender)
{
    if (DeleteUnmatched->isChecked()) {
        if (Tag(DeleteUnmatched) != kNoNoticeMarker
            && DialogService::instance().execDialog(ReplicateForm) == kNoticeCancelled) {
            // This uncheck runs the handler again, nested, through its off branch, which unlocks
            // the report options and does the finishing steps. The outer call therefore returns
            // without finishing a second time.
            DeleteUnmatched->setChecked(false);
            SyncOptReplicate->setChecked(false);
            SyncOptReplicate->setEnabled(false);
            ReplicateFolders->setChecked(false);
            return;
        }
        // Both report boxes are put on and then locked; they stay locked until a switch-off of
        // this option or of ReplicateFolders calls unlockReportOptions.
        UseReportForm->setChecked(true);
        ListUnMatchedFiles->setChecked(true);
        UseReportForm->setEnabled(false);
        ListUnMatchedFiles->setEnabled(false);
    } else {
        // Replication cannot stay on without deletion. If it was on, its own handler runs here and
        // gives the filter controls back.
        ReplicateFolders->setChecked(false);
        unlockReportOptions(*this);
    }
    finishDeletionOptionClick(*this, sender);
}

void TMainSyncForm::ReplicateFoldersClick(QObject *sender)
{
    // If DeleteUnmatched is already on, this changes nothing and no notice appears. Otherwise its
    // whole handler, notice included, has finished before the next test reads ReplicateFolders
    // again.
    if (ReplicateFolders->isChecked())
        DeleteUnmatched->setChecked(true);
    // Cancel in the notice that switch brought up has put "Replicate Folders" off again;
    // locking now would leave the report options locked with nothing to unlock them.
    if (ReplicateFolders->isChecked()) {
        EnableFilterControls(false);
        UseReportForm->setEnabled(false);
        ListUnMatchedFiles->setEnabled(false);
        // These come after EnableFilterControls(false), so they end up enabled whatever that call
        // did to them.
        for (QWidget *control : std::initializer_list<QWidget *>{
                 IncludeSubFolderOption, SyncOptIncludeSub, CreateSubFolder})
            control->setEnabled(true);
    } else {
        EnableFilterControls(true);
        unlockReportOptions(*this);
    }
    finishDeletionOptionClick(*this, sender);
}
