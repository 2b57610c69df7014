#pragma once

#include "core/engine/FileData.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QString>

#include <memory>
#include <vector>

class QObject;

// Which side of the main window a file list, an archive listing or a file entry belongs to.
enum TListSide : int {
    lsSource = 1,
    lsTarget = 2,
};

// The lines of a file pane: one owned record per line, in the order the pane shows them. A
// line's text is its record's name, made only when the view asks for a line it shows; a pane
// of thousands of files costs one record each and nothing more.
class TFileListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;
    ~TFileListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    int count() const { return int(m_lines.size()); }
    // Null for a row outside the lines.
    TFileData *record(int row) const;

    // A new line at the end, or, in a sorted pane, at its place; while the pane fills, among
    // the waiting lines.
    void append(std::unique_ptr<TFileData> record, bool sorted);
    // New lines wait until the fill ends and then go in together: one insertion for the view,
    // not one per file.
    void beginFill();
    void endFill(bool sorted);
    // Orders the lines by name (without regard to case, lines of one name in listing order),
    // or back in listing order; selection and focus stay with their lines.
    void sortLines(bool byName);
    // Frees every record, the waiting ones too.
    void clear();
    void removeFirst(int count);
    // Removes the rows for which taken is true; the rest keep their order.
    void removeTaken(const std::vector<bool> &taken);

private:
    struct Line
    {
        std::unique_ptr<TFileData> record;
        quint64 order; // the place of the line in the order it was listed
    };
    static bool nameBefore(const Line &left, const Line &right);

    std::vector<Line> m_lines;
    std::vector<Line> m_waiting;
    int m_fills = 0;
};

// A file pane: a list view over its folder's records. The selection (several lines), the focus
// line and the text colour are the view's; the lines are the model's.
class TFileListBox : public QListView
{
    Q_OBJECT

public:
    explicit TFileListBox(QWidget *parent = nullptr);

    TFileListModel *lines() const { return m_lines; }
    int count() const { return m_lines->count(); }
    // The record of a line, null outside the lines; its exact name, empty outside.
    TFileData *record(int row) const { return m_lines->record(row); }
    QString lineName(int row) const;
    // The first line of exactly that name, else -1.
    int findName(const QString &name) const;

    // The focus line, -1 when there is none. Setting it selects as a click would unless told
    // otherwise.
    int currentRow() const;
    void setCurrentRow(
        int row, QItemSelectionModel::SelectionFlags command = QItemSelectionModel::ClearAndSelect);
    // The selected rows from top to bottom.
    QList<int> selectedRows() const;
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);

    // A sorted pane puts new lines at their place in name order; switching it on or off
    // reorders nothing by itself (SetFileListSorted does).
    bool isSortingEnabled() const { return m_sorted; }
    void setSortingEnabled(bool sorted) { m_sorted = sorted; }

private:
    TFileListModel *m_lines;
    bool m_sorted = false;
};

// Keeps a file list from redrawing and laying itself out while it fills: the new lines wait
// and go in together when the fill ends. A list laid out anew at every event poll of a long
// fill would cost time in the square of its length.
class FileListFill
{
public:
    explicit FileListFill(TFileListBox *list);
    ~FileListFill();
    FileListFill(const FileListFill &) = delete;
    FileListFill &operator=(const FileListFill &) = delete;

private:
    TFileListBox *m_list;
    bool m_wasUpdating;
};

// Adds a line at the end of a file list; while the list fills, to its waiting lines.
void AppendFileEntry(TFileListBox *list, std::unique_ptr<TFileData> record);

// Sorts a file list by name, or puts its lines back in the order they were listed; the
// selection stays with its lines.
void SetFileListSorted(TFileListBox *list, bool sorted);

// Frees the records of a file list, its waiting lines too, and empties it; anything but a file
// list is left alone.
void FreeFileEntries(QObject *fileList);

// The folder a folder list shows, kept with the list itself as its "directory" property.
QString FolderListDirectory(const QObject *folderList);
void SetFolderListDirectory(QObject *folderList, const QString &folder);
