#include "engine/UnmatchedDeletion.h"

#include <QHash>
#include <QItemSelection>
#include <QListView>

#include <optional>

#include "core/engine/EngineState.h"
#include "core/engine/PathRoutines.h"
#include "core/reporting/ReportPages.h"
#include "engine/FileDelTimer.h"
#include "engine/FolderTreeDeletionGuard.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosErrors.h"
#include "platform/dosfs/DosFind.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/Tag.h"
#include "reporting/ReportForm1.h"
#include "reporting/ReportItems.h"

#include <QScopeGuard>
#include <QSet>

namespace {

// The sub-folders of a source folder: those the tree walk enters, and those it passes over
// (hidden and system folders, links, special entries) but which still exist.
struct SourceFolders
{
    QSet<QString> walked;
    QSet<QString> passedOver;
    bool readable = true;
};

SourceFolders sourceFoldersOf(const QString &source)
{
    SourceFolders folders;
    if (source.isEmpty())
        return folders;
    DosFinder finder;
    TSearchRec entry;
    int found = finder.findFirst(AddBackslash(source) + QStringLiteral("*.*"),
                                 DosFs::faDirectory | DosFs::faHidden | DosFs::faSystem, entry,
                                 DosFinder::Reading::FoldersOnly);
    if (found != DosFs::deNone && found != DosFs::deNoMoreFiles) {
        folders.readable = false;
        return folders;
    }
    for (const QString &name : finder.passedOver())
        folders.passedOver.insert(name);
    for (; found == DosFs::deNone; found = finder.findNext(entry)) {
        if (!(entry.Attr & DosFs::faDirectory) || entry.Name == QLatin1String(".")
            || entry.Name == QLatin1String(".."))
            continue;
        const bool entered = !(entry.Attr & (DosFs::faHidden | DosFs::faSystem));
        (entered ? folders.walked : folders.passedOver).insert(entry.Name);
    }
    return folders;
}

// source: the source folder the target folder stands for; empty where there is none.
void collectBelow(const QString &folder, const QString &source)
{
    const QString parent = AddBackslash(folder);
    const SourceFolders sources = sourceFoldersOf(source);
    DosFinder finder;
    TSearchRec entry;
    for (int found = finder.findFirst(parent + QStringLiteral("*.*"), DosFs::faDirectory, entry,
                                      DosFinder::Reading::FoldersOnly);
         found == DosFs::deNone; found = finder.findNext(entry)) {
        if (CheckForStop() > 0)
            return;
        if (entry.Name == QLatin1String(".") || entry.Name == QLatin1String(".."))
            continue;
        if (!(entry.Attr & DosFs::faDirectory))
            continue;
        // A source folder that exists, whether the walk enters it or not, is this folder's
        // counterpart: only what it lacks below is unmatched, and below one the walk passes
        // over (or cannot read) nothing is.
        if (!sources.readable || sources.passedOver.contains(entry.Name))
            continue;
        const QString path = parent + entry.Name;
        if (sources.walked.contains(entry.Name)) {
            collectBelow(path, AddBackslash(source) + entry.Name);
            continue;
        }
        AddReportItem(entry.Name, parent, QStringLiteral("0"),
                      QStringLiteral("Folder-------------"), QStringLiteral("UnMatched Folder"),
                      rpUnMatched);
        if (!IsSourceFolder(path))
            collectBelow(path, {});
    }
}

std::optional<QHash<QString, int>> &g_linesBeforeItem = RunState.UnmatchedLinesBeforeItem;

QString lineKey(const TReportLine &line)
{
    return line.Folder + QLatin1Char('\x1f') + line.Name
           + (line.IsFolder ? QStringLiteral("/") : QString());
}

// The rows of the page that the current item collected: all of them outside a batch run.
QList<int> itemRows(const ReportPageModel *page)
{
    QList<int> rows;
    QHash<QString, int> before = g_linesBeforeItem ? *g_linesBeforeItem : QHash<QString, int>();
    for (qsizetype row = 0; row < page->lineCount(); ++row) {
        auto it = before.find(lineKey(page->line(row)));
        if (it != before.end() && it.value() > 0) {
            --it.value();
            continue;
        }
        rows.append(int(row));
    }
    return rows;
}

void selectRows(QListView *list, const QList<int> &rows)
{
    QItemSelection selection;
    for (int row : rows) {
        const QModelIndex index = list->model()->index(row, 0);
        selection.select(index, index);
    }
    list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

bool unmatchedDeletionWanted(const TMainSyncForm *form, QObject *sender)
{
    if (!ReportForm1 || ReportForm1->pages()->model(rpUnMatched)->lineCount() == 0)
        return false;
    return form->DeleteUnmatched->isChecked() && sender != form->PreReportButton;
}

} // namespace

void CollectUnmatchedFolders(const QString &folder, const QString &sourceFolder)
{
    TMainSyncForm *form = MainSyncForm;
    if (!form || !form->UseReportForm->isChecked() || !form->ListUnMatchedFiles->isChecked()
        || !form->IncludeSubFolderOption->isChecked()) {
        return;
    }
    const QString count =
        ReportForm1 ? ReportForm1->UnMatchedItemCount->text() : QStringLiteral("0");
    form->StatusMsg(QStringLiteral("Collecting target data: ") + count);
    collectBelow(folder, sourceFolder);
}

bool DeleteUnmatchedItems(QObject *sender)
{
    TMainSyncForm *form = MainSyncForm;
    if (!form || !unmatchedDeletionWanted(form, sender))
        return true;
    // An item that collected no line deletes nothing.
    const QList<int> rows = itemRows(ReportForm1->pages()->model(rpUnMatched));
    if (rows.isEmpty())
        return true;

    // The report window's commands refuse to act while a run is active.
    const bool wasActive = RunActive;
    RunActive = false;
    const auto restore = qScopeGuard([wasActive] { RunActive = wasActive; });

    if (Tag(form->DeleteUnmatched) > 0) {
        // Only a countdown that ran out, or Continue, lets the deletion go ahead.
        if (!FileDelTimer || DialogService::instance().execDialog(FileDelTimer) != 1)
            return false;
    }

    ReportForm1->TabbedNotebook1->setCurrentIndex(rpUnMatched);
    if (g_linesBeforeItem)
        selectRows(ReportForm1->GetActiveReportList(rpUnMatched), rows);
    else
        ReportForm1->SelectAll1Click(sender);
    ReportForm1->Delete1Click(sender);

    // Read the target's folder tree again.
    const QString target = form->DirectoryListBox2->directory();
    if (!target.isEmpty())
        form->DirectoryListBox2->setDirectory(target.left(1) + QStringLiteral(":\\"));
    return true;
}

void NoteUnmatchedLinesBeforeItem()
{
    QHash<QString, int> lines;
    if (ReportForm1) {
        const ReportPageModel *page = ReportForm1->pages()->model(rpUnMatched);
        for (qsizetype row = 0; row < page->lineCount(); ++row)
            ++lines[lineKey(page->line(row))];
    }
    g_linesBeforeItem = std::move(lines);
}

void ForgetUnmatchedLinesBeforeItem()
{
    g_linesBeforeItem.reset();
}

qsizetype UnmatchedLinesToDelete()
{
    return ReportForm1 ? itemRows(ReportForm1->pages()->model(rpUnMatched)).size() : 0;
}
