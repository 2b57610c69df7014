/*
 * Makes one item of the run grid current and answers whether a loaded batch is armed. Arming calls
 * InitiateBatchItem for item 1, a grid click calls it for the selected row. It has initiate move
 * both folder lists, then applies the row's options, and last brings the drive boxes and path
 * fields in line with the lists. The armed state has no variable of its own: it is read from the
 * RunBatchList box.
 */
#include "batch/BatchSelection.h"

#include "batch/BatchGrid.h"
#include "batch/BatchItems.h"
#include "core/engine/EngineState.h"
#include "core/engine/PathRoutines.h"
#include "engine/FilterControls.h"
#include "engine/MessagePrompt.h"
#include "mainwindow/AppArguments.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StartupState.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/DriveComboBox.h"

#include <QCoreApplication>
#include <QSignalBlocker>

namespace {

QString notAccessible(const QString &folder)
{
    return QStringLiteral("%1").arg(QStringLiteral("Folder Not Accessible:"), -26) + folder;
}

// A folder that starts with a backslash has no drive letter to ask about, so bytes receives -1 and
// the text is "Unknown", the same as when the drive gives no figure.
QString freeSpaceText(const QString &folder, qint64 *bytes)
{
    *bytes = -1;
    if (folder.startsWith(QLatin1Char('\\')))
        return QStringLiteral("Unknown");
    *bytes = DosFs::diskFree(DriveNumber(folder));
    return *bytes < 0 ? QStringLiteral("Unknown") : FormatByteSize(*bytes);
}

// The shown entry of a drive box follows its list's drive; the list does not move.
void showDriveOf(TDriveComboBox *box, const TDirectoryListBox *list)
{
    const QString folder = list->directory();
    const QSignalBlocker blocker(box);
    int index = box->count() - 1;
    for (int i = 0; i < box->count(); ++i) {
        if (!folder.isEmpty()
            && box->itemText(i).left(1).compare(folder.left(1), Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    box->setCurrentIndex(index);
}

int initiate(TMainSyncForm &form, int row)
{
    QTableWidget *grid = form.BatchSyncGrid;
    const QString source = GridCell(grid, row, 1);
    const QString target = GridCell(grid, row, 3);
    // A grid without item 1 holds no batch at all: the box is disabled too.
    if (GridCell(grid, 1, 1).isEmpty() || GridCell(grid, 1, 3).isEmpty()) {
        form.RunBatchList->setEnabled(false);
        form.RunBatchList->setChecked(false);
        return -1;
    }
    // This row lacks a folder while item 1 is complete: the batch is disarmed, but the box stays
    // enabled and can be checked again.
    if (source.isEmpty() || target.isEmpty()) {
        form.RunBatchList->setChecked(false);
        return -1;
    }
    int result = 0;
    try {
        // Selecting the row runs the grid's click handling for it first.
        SelectGridRow(grid, row);
        form.SyncSource->setText(source);
        form.SyncTarget->setText(target);
        QCoreApplication::processEvents();
        form.StatusMsg(QStringLiteral("Changing to: ") + source);
        if (SetFolderIfExists(source, form.DirectoryListBox1)) {
            SetGridCell(grid, row, 1, form.DirectoryListBox1->directory());
        } else {
            ShowErrorMessage(notAccessible(source), ecMessage);
            result = 1;
        }
        qint64 sourceBytes = 0;
        form.SDriveSpaceValue->setText(
            freeSpaceText(form.DirectoryListBox1->directory(), &sourceBytes));
        if (result == 0) {
            form.StatusMsg(QStringLiteral("Changing to: ") + target);
            // A target folder that is missing passes as long as its drive is there: for
            // "E:\Backup" the second test looks at "E:\".
            if (!SetFolderIfExists(target, form.DirectoryListBox2)
                && !DosFs::directoryExists(target.left(1) + QStringLiteral(":\\"))) {
                ShowErrorMessage(notAccessible(target), ecMessage);
                result = 1;
            }
            form.TDriveSpaceValue->setText(
                freeSpaceText(form.DirectoryListBox2->directory(), &TargetFreeSpace));
            form.RemainingTargetSpace->setText(form.TDriveSpaceValue->text());
            CurrentTargetFolder = form.DirectoryListBox2->directory();
        }
    } catch (...) {
    }
    return result;
}

} // namespace

// May be called before the main form exists and then answers false.
bool BatchArmed()
{
    const TMainSyncForm *form = MainSyncForm;
    return form && form->RunBatchList->isChecked() && form->RunBatchList->isEnabled();
}

int InitiateBatchItem(int row)
{
    TMainSyncForm &form = *MainSyncForm;
    form.SetCursor(crHourGlass);
    int result = initiate(form, row);
    // The options are applied even when a folder was not reached (1); -1 alone skips them. A
    // refused row turns 0 into 1.
    if (result >= 0 && !LoadBatchRowSettings(form.BatchSyncGrid, row))
        result = 1;
    if (!SettingsLoading()) {
        showDriveOf(form.SourceDriveBox, form.DirectoryListBox1);
        showDriveOf(form.TargetDriveBox, form.DirectoryListBox2);
    }
    // Replaces the texts that initiate took from the grid with the folders the lists really stand
    // at, which differ when a folder could not be reached.
    form.SyncSource->setText(form.DirectoryListBox1->directory());
    form.SyncTarget->setText(form.DirectoryListBox2->directory());
    form.SetCursor(crDefault);
    return result;
}

void BatchSyncGridClick()
{
    TMainSyncForm &form = *MainSyncForm;
    const int selected = GridSelectedRow(form.BatchSyncGrid);
    if (selected < 1)
        return;
    if (InitiateBatchItem(selected) != -1)
        form.RefreshFileListings();
}

void ResetBatchToggle()
{
    MainSyncForm->RunBatchList->setChecked(false);
}

void RunBatchListArming(QObject *sender)
{
    TMainSyncForm &form = *MainSyncForm;
    // Without the sender test, checking DeleteUnmatched while the batch is not armed would be
    // undone at once by the last branch.
    if (SettingsLoading() != 0 || sender == form.DeleteUnmatched || sender == form.ReplicateFolders)
        return;
    if (BatchArmed()) {
        InitiateBatchItem(1);
        form.RelistPanesFromControl();
        // Locking follows the item, so these controls end up disabled whatever applying its
        // options did to them.
        EnableFilterControls(false);
        for (QWidget *widget : std::initializer_list<QWidget *>{
                 form.SyncOptReplicate, form.ReplicateFolders, form.DeleteUnmatched})
            widget->setEnabled(false);
    } else if (form.RunBatchList->isEnabled()) {
        form.DeleteUnmatched->setChecked(false);
    }
}

// The clicked signal comes from the mouse, so selections made by code in the file lists do not
// disarm the batch.
void ConnectBatchSelectionHandlers(TMainSyncForm &form)
{
    // A click on a file list disarms a batch (the folder lists' clicks, the swap and the
    // "Build Batch Lists" tab do so in their own handlers).
    for (QAbstractItemView *view :
         std::initializer_list<QAbstractItemView *>{form.SourceFileList, form.TargetFileList})
        QObject::connect(view, &QAbstractItemView::clicked, &form, [] { ResetBatchToggle(); });
}
