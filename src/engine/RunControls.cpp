// The controls around a run: what is locked while one is under way, and the Synchronize
// button's caption.
#include "engine/RunControls.h"

#include "batch/BatchSelection.h"
#include "engine/FilterControls.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StartupState.h"

#include <QPalette>
#include <QTableWidget>

namespace {

const QColor kRed(0xFF, 0, 0);
const QColor kNavy(0, 0, 0x80);
const QColor kBlack(0, 0, 0);

// Sets both text roles, because the kind of widget decides which of them it paints with. The
// palette is copied and changed, so its other colours stay.
void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

// A cell outside the grid, one that never got an item and one with empty text all count as not
// filled.
bool cellFilled(const QTableWidget *grid, int row, int column)
{
    if (row >= grid->rowCount() || column >= grid->columnCount())
        return false;
    const QTableWidgetItem *item = grid->item(row, column);
    return item && !item->text().isEmpty();
}

bool runPossible(const TMainSyncForm &form)
{
    return form.AddFilesOption->isChecked() || form.UpdateFilesOption->isChecked();
}

void enableAll(std::initializer_list<QWidget *> widgets, bool enabled)
{
    for (QWidget *widget : widgets)
        widget->setEnabled(enabled);
}

// A second overload is needed because QAction is not a QWidget and the two share no base class
// with setEnabled.
void enableAll(std::initializer_list<QAction *> actions, bool enabled)
{
    for (QAction *action : actions)
        action->setEnabled(enabled);
}

// Sets the report options by precedence: a lock comes first, then Delete Unmatched, then the state
// of UseReportForm.
void coupleReportOptions(TMainSyncForm &form, bool enabled)
{
    // Locking touches only these two; DisplayReportingForm1 and DisplayReportFormButton keep the
    // state they had.
    if (!enabled) {
        form.ListUnMatchedFiles->setEnabled(false);
        form.UseReportForm->setEnabled(false);
        return;
    }
    if (form.DeleteUnmatched->isChecked()) {
        // Delete Unmatched keeps the report window in use: the deletion works from its page.
        form.ListUnMatchedFiles->setEnabled(false);
        form.DisplayReportingForm1->setEnabled(false);
        form.DisplayReportFormButton->setEnabled(true);
        return;
    }
    form.UseReportForm->setEnabled(true);
    const bool reportForm = form.UseReportForm->isChecked();
    form.ListUnMatchedFiles->setEnabled(reportForm);
    form.DisplayReportingForm1->setEnabled(reportForm);
    form.DisplayReportFormButton->setEnabled(reportForm);
}

// Unchanged leaves colours and texts alone, Plain resets them, and the other two mark in red the
// side that compression works on.
enum class CaptionLook { Unchanged, Plain, TargetRed, SourceRed };

struct CaptionRow
{
    QString caption; // empty: the caption stays
    CaptionLook look;
    // True when the filter controls and the replicate and delete options are to be enabled again.
    bool unlock;
};

// Picks the first case that fits: an armed batch, then Replicate Folders, then a plain run. With
// the batch off, replication on, compression on and item index 1, the result is "Expand/Replicate
// &Source to Target", SourceRed, with no unlocking.
CaptionRow captionRow(const TMainSyncForm &form)
{
    const bool batchOn = form.RunBatchList->isChecked();
    if (batchOn && form.RunBatchList->isEnabled())
        return {QStringLiteral("&Synchronize Batch List"), CaptionLook::Unchanged, false};
    // Armed but disabled, as while EnableSyncControls holds the lock: the button keeps the caption
    // it has.
    if (batchOn)
        return {{}, CaptionLook::Unchanged, false};
    const bool compression = form.UseCompression->isChecked();
    // Any index other than 1, including -1 for no choice, is treated as compressing.
    const bool expand = form.CompressExpand->itemIndex() == 1;
    const CaptionLook compressed = expand ? CaptionLook::SourceRed : CaptionLook::TargetRed;
    if (form.ReplicateFolders->isChecked()) {
        if (!compression)
            return {QStringLiteral("Replicate &Source to Target"), CaptionLook::Plain, false};
        return {expand ? QStringLiteral("Expand/Replicate &Source to Target")
                       : QStringLiteral("Compress/Replicate &Source to Target"),
                compressed, false};
    }
    // Only the two plain cases unlock; under Replicate Folders or an armed batch the controls keep
    // their present state.
    if (!compression)
        return {QStringLiteral("Synchronize &Source to Target"), CaptionLook::Plain, true};
    return {expand ? QStringLiteral("Expand &Source to Target")
                   : QStringLiteral("Compress &Source to Target"),
            compressed, true};
}

void showCaptionLook(TMainSyncForm &form, CaptionLook look)
{
    switch (look) {
    case CaptionLook::Unchanged:
        return;
    case CaptionLook::Plain:
        setTextColour(form.SyncOptUseCompression, kBlack);
        form.SyncOptUseCompression->setText(form.UseCompression->text());
        setTextColour(form.SyncSource, kNavy);
        setTextColour(form.SyncTarget, kNavy);
        return;
    case CaptionLook::TargetRed:
    case CaptionLook::SourceRed: {
        setTextColour(form.SyncOptUseCompression, kRed);
        const QRadioButton *mode = form.CompressExpand->item(form.CompressExpand->itemIndex());
        // With no mode chosen there is no radio button to read, so the old text stays.
        if (mode)
            form.SyncOptUseCompression->setText(mode->text());
        // The other side is set back to navy each time, so switching between compress and expand
        // never leaves both red.
        const bool targetRed = look == CaptionLook::TargetRed;
        setTextColour(form.SyncTarget, targetRed ? kRed : kNavy);
        setTextColour(form.SyncSource, targetRed ? kNavy : kRed);
        return;
    }
    }
}

} // namespace

