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
    // A model of this page (see TReportPage): its lines' texts are made from their values.
    ReportPageModel(int page, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    qsizetype lineCount() const { return m_lines.size(); }
    TReportLine line(qsizetype row) const { return m_lines.at(row); }
    QString text(qsizetype row) const { return m_lines.textAt(row); }
    QStringList texts() const;

    // Inserts before row; a row below 0 or past the end appends.
    void insertLine(qsizetype row, const TReportLine &line);
    // A line whose text is the one the values give on this page, its size shown as sizeText;
    // folded: with ASCII letters folded. The Text of values is not read.
    void insertLineFromValues(qsizetype row, const TReportLine &values, const QString &sizeText,
                              bool folded);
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
    static size_t valuesKey(const TReportLine &line);
    static bool keepsValuesOf(const TReportLine &line);
    static bool sameValues(const TReportLine &a, const TReportLine &b);
    qsizetype firstOf(const QList<ReportLineStore::Handle> &handles,
                      const std::function<bool(ReportLineStore::Handle)> &matches) const;
    void inserted(qsizetype row, ReportLineStore::Handle handle);
    void addToIndex(ReportLineStore::Handle handle) const;
    void unindex(ReportLineStore::Handle handle);
    void ensureIndexed() const;
    void dropIndex();

    ReportLineStore m_lines;
    // Only pages that are searched (UnMatched, Messages) build the indexes, on their first
    // search; the keys are hashes, the lines behind them are compared.
    mutable bool m_indexed = false;
    mutable QMultiHash<size_t, ReportLineStore::Handle> m_byValues;
    mutable QMultiHash<size_t, ReportLineStore::Handle> m_byFoldedText;
};
