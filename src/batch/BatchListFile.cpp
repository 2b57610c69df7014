/*
 * Moves batch lists between files and the form's two grids, and keeps the run page's list of
 * recent files. A button or a pick in that list leads to OpenBatchFileClick, which settles on a
 * DOS path and passes it to RunBatchFile, the wrapper around loadFile. The sending control travels
 * along, because it decides which grid is filled, whether the file is remembered and whether the
 * batch is armed. Saving checks the build grid's rows and then writes them in one piece.
 */
#include "batch/BatchListFile.h"

#include "batch/BatchGrid.h"
#include "batch/BatchGrids.h"
#include "batch/BatchItems.h"
#include "core/batch/BatchListFormat.h"
#include "engine/FilterControls.h"
#include "engine/MessagePrompt.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/SettingsFile.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/ProgramFolders.h"
#include "platform/dosfs/WholeFileWriter.h"
#include "platform/ui/DialogService.h"

#include <QFile>
#include <QKeyEvent>
#include <QSignalBlocker>

#include <optional>

namespace {

const QString kFilter = QStringLiteral("Koravine Batch Files (*.SNC)");

QString labelled(const QString &label, const QString &text)
{
    return QStringLiteral("%1").arg(label, -26) + text;
}

// EditBatch is not among these senders: its path comes from the run page's list, but the file goes
// into the build grid.
bool isRunGridSender(const TMainSyncForm &form, const QObject *sender)
{
    return sender == form.OpenBatchForSync || sender == form.BatchFileLoadList;
}

// Two paths name one file when they lead to the same host file.
bool sameHostFile(const QString &a, const QString &b)
{
    return DosFs::resolveForRead(a) == DosFs::resolveForRead(b);
}

// No value means that the file could not be opened or that reading broke off, which readAll itself
// does not tell; an empty file is a valid, empty result.
std::optional<QByteArray> readWhole(const QString &dosPath)
{
    QFile file(DosFs::resolveForRead(dosPath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QStringList entriesOf(const QComboBox *box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

// Signals are blocked while the box is rebuilt, so the half-built list triggers no change
// handling. The handler is called once at the end instead and sets EditBatch for the final entry.
void rememberRun(TMainSyncForm &form, const QString &path)
{
    QComboBox *list = form.BatchFileLoadList;
    const QStringList entries = RecentBatchFilesAfterRun(entriesOf(list), path, sameHostFile);
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItems(entries);
    list->setCurrentIndex(0);
    BatchFileLoadListChange();
}

// Every line fills one row; a grid always keeps an empty row after its last item.
void fillGrid(QTableWidget *grid, const QList<TBatchRow> &rows)
{
    const QSignalBlocker blocker(grid);
    // Items start at row 1, so the count covers row 0, the items and one empty row: three items
    // need at least 5 rows. A larger grid keeps its size.
    SetGridRowCount(grid, std::max(GridRowCount(grid), int(rows.size()) + 2));
    for (qsizetype i = 0; i < rows.size(); ++i)
        SetGridRow(grid, int(i) + 1, rows[i]);
    // The selection stands after the last line read, as reading row by row leaves it.
    grid->setCurrentCell(int(rows.size()), 0);
}

TBatchLoad loadFile(TMainSyncForm &form, QObject *sender, const QString &fileName)
{
    const bool runGrid = isRunGridSender(form, sender);
    QTableWidget *grid = runGrid ? form.BatchSyncGrid : form.BuildBatchGrid;
    if (runGrid)
        form.EditBatch->setEnabled(true);
    else if (sender == form.EditBatch && form.OpenBatchFileEdit->text() == NamePart(fileName))
        NewBatchFileClick(form.NewBatchFile);
    if (!DosFs::fileExists(fileName))
        return TBatchLoad::NotFound;
    NewBatchFileClick(sender);

    // The whole file is in memory before a row is filled, so a read that fails midway cannot leave
    // part of a list in the grid.
    const std::optional<QByteArray> bytes = readWhole(fileName);
    if (!bytes) {
        ShowErrorMessage(labelled(QStringLiteral("Batch File Not Accessible:"), fileName),
                         ecMessage);
        form.OpenBatchFileEdit->clear();
        // A file that exists but cannot be read still enters the recent list when it was meant for
        // running; one that was not found has returned earlier and does not.
        if (runGrid)
            rememberRun(form, fileName);
        SelectGridRow(grid, 1);
        return TBatchLoad::Unreadable;
    }
    const TBatchListContent content = ReadBatchList(*bytes);
    if (content.HasDescription) {
        if (runGrid) {
            form.CurrentBatchFile->setText(content.Description);
        } else {
            form.DescriptionEdit->setText(content.Description);
            form.OpenBatchFileEdit->setText(NamePart(fileName));
        }
    }
    {
        const QSignalBlocker blocker(grid);
        grid->setCurrentCell(0, 0);
    }
    fillGrid(grid, content.Rows);
    if (runGrid)
        rememberRun(form, fileName);
    SelectGridRow(grid, 1);
    // Loads for OpenBatchFile are the ones that do not arm. A load for EditBatch passes here
    // although it fills the build grid.
    if (sender != form.OpenBatchFile) {
        form.RunBatchList->setEnabled(true);
        // Arming runs the box's handling also when it stayed checked from an earlier load.
        if (form.RunBatchList->isChecked())
            form.RunBatchListClick(form.RunBatchList);
        else
            form.RunBatchList->setChecked(true);
    }
    return TBatchLoad::Loaded;
}

QString programFolderHost()
{
    return DosFs::resolveForRead(DosFs::programFolder());
}

} // namespace

// Both "C:\Lists\Daily.SNC" and "C:Daily.SNC" give "Daily.SNC". Without a separator both searches
// answer -1, so the copy starts at 0 and returns the whole text.
QString NamePart(const QString &path)
{
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char(':')));
    return path.mid(cut + 1);
}

QStringList RecentBatchFilesAfterRun(
    QStringList entries, const QString &path,
    const std::function<bool(const QString &, const QString &)> &sameFile)
{
    auto find = [&] {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // The empty entry is skipped before sameFile is asked, so no path can match it and
            // move it to the top.
            if (!entries[i].isEmpty() && sameFile(entries[i], path))
                return i;
        }
        return qsizetype(-1);
    };
    qsizetype at = find();
    // A list of 11 loses index 9 and is 11 long again after the prepend, so the last entry keeps
    // its place. A list of 10 or fewer just grows by one.
    if (at < 0) {
        if (entries.size() > 10)
            entries.removeAt(9);
        entries.prepend(path);
        at = 0;
    }
    // For a listed path the existing entry is moved, so the list keeps its spelling and not that
    // of the new path. After a prepend the move from 0 to 0 changes nothing.
    entries.move(at, 0);
    return entries;
}

TBatchLoad RunBatchFile(QObject *sender, const QString &fileName)
{
    TMainSyncForm &form = *MainSyncForm;
    // Whatever the load raises is listed on the Messages page only.
    const bool displayMessages = form.DisplayMessages->isChecked();
    form.DisplayMessages->setChecked(false);
    // This value is what the caller gets when loadFile ends in an exception; DisplayMessages is
    // put back in that case too.
    TBatchLoad result = TBatchLoad::Unreadable;
    try {
        result = loadFile(form, sender, fileName);
    } catch (...) {
    }
    form.DisplayMessages->setChecked(displayMessages);
    return result;
}

void OpenBatchFileClick(QObject *sender)
{
    TMainSyncForm &form = *MainSyncForm;
    QString name;
    if (sender == form.BatchFileLoadList || sender == form.EditBatch) {
        name = form.BatchFileLoadList->currentText();
        if (!name.isEmpty()
            && form.OpenBatchFileEdit->text().compare(NamePart(name), Qt::CaseInsensitive) == 0)
            NewBatchFileClick(sender == form.EditBatch ? form.OpenBatchFile : form.NewBatchFile);
    }
    if (name.isEmpty()) {
        const QString chosen = DialogService::instance().getOpenFileName(
            &form, QStringLiteral("Open"), programFolderHost(), kFilter, QStringLiteral("SNC"));
        if (chosen.isEmpty())
            return;
        // The dialog deals in host paths and the loader in DOS paths; a choice that converts to
        // nothing ends here without a load.
        name = DosFs::toDosPath(chosen);
        if (name.isEmpty())
            return;
    }
    RunBatchFile(sender, name);
}

void SaveBatchFileClick()
{
    TMainSyncForm &form = *MainSyncForm;
    if (form.OpenBatchFileEdit->text().isEmpty())
        form.OpenBatchFileEdit->setText(QStringLiteral("NewBatch"));
    form.OpenBatchFileEdit->setText(
        WithExtension(form.OpenBatchFileEdit->text(), QStringLiteral(".SNC")));
    const QString chosen = DialogService::instance().getSaveFileName(
        &form, QStringLiteral("Save As"), programFolderHost(), form.OpenBatchFileEdit->text(),
        kFilter, QStringLiteral("SNC"));
    if (chosen.isEmpty())
        return;
    const QString fileName = DosFs::toDosPath(chosen);
    const QList<TBatchRow> rows = GridRows(form.BuildBatchGrid);

    // A TAB or a line break would split the row in the file: nothing is written.
    const int bad = FirstRowWithSeparator(rows);
    if (bad >= 0 || TextHoldsSeparator(form.DescriptionEdit->text())) {
        ShowErrorMessage(
            bad >= 0 ? QStringLiteral("Batch List Not Saved: row %1 holds a TAB or a line break")
                           .arg(bad + 1)
                     : QStringLiteral(
                         "Batch List Not Saved: the description holds a TAB or a line break"),
            ecMessage);
        return;
    }
    // Rows that the writer leaves out do not count, as their passwords do not reach the file. The
    // flag asks writeWholeFile for a file that its owner alone can read.
    bool holdsPassword = false;
    for (const TBatchRow &row : rows)
        holdsPassword =
            holdsPassword || (BatchRowIsWritten(row) && !row[kPasswordColumn].isEmpty());
    QString error;
    // An empty fileName is tested first, so the writer is not called for a choice without a DOS
    // path; the message then takes its name from the host path.
    if (fileName.isEmpty()
        || !DosFs::writeWholeFile(fileName, WriteBatchList(form.DescriptionEdit->text(), rows),
                                  holdsPassword, &error)) {
        ShowErrorMessage(labelled(QStringLiteral("Output File Not Accessible:"),
                                  NamePart(fileName.isEmpty() ? chosen : fileName)),
                         ecMessage);
        form.OpenBatchFileEdit->clear();
        return;
    }
    form.OpenBatchFileEdit->setText(NamePart(fileName));
}

void BatchFileLoadListChange()
{
    TMainSyncForm &form = *MainSyncForm;
    form.EditBatch->setEnabled(!form.BatchFileLoadList->currentText().isEmpty());
}

// Takes the entry off the list and leaves the file on disk alone. NewBatchFileClick runs on Delete
// even when no entry was removed.
void BatchFileLoadListKeyDown(int key)
{
    TMainSyncForm &form = *MainSyncForm;
    if (key != Qt::Key_Delete)
        return;
    const int selected = form.BatchFileLoadList->currentIndex();
    // The empty entry, which opens the file dialog, stays.
    if (selected >= 0 && !form.BatchFileLoadList->itemText(selected).isEmpty()) {
        const QSignalBlocker blocker(form.BatchFileLoadList);
        form.BatchFileLoadList->removeItem(selected);
    }
    NewBatchFileClick(form.ClearCurrentBatch);
}

// The load runs through the arming step of loadFile, which can lock the filter controls,
// DeleteUnmatched and ReplicateFolders. They are therefore enabled here, after the load.
void EditBatchClick()
{
    TMainSyncForm &form = *MainSyncForm;
    form.TabSet1->setCurrentIndex(2);
    OpenBatchFileClick(form.EditBatch);
    NewBatchFileClick(form.ClearCurrentBatch);
    form.EditBatch->setEnabled(false);
    EnableFilterControls(true);
    form.DeleteUnmatched->setEnabled(true);
    form.ReplicateFolders->setEnabled(true);
}

void ClearCurrentBatchClick()
{
    TMainSyncForm &form = *MainSyncForm;
    NewBatchFileClick(form.ClearCurrentBatch);
    LoadSettings(form.ClearCurrentBatch);
    form.StatusMsg(QStringLiteral("Ready"));
}

namespace {

// The base call answers false, so the box still handles the key itself.
class LoadListKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            BatchFileLoadListKeyDown(static_cast<QKeyEvent *>(event)->key());
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The lambdas name their control because the handlers branch on the sender. Call this once per
// form: a second call would connect everything again, and one click would run its handler twice.
void ConnectBatchFileHandlers(TMainSyncForm &form)
{
    QObject::connect(form.NewBatchFile, &QAbstractButton::clicked, &form,
                     [&form] { NewBatchFileClick(form.NewBatchFile); });
    QObject::connect(form.OpenBatchFile, &QAbstractButton::clicked, &form,
                     [&form] { OpenBatchFileClick(form.OpenBatchFile); });
    QObject::connect(form.OpenBatchForSync, &QAbstractButton::clicked, &form,
                     [&form] { OpenBatchFileClick(form.OpenBatchForSync); });
    QObject::connect(form.SaveBatchFile, &QAbstractButton::clicked, &form,
                     [] { SaveBatchFileClick(); });
    QObject::connect(form.ClearCurrentBatch, &QAbstractButton::clicked, &form,
                     [] { ClearCurrentBatchClick(); });
    QObject::connect(form.EditBatch, &QAbstractButton::clicked, &form, [] { EditBatchClick(); });
    // A pick by the user loads at once; the program's own selections load nothing.
    QObject::connect(form.BatchFileLoadList, &QComboBox::activated, &form, [&form] {
        OpenBatchFileClick(form.BatchFileLoadList);
        // Picking the entry that is already current sends no currentTextChanged, so EditBatch is
        // brought up to date here, also after a cancelled dialog.
        BatchFileLoadListChange();
    });
    QObject::connect(form.BatchFileLoadList, &QComboBox::currentTextChanged, &form,
                     [] { BatchFileLoadListChange(); });
    form.BatchFileLoadList->installEventFilter(new LoadListKeys(&form));
}
