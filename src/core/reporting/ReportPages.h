#pragma once

#include "core/reporting/ReportPageModel.h"

#include <QObject>

#include <array>

// The options that decide, at the moment a line arrives, whether and how it is listed.
struct ReportConditions
{
    bool runActive = false;
    bool useReportForm = true;
    bool listUnMatchedFiles = false;
    bool useCompression = false;
};

// The six report pages as data: their lines, item counts, size totals and archive state.
// The report window shows them; runs fill them through AddReportItem.
class ReportPages : public QObject
{
    Q_OBJECT

public:
    explicit ReportPages(QObject *parent = nullptr);

    ReportPageModel *model(int page) const;
    qint64 itemCount(int page) const;
    qint64 sizeTotal(int page) const;
    void setItemCount(int page, qint64 count);
    void setSizeTotal(int page, qint64 total);

    bool archiveState(int page) const;
    void setArchiveState(int page, bool archived);

    qsizetype unMatchedInsertIndex() const { return m_unMatchedInsertIndex; }
    void setUnMatchedInsertIndex(qsizetype index) { m_unMatchedInsertIndex = index; }

    void addItem(const QString &name, const QString &folder, const QString &size,
                 const QString &date, const QString &reason, int page,
                 const ReportConditions &conditions);
    // Whether addItem would act on an item for that page: callers make a line's texts only then.
    static bool takesItems(int page, const ReportConditions &conditions);
    void clear();

    static QString buildLineText(const QString &name, const QString &folder, const QString &size,
                                 const QString &date, const QString &reason, int page);

signals:
    void totalsChanged(int page);
    void archiveStateChanged(int page);

private:
    void addMessage(const QString &text);
    void strikeUnMatched(const TReportLine &line);
    qsizetype insertPosition(int page, const TReportLine &line);
    void refreshItemCount(int page);

    std::array<ReportPageModel *, kReportPageCount> m_models{};
    std::array<qint64, kReportPageCount> m_itemCounts{};
    std::array<qint64, kReportPageCount> m_sizeTotals{};
    std::array<bool, kReportPageCount> m_archiveStates{};
    qsizetype m_unMatchedInsertIndex = 0;
};
