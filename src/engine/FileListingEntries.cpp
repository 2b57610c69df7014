#include "engine/FileListingEntries.h"

#include "platform/widgets/DirectoryListBox.h"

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
    setText(m_record->FileName);
}

TFileData *FileEntryRecord(const QListWidgetItem *item)
{
    if (!item || item->type() != TFileEntryItem::kType)
        return nullptr;
    return static_cast<const TFileEntryItem *>(item)->record();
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
