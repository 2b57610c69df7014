/*
 * Keeps the records of a file pane and shows them through a Qt list model, either by name or in
 * the order they were listed. The model owns each record, and every line carries a rising order
 * number, so that listing order can be restored after a sort. While a FileListFill lives, appended
 * lines wait outside the model; the end of the outermost fill inserts them in one step. Row
 * changes are announced to the view around each change of the lines, which keeps selection and
 * current row consistent.
 */
#include "engine/FileListingEntries.h"

#include "platform/dosfs/DosNameFold.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/SelectedRows.h"

#include <algorithm>
#include <numeric>

#include <QVariant>

namespace {

// One counter serves all panes and is not reset by clear(); just the relative order of the numbers
// matters.
quint64 nextListingOrder()
{
    static quint64 listed = 0;
    return ++listed;
}

} // namespace

// ---- TFileListModel ----

TFileListModel::~TFileListModel() = default;

int TFileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TFileListModel::data(const QModelIndex &index, int role) const
{
    const TFileData *line = index.isValid() ? record(index.row()) : nullptr;
    if (!line || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return line->FileName;
}

Qt::ItemFlags TFileListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
}

// The model keeps ownership: the pointer is good until the line is removed or the pane cleared. A
// row out of range gives null.
TFileData *TFileListModel::record(int row) const
{
    if (row < 0 || row >= count())
        return nullptr;
    return m_lines[size_t(row)].record.get();
}

// Names that compare equal fall back to listing order, so no two lines tie and a sort always gives
// the same result.
bool TFileListModel::nameBefore(const Line &left, const Line &right)
{
    const int order = CompareDosNames(left.record->FileName, right.record->FileName);
    return order != 0 ? order < 0 : left.order < right.order;
}

void TFileListModel::append(std::unique_ptr<TFileData> record, bool sorted)
{
    Line line{std::move(record), nextListingOrder()};
    // Waiting lines are not in count() or record() until the fill ends.
    if (m_fills > 0) {
        m_waiting.push_back(std::move(line));
        return;
    }
    auto place = m_lines.end();
    // The binary search needs lines already in name order, which SetFileListSorted sets up when
    // sorting is switched on.
    if (sorted)
        place = std::lower_bound(m_lines.begin(), m_lines.end(), line, nameBefore);
    // Worked out before the insert, which makes the iterator invalid.
    const int row = int(place - m_lines.begin());
    beginInsertRows(QModelIndex(), row, row);
    m_lines.insert(place, std::move(line));
    endInsertRows();
}

void TFileListModel::beginFill()
{
    ++m_fills;
}

// With fills nested, just the last one to end inserts. Nothing waiting means no insert at all,
// since a row range of no lines cannot be announced.
void TFileListModel::endFill(bool sorted)
{
    if (m_fills == 0 || --m_fills > 0 || m_waiting.empty())
        return;
    std::vector<Line> waiting = std::move(m_waiting);
    m_waiting.clear();
    // Into an empty pane the sorted lines go in already in their order.
    const bool sortFirst = sorted && m_lines.empty();
    if (sortFirst)
        std::stable_sort(waiting.begin(), waiting.end(), nameBefore);
    // Row ranges are inclusive: 3 lines added to a pane of 5 are announced as rows 5 to 7.
    const int first = count();
    beginInsertRows(QModelIndex(), first, first + int(waiting.size()) - 1);
    m_lines.insert(m_lines.end(), std::make_move_iterator(waiting.begin()),
                   std::make_move_iterator(waiting.end()));
    endInsertRows();
    // Lines added behind existing ones are sorted in afterwards, by a layout change that carries
    // the selection along.
    if (sorted && !sortFirst)
        sortLines(true);
}

