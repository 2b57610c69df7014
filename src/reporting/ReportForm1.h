#pragma once

#include "ui_ReportForm1.h"

#include <QMainWindow>

class QLabel;
class QListView;
class ReportPages;

// The report window: six pages of lines with their item counts and size totals.
class TReportForm1 : public QMainWindow, public Ui::ReportForm1Layout
{
    Q_OBJECT

public:
    explicit TReportForm1(QWidget *parent = nullptr);
    ~TReportForm1() override;

    void FormCreate();

    ReportPages *pages() const { return m_pages; }
    QListView *GetActiveReportList(int page) const;
    QLabel *ItemCountLabel(int page) const;
    QLabel *SizeTotalLabel(int page) const;

    void TabbedNotebook1Change(int page);
    void SelectAll1Click(QObject *sender = nullptr);
    // Deletes what the selected lines of the active page name and takes those lines off the
    // page. Delete1 and Delete2 ask first; any other sender (the unmatched deletion) does not.
    void Delete1Click(QObject *sender);

private:
    void showTotals(int page);
    void showArchiveState(int page);

    ReportPages *m_pages = nullptr;
};

extern TReportForm1 *ReportForm1;
