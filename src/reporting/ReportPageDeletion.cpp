// The report window's Delete: what the selected lines name is deleted, and those lines leave
// the page.
#include "reporting/ReportForm1.h"

#include "compression/ArchiveResults.h"
#include "core/compression/FolderArchives.h"
#include "core/engine/EngineState.h"
#include "core/reporting/ReportPageDeletionTargets.h"
#include "core/reporting/ReportPages.h"
#include "core/reporting/SizeTotals.h"
#include "engine/FolderTreeDeletion.h"
#include "engine/FolderTreeDeletionGuard.h"
#include "engine/MessagePrompt.h"
#include "engine/RunFailures.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosErrors.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosPath.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/zipkit/ZipKit.h"
#include "reporting/ReportItems.h"

#include <QFileInfo>
#include <QItemSelectionModel>

#include <algorithm>
#include <utility>

namespace {

void showStatus(const QString &text)
{
    if (MainSyncForm)
        MainSyncForm->StatusMsg(text);
}

// The entry as named exactly, a link as itself.
QFileInfo exactEntry(const QString &dosPath)
{
    return QFileInfo(DosFs::resolveForWrite(dosPath));
}

// The entries of one archive, gathered so that each run of lines of one archive is deleted by
// one call of the kit.
class ArchiveEntryBatch
{
public:
    explicit ArchiveEntryBatch(ZipKit *kit) : m_kit(kit) {}

    void add(const QString &archive, const QString &name, qsizetype row)
    {
        if (archive != m_kit->ZipFileName()) {
            flush();
            m_kit->setZipFileName(archive);
        }
        m_names.append(name);
        m_rows.append(row);
    }

    // The lines whose entries are gone, once the last names gathered went too.
    QList<qsizetype> finish()
    {
        flush();
        return std::exchange(m_deleted, {});
    }

private:
    // One call of the kit for the names gathered; a kit that failed keeps their lines.
    void flush()
    {
        if (m_names.isEmpty())
            return;
        m_kit->setFilesToProcess(m_names);
        // A read-only archive is rewritten only as the file copy would replace a file.
        m_kit->setReplaceReadOnly(MainSyncForm->CheckReadOnly->isChecked());
        const int code = m_kit->DeleteFiles();
        // Nothing matched: the entries were gone already.
        if (code == ZipKit::zkNothingToDo
            || ReportArchiveResult(code, QStringLiteral("Deleting")) != aoError) {
            m_deleted.append(m_rows);
        }
        m_names.clear();
        m_rows.clear();
    }

    ZipKit *m_kit;
    QStringList m_names;
    QList<qsizetype> m_rows;
    QList<qsizetype> m_deleted;
};

// One run of the Delete command over the selected lines of a page.
class PageDeletion
{
public:
    PageDeletion(ReportPages *pages, int page, ZipKit *kit)
        : m_pages(pages), m_page(page), m_archiveState(pages->archiveState(page)), m_archive(kit),
          m_stopPendingAtStart(StopLevel > 0)
    {
    }

    // False once a stop was confirmed: the lines not reached stay on the page.
    bool deleteLine(qsizetype row)
    {
        const TReportLine &line = m_pages->model(m_page)->line(row);
        const std::optional<DeletionTarget> target = DeletionTargetOf(line, m_page, m_archiveState);
        if (!target) {
            ShowsFolder(line) ? ReportFolderNotDeleted(ShownPathOf(line))
                              : ReportFileNotDeleted(ShownPathOf(line));
            return true;
        }
        if (target->isFolder) {
            deleteFolder(row, *target);
            return true;
        }
        if (target->archiveEntry) {
            m_archive.add(FolderArchiveNameOf(target->folder, ArchiveExtension), target->name, row);
            return true;
        }
        return deleteFile(row, *target);
    }

    QList<qsizetype> finish()
    {
        m_deleted.append(m_archive.finish());
        std::sort(m_deleted.begin(), m_deleted.end());
        return m_deleted;
    }

private:
    void deleteFolder(qsizetype row, const DeletionTarget &target)
    {
        const QString path = target.path();
        if (IsProtectedFolder(path)) {
            ReportFolderNotDeleted(path);
            return;
        }
        showStatus(QStringLiteral("Deleting Folder"));
        // A link goes as itself; what it leads to is never searched.
        bool treeGone = true;
        if (!exactEntry(path).isSymLink())
            treeGone = DeleteFolderTree(path);
        const QFileInfo left = exactEntry(path);
        if ((left.exists() || left.isSymLink()) && !RemoveFolder(path)) {
            // A tree that failed further down has said so already.
            if (treeGone) {
                const QString text =
                    QStringLiteral("Could Not Delete Folder:").leftJustified(26) + path;
                ShowErrorMessage(text, ecMessage);
                LogRunFailure(text);
            }
            return;
        }
        m_deleted.append(row);
    }

