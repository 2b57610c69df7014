#include "reporting/ReportForm1.h"

#include "reporting/ReportPages.h"

#include <QLabel>
#include <QListView>

TReportForm1 *ReportForm1 = nullptr;

TReportForm1::TReportForm1(QWidget *parent) : QMainWindow(parent)
{
    setupUi(this);
    m_pages = new ReportPages(this);
    for (int page = 0; page < kReportPageCount; ++page) {
        QListView *list = GetActiveReportList(page);
        list->setModel(m_pages->model(page));
        // Uniform rows keep a page of many lines cheap to lay out.
        list->setUniformItemSizes(true);
        list->setLayoutMode(QListView::Batched);
        list->viewport()->setBackgroundRole(QPalette::Button);
    }
    connect(m_pages, &ReportPages::totalsChanged, this, &TReportForm1::showTotals);
    connect(m_pages, &ReportPages::archiveStateChanged, this, &TReportForm1::showArchiveState);
    ReportForm1 = this;
    FormCreate();
}

TReportForm1::~TReportForm1()
{
    if (ReportForm1 == this)
        ReportForm1 = nullptr;
}

void TReportForm1::FormCreate()
{
    move(0, 0);
    TabbedNotebook1->setCurrentIndex(0);
    const QFont listFont(QStringLiteral("Courier New"), 8);
    for (int page : {rpAdded, rpMessages, rpUnMatched, rpExcluded, rpUpdated, rpDeletions}) {
        QListView *list = GetActiveReportList(page);
        list->setFont(listFont);
        list->setFrameShape(QFrame::NoFrame);
    }
    m_pages->clear();
    setWindowTitle(QStringLiteral("Koravine - Expanded Reporting Screen"));
}

QListView *TReportForm1::GetActiveReportList(int page) const
{
    switch (page) {
    case rpUpdated:
        return MemoUpdated;
    case rpExcluded:
        return MemoExcluded;
    case rpUnMatched:
        return MemoUnmatched;
    case rpMessages:
        return MemoMessages;
    case rpDeletions:
        return MemoDeletion;
    default:
        return MemoAdded;
    }
}

QLabel *TReportForm1::ItemCountLabel(int page) const
{
    switch (page) {
    case rpUpdated:
        return UpdatedItemCount;
    case rpExcluded:
        return ExcludedItemCount;
    case rpUnMatched:
        return UnMatchedItemCount;
    case rpMessages:
        return MessagesItemCount;
    case rpDeletions:
        return DeletionItemCount;
    default:
        return AddedItemCount;
    }
}

QLabel *TReportForm1::SizeTotalLabel(int page) const
{
    switch (page) {
    case rpUpdated:
        return UpdatedFileSizeTotal;
    case rpExcluded:
        return ExcludedFileSizeTotal;
    case rpUnMatched:
        return UnMatchedFileSizeTotal;
    case rpMessages:
        return MessagesFileSizeTotal;
    case rpDeletions:
        return DeletionFileSizeTotal;
    default:
        return AddedFileSizeTotal;
    }
}

void TReportForm1::showTotals(int page)
{
    ItemCountLabel(page)->setText(QString::number(m_pages->itemCount(page)));
    SizeTotalLabel(page)->setText(QString::number(m_pages->sizeTotal(page)));
}

void TReportForm1::showArchiveState(int page)
{
    const QColor colour = m_pages->archiveState(page) ? Qt::red : Qt::black;
    for (QWidget *widget : {static_cast<QWidget *>(GetActiveReportList(page)),
                            static_cast<QWidget *>(ItemCountLabel(page)),
                            static_cast<QWidget *>(SizeTotalLabel(page))}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Text, colour);
        palette.setColor(QPalette::WindowText, colour);
        widget->setPalette(palette);
    }
}
