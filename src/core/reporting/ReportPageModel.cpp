#include "core/reporting/ReportPageModel.h"

#include "platform/dosfs/DosNameFold.h"

ReportPageModel::ReportPageModel(QObject *parent) : QAbstractListModel(parent) {}

int ReportPageModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant ReportPageModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_lines.at(index.row()).Text;
    return {};
}

QStringList ReportPageModel::texts() const
{
    QStringList result;
    result.reserve(m_lines.size());
    for (qsizetype row = 0; row < m_lines.size(); ++row)
        result.append(m_lines.at(row).Text);
    return result;
}

void ReportPageModel::insertLine(qsizetype row, TReportLine line)
{
    if (row < 0 || row > m_lines.size())
        row = m_lines.size();
    const QString key = exactKey(line);
    const QString folded = foldAsciiCase(line.Text);
    const bool keepsValues = keepsValuesOf(line);
    beginInsertRows({}, int(row), int(row));
    ReportLineStore::Handle handle = m_lines.insert(row, std::move(line));
    if (keepsValues)
        m_byExactKey.insert(key, handle);
    m_byFoldedText.insert(folded, handle);
    endInsertRows();
}

void ReportPageModel::removeLine(qsizetype row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    beginRemoveRows({}, int(row), int(row));
    ReportLineStore::Handle handle = m_lines.handleAt(row);
    unindex(handle);
    m_lines.remove(handle);
    endRemoveRows();
}

qsizetype ReportPageModel::removeLinesIf(const std::function<bool(const TReportLine &)> &picked)
{
    qsizetype removed = 0;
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
    m_byExactKey.clear();
    m_byFoldedText.clear();
    endResetModel();
}

void ReportPageModel::replaceWithTexts(const QStringList &texts)
{
    beginResetModel();
    m_lines.clear();
    m_byExactKey.clear();
    m_byFoldedText.clear();
    m_byFoldedText.reserve(texts.size());
    for (const QString &text : texts) {
        TReportLine line;
        line.Text = text;
        m_byFoldedText.insert(foldAsciiCase(text), m_lines.insert(m_lines.size(), std::move(line)));
    }
    endResetModel();
}

qsizetype ReportPageModel::findLine(const TReportLine &wanted) const
{
    const qsizetype exact = firstOf(m_byExactKey.values(exactKey(wanted)));
    if (exact >= 0)
        return exact;
    return firstOf(m_byFoldedText.values(foldAsciiCase(wanted.Text)));
}

bool ReportPageModel::containsTextIgnoringCase(const QString &text) const
{
    return m_byFoldedText.contains(foldAsciiCase(text));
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

QString ReportPageModel::exactKey(const TReportLine &line)
{
    const QChar separator(0);
    return line.Name + separator + line.Folder + separator + QString::number(line.Size) + separator
           + line.Date + separator + (line.IsFolder ? QLatin1Char('d') : QLatin1Char('f'));
}

qsizetype ReportPageModel::firstOf(const QList<ReportLineStore::Handle> &handles) const
{
    qsizetype first = -1;
    for (ReportLineStore::Handle handle : handles) {
        const qsizetype position = m_lines.positionOf(handle);
        if (first < 0 || position < first)
            first = position;
    }
    return first;
}

void ReportPageModel::unindex(ReportLineStore::Handle handle)
{
    const TReportLine &line = ReportLineStore::lineOf(handle);
    if (keepsValuesOf(line))
        m_byExactKey.remove(exactKey(line), handle);
    m_byFoldedText.remove(foldAsciiCase(line.Text), handle);
}
