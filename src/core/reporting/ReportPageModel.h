#pragma once

#include "core/reporting/ReportLineStore.h"

#include <QAbstractListModel>
#include <QMultiHash>

#include <functional>

// The lines of one report page as a list model, so a view shows them without copying.
class ReportPageModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ReportPageModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    qsizetype lineCount() const { return m_lines.size(); }
    const TReportLine &line(qsizetype row) const { return m_lines.at(row); }
    QStringList texts() const;

    // Inserts before row; a row below 0 or past the end appends.
    void insertLine(qsizetype row, TReportLine line);
    void removeLine(qsizetype row);
    // Removes every line the predicate picks; answers how many went.
    qsizetype removeLinesIf(const std::function<bool(const TReportLine &)> &picked);
    void clear();
    // Puts these lines, text only, in place of all lines, in one reset of the model.
    void replaceWithTexts(const QStringList &texts);

    // The first line made from exactly these values, else the first whose text matches
    // without regard to ASCII case; -1 when there is none.
    qsizetype findLine(const TReportLine &wanted) const;
    bool containsTextIgnoringCase(const QString &text) const;

    static QString foldAsciiCase(const QString &text);

private:
    static QString exactKey(const TReportLine &line);
    static bool keepsValuesOf(const TReportLine &line);
    qsizetype firstOf(const QList<ReportLineStore::Handle> &handles) const;
    void unindex(ReportLineStore::Handle handle);

    ReportLineStore m_lines;
    QMultiHash<QString, ReportLineStore::Handle> m_byExactKey;
    QMultiHash<QString, ReportLineStore::Handle> m_byFoldedText;
};
