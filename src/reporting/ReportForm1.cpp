#include "reporting/ReportForm1.h"

#include "engine/EngineState.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/DialogService.h"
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
    connect(TabbedNotebook1, &QTabWidget::currentChanged, this,
            &TReportForm1::TabbedNotebook1Change);
    for (QAction *action : {SelectAll1, SelectAll2})
        connect(action, &QAction::triggered, this, [this, action] { SelectAll1Click(action); });
    for (QAction *action : {Delete1, Delete2})
        connect(action, &QAction::triggered, this, [this, action] { Delete1Click(action); });
    ReportForm1 = this;
    FormCreate();
    // The first page is shown without a change of page; its menu state is set all the same.
    TabbedNotebook1Change(TabbedNotebook1->currentIndex());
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

void TReportForm1::TabbedNotebook1Change(int page)
{
    const bool deletable = page != rpExcluded && page != rpMessages && page != rpDeletions;
    Delete1->setEnabled(deletable);
    Delete2->setEnabled(deletable);
    if (page != rpUnMatched || !MainSyncForm || MainSyncForm->ListUnMatchedFiles->isChecked())
        return;
    DialogService::instance().messageBox(
        QStringLiteral("You must enable the \"List UnMatched Target Files\" optionin the \"Misc "
                       "File Options\" screen prior to running the Synchronization in order to "
                       "view any UnMatched files."),
        {}, DialogService::MessageKind::Information, DialogService::Ok, this);
}

void TReportForm1::SelectAll1Click(QObject *sender)
{
    Q_UNUSED(sender);
    if (RunActive)
        return;
    GetActiveReportList(TabbedNotebook1->currentIndex())->selectAll();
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