// Sorts row numbers rather than the lines, because the view's persistent indexes need a map from
// old row to new. For the names C, A, B sorted by name, byRow becomes 1, 2, 0 and newRow 2, 0, 1:
// C moves from row 0 to row 2.
void TFileListModel::sortLines(bool byName)
{
    if (m_lines.size() < 2)
        return;
    std::vector<int> byRow(m_lines.size());
    std::iota(byRow.begin(), byRow.end(), 0);
    const auto before = [this, byName](int left, int right) {
        const Line &a = m_lines[size_t(left)];
        const Line &b = m_lines[size_t(right)];
        return byName ? nameBefore(a, b) : a.order < b.order;
    };
    if (std::is_sorted(byRow.begin(), byRow.end(), before))
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::stable_sort(byRow.begin(), byRow.end(), before);
    std::vector<int> newRow(byRow.size());
    std::vector<Line> sortedLines;
    sortedLines.reserve(m_lines.size());
    for (size_t row = 0; row < byRow.size(); ++row) {
        newRow[size_t(byRow[row])] = int(row);
        sortedLines.push_back(std::move(m_lines[size_t(byRow[row])]));
    }
    m_lines = std::move(sortedLines);
    // Read after layoutAboutToBeChanged, since views and selection models may create persistent
    // indexes in answer to that signal.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &index : from)
        to.append(index.isValid() ? this->index(newRow[size_t(index.row())]) : QModelIndex());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TFileListModel::clear()
{
    // Lines still waiting in an open fill are dropped too, but the fill itself stays open.
    m_waiting.clear();
    beginResetModel();
    m_lines.clear();
    endResetModel();
}

void TFileListModel::removeFirst(int lines)
{
    lines = std::min(lines, count());
    if (lines <= 0)
        return;
    beginRemoveRows(QModelIndex(), 0, lines - 1);
    m_lines.erase(m_lines.begin(), m_lines.begin() + lines);
    endRemoveRows();
}

// Closes the gaps in one pass, moving each kept line up: of A, B, C, D with rows 0 and 2 taken, B
// and D end in rows 0 and 1. Rows beyond the end of taken are kept. The model reset makes the view
// forget its selection and current row.
void TFileListModel::removeTaken(const std::vector<bool> &taken)
{
    beginResetModel();
    size_t kept = 0;
    for (size_t row = 0; row < m_lines.size(); ++row) {
        if (row < taken.size() && taken[row])
            continue;
        if (kept != row)
            m_lines[kept] = std::move(m_lines[row]);
        ++kept;
    }
    // Cuts off the tail, freeing any taken records still in it.
    m_lines.resize(kept);
    endResetModel();
}

// ---- TFileListBox ----

TFileListBox::TFileListBox(QWidget *parent) : QListView(parent), m_lines(new TFileListModel(this))
{
    setModel(m_lines);
    // Lines of one height: a pane of thousands of names is laid out without measuring each.
    setUniformItemSizes(true);
}

QString TFileListBox::lineName(int row) const
{
    const TFileData *line = record(row);
    return line ? line->FileName : QString();
}

// Compares exactly, case included, unlike the sort, and gives the first match or -1.
int TFileListBox::findName(const QString &name) const
{
    for (int row = 0; row < count(); ++row) {
        if (record(row)->FileName == name)
            return row;
    }
    return -1;
}

int TFileListBox::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TFileListBox::setCurrentRow(int row, QItemSelectionModel::SelectionFlags command)
{
    selectionModel()->setCurrentIndex(m_lines->index(row), command);
}

QList<int> TFileListBox::selectedRows() const
{
    return SelectedRows(selectionModel());
}

bool TFileListBox::isRowSelected(int row) const
{
    return selectionModel()->isSelected(m_lines->index(row));
}

// A row out of range is ignored.
void TFileListBox::setRowSelected(int row, bool selected)
{
    const QModelIndex index = m_lines->index(row);
    if (index.isValid())
        selectionModel()->select(index, selected ? QItemSelectionModel::Select
                                                 : QItemSelectionModel::Deselect);
}

// ---- Free routines ----

void SetFileListSorted(TFileListBox *list, bool sorted)
{
    // Read before the switch, as it decides whether listing order has to be restored.
    const bool wasSorted = list->isSortingEnabled();
    list->setSortingEnabled(sorted);
    // A pane that was not sorted is in listing order already.
    if (sorted || wasSorted)
        list->lines()->sortLines(sorted);
}

// The list's update state is remembered, so an inner fill does not turn painting back on while an
// outer one still runs.
FileListFill::FileListFill(TFileListBox *list) : m_list(list), m_wasUpdating(list->updatesEnabled())
{
    m_list->setUpdatesEnabled(false);
    m_list->lines()->beginFill();
}

FileListFill::~FileListFill()
{
    // A sorted list would move its lines on every insert; it sorts once at the end instead.
    m_list->lines()->endFill(m_list->isSortingEnabled());
    // Painting resumes after the lines are in, so the pane is not drawn half filled.
    m_list->setUpdatesEnabled(m_wasUpdating);
}

void AppendFileEntry(TFileListBox *list, std::unique_ptr<TFileData> record)
{
    list->lines()->append(std::move(record), list->isSortingEnabled());
}

// An object of another type is left alone without a word.
void FreeFileEntries(QObject *fileList)
{
    if (auto *list = qobject_cast<TFileListBox *>(fileList))
        list->lines()->clear();
}

// Any object but a TDirectoryListBox gives an empty folder, which a listing takes as nothing to
// list.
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
