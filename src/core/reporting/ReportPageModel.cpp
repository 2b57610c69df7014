/*
 * Shows the lines of a ReportLineStore to Qt views as a flat list and finds lines by content.
 * Changes to the store are wrapped in the begin and end calls of the model, so attached views stay
 * in step. The first search builds two hash indexes, one by values and one by folded text, and
 * later inserts and removals keep them current until a reset drops them. They hold handles and not
 * rows, because rows shift with inserts and removals; a handle is turned into a row only once it
 * has matched.
 */
#include "core/reporting/ReportPageModel.h"

#include "platform/dosfs/DosNameFold.h"

ReportPageModel::ReportPageModel(QObject *parent) : QAbstractListModel(parent) {}

ReportPageModel::ReportPageModel(int page, QObject *parent)
    : QAbstractListModel(parent), m_lines(page)
{
}

int ReportPageModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children, so a valid parent must answer 0, or a view could take each line for
    // a branch.
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant ReportPageModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_lines.textAt(index.row());
    return {};
}

QStringList ReportPageModel::texts() const
{
    QStringList result;
    result.reserve(m_lines.size());
    for (qsizetype row = 0; row < m_lines.size(); ++row)
        result.append(m_lines.textAt(row));
    return result;
}

void ReportPageModel::insertLine(qsizetype row, const TReportLine &line)
{
    // The row is settled before beginInsertRows, which must announce the place where the line
    // really lands.
    if (row < 0 || row > m_lines.size())
        row = m_lines.size();
    beginInsertRows({}, int(row), int(row));
    inserted(row, m_lines.insert(row, line));
    endInsertRows();
}

void ReportPageModel::insertLineFromValues(qsizetype row, const TReportLine &values,
                                           const QString &sizeText, bool folded)
{
    if (row < 0 || row > m_lines.size())
        row = m_lines.size();
    beginInsertRows({}, int(row), int(row));
    inserted(row, m_lines.insertFromValues(row, values, sizeText, folded));
    endInsertRows();
}

void ReportPageModel::inserted(qsizetype, ReportLineStore::Handle handle)
{
    // Before the first search there is nothing to keep up, since ensureIndexed reads all lines
    // then.
    if (m_indexed)
        addToIndex(handle);
}

void ReportPageModel::removeLine(qsizetype row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    beginRemoveRows({}, int(row), int(row));
    ReportLineStore::Handle handle = m_lines.handleAt(row);
    // This must come before the removal: unindex reads the line through the handle to work out its
    // keys, and an entry left behind would point to a line that is gone.
    unindex(handle);
    m_lines.remove(handle);
    endRemoveRows();
}

qsizetype ReportPageModel::removeLinesIf(const std::function<bool(const TReportLine &)> &picked)
{
    qsizetype removed = 0;
    // Going from the last row to the first means a removal shifts only rows already examined, so
    // none is skipped.
    for (qsizetype row = m_lines.size() - 1; row >= 0; --row) {
        if (picked(m_lines.at(row))) {
            removeLine(row);
            ++removed;
        }
    }
    return removed;
}

void ReportPageModel::clear()
{
    beginResetModel();
    m_lines.clear();
    // The handles in the indexes end with the lines they stood for, so both indexes go in the same
    // reset and the next search builds them anew.
    dropIndex();
    endResetModel();
}

void ReportPageModel::replaceWithTexts(const QStringList &texts)
{
    beginResetModel();
    m_lines.clear();
    dropIndex();
    for (const QString &text : texts) {
        TReportLine line;
        line.Text = text;
        m_lines.insert(m_lines.size(), line);
    }
    endResetModel();
}

qsizetype ReportPageModel::findLine(const TReportLine &wanted) const
{
    ensureIndexed();
    if (keepsValuesOf(wanted)) {
        // A key is only a hash, so different lines can share one; sameValues sorts out the true
        // matches.
        const qsizetype exact =
            firstOf(m_byValues.values(valuesKey(wanted)), [&](ReportLineStore::Handle handle) {
                return sameValues(m_lines.lineOf(handle), wanted);
            });
        if (exact >= 0)
            return exact;
    }
    // Reached when the wanted line has no values or no line equals them, for example when only a
    // saved text is on the page.
    const QString folded = foldAsciiCase(wanted.Text);
    return firstOf(m_byFoldedText.values(qHash(folded)), [&](ReportLineStore::Handle handle) {
        return foldAsciiCase(m_lines.textOf(handle)) == folded;
    });
}

bool ReportPageModel::containsTextIgnoringCase(const QString &text) const
{
    ensureIndexed();
    const QString folded = foldAsciiCase(text);
    const QList<ReportLineStore::Handle> handles = m_byFoldedText.values(qHash(folded));
    for (ReportLineStore::Handle handle : handles) {
        if (foldAsciiCase(m_lines.textOf(handle)) == folded)
            return true;
    }
    return false;
}

QString ReportPageModel::foldAsciiCase(const QString &text)
{
    return FoldDosName(text);
}

// Lines read back from a saved report keep no values; they are found by their text alone.
bool ReportPageModel::keepsValuesOf(const TReportLine &line)
{
    return !line.Name.isEmpty() || !line.Folder.isEmpty();
}

bool ReportPageModel::sameValues(const TReportLine &a, const TReportLine &b)
{
    // Reason is not compared, so lines that differ in nothing else count as the same.
    return a.Name == b.Name && a.Folder == b.Folder && a.Size == b.Size && a.Date == b.Date
           && a.IsFolder == b.IsFolder;
}

size_t ReportPageModel::valuesKey(const TReportLine &line)
{
    // Hash only fields that sameValues compares. With an extra one, two lines it calls equal could
    // get different keys and the search would miss them.
    return qHashMulti(0, line.Name, line.Folder, line.Size, line.Date, line.IsFolder);
}

qsizetype ReportPageModel::firstOf(
    const QList<ReportLineStore::Handle> &handles,
    const std::function<bool(ReportLineStore::Handle)> &matches) const
{
    // The hash returns its handles in no row order, so all matches are visited and the lowest
    // position wins: matches at rows 7 and 3 give 3.
    qsizetype first = -1;
    for (ReportLineStore::Handle handle : handles) {
        if (!matches(handle))
            continue;
        const qsizetype position = m_lines.positionOf(handle);
        if (first < 0 || position < first)
            first = position;
    }
    return first;
}

void ReportPageModel::addToIndex(ReportLineStore::Handle handle) const
{
    const TReportLine line = m_lines.lineOf(handle);
    if (keepsValuesOf(line))
        m_byValues.insert(valuesKey(line), handle);
    m_byFoldedText.insert(qHash(foldAsciiCase(line.Text)), handle);
}

void ReportPageModel::unindex(ReportLineStore::Handle handle)
{
    if (!m_indexed)
        return;
    // A line is never changed in place by this model, so the keys computed here are those it was
    // added under.
    const TReportLine line = m_lines.lineOf(handle);
    if (keepsValuesOf(line))
        m_byValues.remove(valuesKey(line), handle);
    m_byFoldedText.remove(qHash(foldAsciiCase(line.Text)), handle);
}

void ReportPageModel::ensureIndexed() const
{
    if (m_indexed)
        return;
    m_indexed = true;
    m_byValues.reserve(m_lines.size());
    m_byFoldedText.reserve(m_lines.size());
    for (qsizetype row = 0; row < m_lines.size(); ++row)
        addToIndex(m_lines.handleAt(row));
}

void ReportPageModel::dropIndex()
{
    m_indexed = false;
    m_byValues.clear();
    m_byFoldedText.clear();
}
