#pragma once

#include "reporting/TabListBox.h"
#include "ui_ReportForm1.h"

#include <QMainWindow>

class QLabel;
class QMenu;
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
    TTabListbox *GetActiveReportList(int page) const;
    QLabel *ItemCountLabel(int page) const;
    QLabel *SizeTotalLabel(int page) const;
    int activePage() const { return TabbedNotebook1->currentIndex(); }

    // The pop-up menu of the six lists.
    QMenu *PopupMenu1 = nullptr;

    void TabbedNotebook1Change(int page);

    // Showing and hiding work at any time.
    void Button1Click();
    void Close1Click();
    void Hide1Click();

    // The commands on the active page; each does nothing while a run is active.
    void Copy1Click();
    void SelectAll1Click(QObject *sender = nullptr);
    void UnSelectAll1Click();
    void Print1Click();
    void ClearList1Click();
    void Font1Click();
    // Deletes what the selected lines of the active page name and takes those lines off the
    // page. Delete1 and Delete2 ask first; any other sender (the unmatched deletion) does not.
    void Delete1Click(QObject *sender);
    void SaveAs1Click();
    void LoadReport1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectCommands();
    void buildPopupMenu();
    void FormShow();
    void FormHide();
    void FormDestroy();
    void hideAndToggle();
    void showTotals(int page);
    void showArchiveState(int page);

    ReportPages *m_pages = nullptr;
};

extern TReportForm1 *ReportForm1;