// Looks only at the first row, columns 1 and 3; later rows do not count, even when they are
// filled.
bool RunGridHoldsBatch(const QTableWidget *grid)
{
    // Row 1 of the grid is the first row below its header.
    return cellFilled(grid, 0, 1) && cellFilled(grid, 0, 3);
}

// Sets only the two start buttons, so it can follow a change of the add and update options without
// releasing other locks. Does nothing before the main window exists.
void EnableRunButtons(bool enabled)
{
    TMainSyncForm *form = MainSyncForm;
    if (!form)
        return;
    form->SyncButton->setEnabled(enabled && runPossible(*form));
    form->PreReportButton->setEnabled(enabled && runPossible(*form));
}

// Needs the main window to exist. Unlocking is not a plain reversal of locking: several controls
// come back only if the options checked at that moment allow it, so those options have to be
// settled before the call.
void EnableSyncControls(bool enabled)
{
    TMainSyncForm &form = *MainSyncForm;
    form.SyncButton->setEnabled(enabled && runPossible(form));
    // The batch box comes back only if the grid's first row still names both folders.
    form.RunBatchList->setEnabled(enabled && RunGridHoldsBatch(form.BatchSyncGrid));
    form.SyncOptIncludeSub->setEnabled(enabled);
    enableAll({form.SwapSourceandTarget1, form.SortFileLists1, form.LoadDefaultSettings1,
               form.SaveDefaultData1},
              enabled);
    enableAll({form.OpenBatchForSync, form.ClearCurrentBatch, form.BatchSyncGrid,
               form.BatchFileLoadList, form.EditBatch},
              enabled);
    // An armed batch keeps the locks that arming gave these controls.
    if (!form.RunBatchList->isChecked()) {
        enableAll({form.DeleteUnmatched, form.ReplicateFolders, form.SyncOptReplicate}, enabled);
        // Replicate Folders keeps the filter group as it left it.
        if (form.ReplicateFolders->isChecked()) {
            // While replicating, only these three follow the lock; the rest of the filter group is
            // not touched, since EnableFilterControls is skipped.
            enableAll({form.IncludeSubFolderOption, form.SyncOptIncludeSub, form.CreateSubFolder},
                      enabled);
        } else {
            EnableFilterControls(enabled);
        }
    }
    enableAll({form.UpdateButton, form.ClearDeltaButton, form.TargetDeltaGrid, form.SourceDriveBox,
               form.SourceFileList, form.TargetDriveBox, form.TargetFileList,
               form.DirectoryListBox1, form.DirectoryListBox2, form.PreReportFileName,
               form.LogFileName, form.UseLogFileCheck, form.ReportLogOverwrite,
               form.ReportPreLogOverwrite, form.ReportIncludeOptions, form.ViewLog,
               form.ViewPreLog},
              enabled);
    form.PreReportButton->setEnabled(enabled && runPossible(form));
    // Called for locking and unlocking alike, as the report options depend on each other and
    // cannot simply be set to enabled.
    coupleReportOptions(form, enabled);
}

void TMainSyncForm::RunBatchListClick(QObject *sender)
{
    // Arming must come first: the caption is worked out from the controls as arming leaves them.
    RunBatchListArming(sender);
    const CaptionRow row = captionRow(*this);
    // An empty caption means keep the present one, not a blank button.
    if (!row.caption.isEmpty())
        SyncButton->setText(row.caption);
    showCaptionLook(*this, row.look);
    if (row.unlock) {
        EnableFilterControls(true);
        enableAll({SyncOptReplicate, ReplicateFolders, DeleteUnmatched}, true);
    }
}

void TMainSyncForm::CheckBox4Click()
{
    TargetDeltaGrid->setHorizontalScrollBarPolicy(CheckBox4->isChecked() ? Qt::ScrollBarAsNeeded
                                                                         : Qt::ScrollBarAlwaysOff);
}

void TMainSyncForm::connectRunControls()
{
    // toggled also fires when code changes the box, so setChecked from elsewhere runs the arming
    // and caption steps too.
    connect(RunBatchList, &QCheckBox::toggled, this, [this] { RunBatchListClick(RunBatchList); });
    connect(CheckBox4, &QCheckBox::toggled, this, &TMainSyncForm::CheckBox4Click);
}