    bool deleteFile(qsizetype row, const DeletionTarget &target)
    {
        showStatus(QStringLiteral("Deleting file: ") + target.name);
        const qint16 poll = CheckForStop();
        // A stop confirmed during this command counts, also when a folder's deletion saw it.
        if (poll == 1 || (poll > 0 && !m_stopPendingAtStart))
            return false;
        const QString path = target.path();
        if (!DeleteFileEntry(path)) {
            const QString text = QStringLiteral("Cannot Delete File ") + path + QLatin1Char('!');
            ShowErrorMessage(text, ecMessage);
            LogRunFailure(text);
            return true;
        }
        AddReportItem(target.name, target.folder, target.size, target.date,
                      QStringLiteral("File Deleted"), rpDeletions);
        m_deleted.append(row);
        return true;
    }

    ReportPages *m_pages;
    int m_page;
    bool m_archiveState;
    ArchiveEntryBatch m_archive;
    bool m_stopPendingAtStart;
    QList<qsizetype> m_deleted;
};

// A size field that is no decimal number leaves the total as it is.
qint64 lineSize(const TReportLine &line)
{
    if (KeepsItsValues(line))
        return line.Size;
    bool ok = false;
    const qint64 size = GetTabField(line.Text, 2).toLongLong(&ok);
    return ok ? size : 0;
}

void refreshFolderLists()
{
    TMainSyncForm *form = MainSyncForm;
    if (!form)
        return;
    const QString source = form->DirectoryListBox1->directory();
    if (!source.isEmpty()) {
        form->DirectoryListBox1->setDirectory(source.left(1) + QStringLiteral(":\\"));
        form->DirectoryListBox1->setDirectory(source);
    }
    const QString target = form->DirectoryListBox2->directory();
    if (!target.isEmpty())
        form->DirectoryListBox2->setDirectory(target.left(1) + QStringLiteral(":\\"));
    form->DirectoryListBox2->setDirectory(CurrentTargetFolder.isEmpty() ? source
                                                                        : CurrentTargetFolder);
}

} // namespace

void TReportForm1::Delete1Click(QObject *sender)
{
    if (RunActive || !MainSyncForm)
        return;
    const int page = TabbedNotebook1->currentIndex();
    if (!IsDeletablePage(page))
        return;
    TTabListbox *list = GetActiveReportList(page);
    const QList<qsizetype> rows = list->selectedRows();
    if (rows.isEmpty())
        return;
    ZipKit *kit = MainSyncForm->ZipControl;
    if (m_pages->archiveState(page)) {
        kit->setFilesToProcess({});
        kit->setZipFileName({});
    }
    if (sender == Delete1 || sender == Delete2) {
        const QString question = QStringLiteral("Are you sure you want to delete ")
                                 + QString::number(rows.size())
                                 + QStringLiteral(" file(s) and/or folder(s)?");
        const int answer =
            DialogService::instance().messageBox(question, {}, DialogService::MessageKind::Warning,
                                                 DialogService::Yes | DialogService::No, this);
        if (answer != DialogService::idYes)
            return;
    }

    PageDeletion deletion(m_pages, page, kit);
    for (qsizetype row : rows) {
        // Each line is a deletion of its own: a failure in one folder's tree stops that tree,
        // never the listing of the lines after it.
        RunActive = true;
        if (!deletion.deleteLine(row))
            break;
    }
    RunActive = true;
    const QList<qsizetype> deleted = deletion.finish();

    list->clearSelection();
    ReportPageModel *model = m_pages->model(page);
    qint64 total = m_pages->sizeTotal(page);
    for (auto it = deleted.crbegin(); it != deleted.crend(); ++it) {
        total = SizeTotalMinus(total, lineSize(model->line(*it)));
        model->removeLine(*it);
    }
    m_pages->setSizeTotal(page, total);
    m_pages->setItemCount(page, model->lineCount());
    RunActive = false;

    refreshFolderLists();
    MainSyncForm->StatusMsg(QStringLiteral("Ready"));
}
