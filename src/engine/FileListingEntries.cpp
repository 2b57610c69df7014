#include "engine/FileListingEntries.h"

#include "platform/dosfs/DosNameFold.h"
#include "platform/ui/widgets/DirectoryListBox.h"

#include <algorithm>

#include <QHash>
#include <QListWidget>
#include <QVariant>

namespace {


// The lines waiting to go into each list that fills.
QHash<const QListWidget *, std::vector<TFileEntryItem *>> &waitingLines()
{
    static QHash<const QListWidget *, std::vector<TFileEntryItem *>> lines;
    return lines;
}

void deleteWaitingLines(const QListWidget *list)
{
    const auto found = waitingLines().find(list);
    if (found == waitingLines().end())
        return;
    for (TFileEntryItem *item : *found)
        delete item;
    found->clear();
}

} // namespace

TFileEntryItem::TFileEntryItem(std::unique_ptr<TFileData> record)
    : QListWidgetItem(nullptr, kType), m_record(std::move(record))
{
    static quint64 listed = 0;
    m_listingOrder = ++listed;
    setText(m_record->FileName);
}

bool TFileEntryItem::operator<(const QListWidgetItem &other) const
{
    if (other.type() != kType)
        return QListWidgetItem::operator<(other);
    const auto &entry = static_cast<const TFileEntryItem &>(other);
    const int order = CompareDosNames(m_record->FileName, entry.m_record->FileName);
    return order != 0 ? order < 0 : m_listingOrder < entry.m_listingOrder;
}

void SetFileListSorted(QListWidget *list, bool sorted)
{
    if (sorted) {
        list->setSortingEnabled(true);
        list->sortItems();
        return;
    }
    const bool wasSorted = list->isSortingEnabled();
    list->setSortingEnabled(false);
    if (!wasSorted)
        return;
    std::vector<std::pair<QListWidgetItem *, bool>> lines;
    lines.reserve(size_t(list->count()));
    const bool updating = list->updatesEnabled();
    list->setUpdatesEnabled(false);
    while (list->count() > 0) {
        QListWidgetItem *item = list->item(list->count() - 1);
        const bool selected = item->isSelected();
        lines.emplace_back(list->takeItem(list->count() - 1), selected);
    }
    auto orderOf = [](const QListWidgetItem *item) {
        return item->type() == TFileEntryItem::kType
            ? static_cast<const TFileEntryItem *>(item)->listingOrder()
            : quint64(0);
    };
    std::stable_sort(lines.begin(), lines.end(), [&](const auto &left, const auto &right) {
        return orderOf(left.first) < orderOf(right.first);
    });
    for (const auto &[item, selected] : lines) {
        list->addItem(item);
        item->setSelected(selected);
    }
    list->setUpdatesEnabled(updating);
}

TFileData *FileEntryRecord(const QListWidgetItem *item)
{
    if (!item || item->type() != TFileEntryItem::kType)
        return nullptr;
    return static_cast<const TFileEntryItem *>(item)->record();
}

QString FileEntryName(const QListWidgetItem *item)
{
    if (const TFileData *record = FileEntryRecord(item))
        return record->FileName;
    return item->text();
}

FileListFill::FileListFill(QListWidget *list) : m_list(list), m_wasUpdating(list->updatesEnabled())
{
    m_list->setUpdatesEnabled(false);
    waitingLines().insert(m_list, {});
}

FileListFill::~FileListFill()
{
    std::vector<TFileEntryItem *> lines = waitingLines().take(m_list);
    // A sorted list would move its lines on every insert; it sorts once at the end instead.
    const bool sorted = m_list->isSortingEnabled();
    m_list->setSortingEnabled(false);
    for (TFileEntryItem *item : lines)
        m_list->addItem(item);
    m_list->setSortingEnabled(sorted);
    if (sorted)
        m_list->sortItems();
    m_list->setUpdatesEnabled(m_wasUpdating);
}

void AppendFileEntry(QListWidget *list, std::unique_ptr<TFileData> record)
{
    auto *item = new TFileEntryItem(std::move(record));
    const auto waiting = waitingLines().find(list);
    if (waiting != waitingLines().end())
        waiting->push_back(item);
    else
        list->addItem(item);
}

void FreeFileEntries(QObject *fileList)
{
    auto *list = qobject_cast<QListWidget *>(fileList);
    if (!list)
        return;
    deleteWaitingLines(list);
    list->clear(); // each line frees its record
}

QString FolderListDirectory(const QObject *folderList)
{
    const auto *list = qobject_cast<const TDirectoryListBox *>(folderList);
    return list ? list->directory() : QString();
}

void SetFolderListDirectory(QObject *folderList, const QString &folder)
{
    if (auto *list = qobject_cast<TDirectoryListBox *>(folderList))
        list->setDirectory(folder);
}

QList<QListWidgetItem *> SelectedFileLines(const QListWidget *list)
{
    QList<QListWidgetItem *> lines = list->selectedItems();
    std::sort(lines.begin(), lines.end(), [list](QListWidgetItem *a, QListWidgetItem *b) {
        return list->row(a) < list->row(b);
    });
    return lines;
}
