#pragma once

#include "core/engine/FileData.h"

#include <QListWidgetItem>
#include <QString>

#include <memory>
#include <vector>

class QListWidget;
class QObject;

// Which side of the main window a file list, an archive listing or a file entry belongs to.
enum TListSide : int {
    lsSource = 1,
    lsTarget = 2,
};

// A line of a file list: its text is the file name and it owns the file's record, so whoever
// removes the line frees the record with it.
class TFileEntryItem : public QListWidgetItem
{
public:
    static constexpr int kType = QListWidgetItem::UserType + 1;

    explicit TFileEntryItem(std::unique_ptr<TFileData> record);

    TFileData *record() const { return m_record.get(); }
    // The place of the line in the order it was listed.
    quint64 listingOrder() const { return m_listingOrder; }

    // A sorted list orders its lines by name without regard to case, lines of the same name
    // in the order they were listed.
    bool operator<(const QListWidgetItem &other) const override;

private:
    std::unique_ptr<TFileData> m_record;
    quint64 m_listingOrder;
};

// The record of a file list's line; null for a line that holds none.
TFileData *FileEntryRecord(const QListWidgetItem *item);
// The exact name of a file list's line: its record's, else the text it shows.
QString FileEntryName(const QListWidgetItem *item);

// Keeps a file list from redrawing and laying itself out while it fills: the new lines wait
// and go in together when the fill ends. A list laid out anew at every event poll of a long
// fill would cost time in the square of its length.
class FileListFill
{
public:
    explicit FileListFill(QListWidget *list);
    ~FileListFill();
    FileListFill(const FileListFill &) = delete;
    FileListFill &operator=(const FileListFill &) = delete;

private:
    QListWidget *m_list;
    bool m_wasUpdating;
};

// Adds a line at the end of a file list; while the list fills, to its waiting lines.
void AppendFileEntry(QListWidget *list, std::unique_ptr<TFileData> record);

// Sorts a file list by name, or puts its lines back in the order they were listed; the
// selection stays with its lines.
void SetFileListSorted(QListWidget *list, bool sorted);

// Frees the records of a file list, its waiting lines too, and empties it; anything but a list
// is left alone.
void FreeFileEntries(QObject *fileList);

// The selected lines of a file list from top to bottom.
QList<QListWidgetItem *> SelectedFileLines(const QListWidget *list);

// The folder a folder list shows, kept with the list itself as its "directory" property.
QString FolderListDirectory(const QObject *folderList);
void SetFolderListDirectory(QObject *folderList, const QString &folder);
