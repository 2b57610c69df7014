/*
 * Builds the report window and keeps its widgets in step with ReportPages, which holds each page's
 * lines, totals and archive state. The page models feed the lists, and the totalsChanged and
 * archiveStateChanged signals rewrite the labels and colours of the page they name. The page
 * number is the shared key, turned into a list or a label by three lookups. Closing only hides the
 * window, so it loses no lines; the destructor clears the pages through the global ReportForm1.
 */
#include "reporting/ReportForm1.h"

#include "core/engine/EngineState.h"
#include "core/mainwindow/SettingsFileKeys.h"
#include "core/mainwindow/SettingsFileValues.h"
#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/SettingsFile.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/ProfileFile.h"
#include "platform/ui/DialogService.h"
#include "reporting/ReportItems.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QShowEvent>

#include <limits>

// Set by the constructor and reset by the destructor; ReportItems tests it before each use, so it
// must be null whenever no window exists.
TReportForm1 *ReportForm1 = nullptr;

TReportForm1::TReportForm1(QWidget *parent) : QMainWindow(parent)
{
    setupUi(this);
    m_pages = new ReportPages(this);
    for (int page = 0; page < kReportPageCount; ++page) {
        TTabListbox *list = GetActiveReportList(page);
        list->setModel(m_pages->model(page));
        // Uniform rows keep a page of many lines cheap to lay out.
        list->setUniformItemSizes(true);
        list->setLayoutMode(QListView::Batched);
        list->viewport()->setBackgroundRole(QPalette::Button);
    }
    // Connected before FormCreate clears the pages, so that whatever signals the clearing sends
    // already reach the labels and lists.
    connect(m_pages, &ReportPages::totalsChanged, this, &TReportForm1::showTotals);
    connect(m_pages, &ReportPages::archiveStateChanged, this, &TReportForm1::showArchiveState);
    connect(TabbedNotebook1, &QTabWidget::currentChanged, this,
            &TReportForm1::TabbedNotebook1Change);
    buildPopupMenu();
    connectCommands();
    ReportForm1 = this;
    FormCreate();
    // The first page is shown without a change of page; its menu state is set all the same.
    TabbedNotebook1Change(TabbedNotebook1->currentIndex());
}

TReportForm1::~TReportForm1()
{
    // Must run while ReportForm1 still points here: FormDestroy ends in ClearReport, which does
    // nothing once that pointer is null.
    FormDestroy();
    if (ReportForm1 == this)
        ReportForm1 = nullptr;
}

void TReportForm1::connectCommands()
{
    for (QAction *action : {SelectAll1, SelectAll2})
        connect(action, &QAction::triggered, this, [this, action] { SelectAll1Click(action); });
    for (QAction *action : {Delete1, Delete2})
        connect(action, &QAction::triggered, this, [this, action] { Delete1Click(action); });
    for (QAction *action : {Copy1, Copy2})
        connect(action, &QAction::triggered, this, &TReportForm1::Copy1Click);
    for (QAction *action : {UnSelectAll1, UnSelectAll2})
        connect(action, &QAction::triggered, this, &TReportForm1::UnSelectAll1Click);
    for (QAction *action : {ClearList1, ClearList2})
        connect(action, &QAction::triggered, this, &TReportForm1::ClearList1Click);
    connect(Print1, &QAction::triggered, this, &TReportForm1::Print1Click);
    connect(Font1, &QAction::triggered, this, &TReportForm1::Font1Click);
    connect(SaveAs1, &QAction::triggered, this, &TReportForm1::SaveAs1Click);
    connect(LoadReport1, &QAction::triggered, this, &TReportForm1::LoadReport1Click);
    connect(Close1, &QAction::triggered, this, &TReportForm1::Close1Click);
    connect(Button1, &QAbstractButton::clicked, this, &TReportForm1::Button1Click);
    // The hidden item's key works as a shortcut of the window; a hidden action takes none.
    auto *focusKey = new QShortcut(Hide1->shortcut(), this);
    focusKey->setObjectName(QStringLiteral("FocusOnKV"));
    // Cleared only after the key was read above; left in place, it would make the key ambiguous as
    // soon as the item became visible, and neither command would run.
    Hide1->setShortcut({});
    connect(focusKey, &QShortcut::activated, this, &TReportForm1::Hide1Click);
    connect(Hide1, &QAction::triggered, this, &TReportForm1::Hide1Click);
}

void TReportForm1::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addActions(
        {Copy2, N1, Delete2, N2, SelectAll2, UnSelectAll2, N3, ClearList2, Move1, Rename1});
    for (int page = 0; page < kReportPageCount; ++page) {
        TTabListbox *list = GetActiveReportList(page);
        list->installEventFilter(this);
        // A scroll area reports the point in its viewport's coordinates, so the viewport and not
        // the list maps it to the screen.
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](QPoint at) { PopupMenu1->popup(list->viewport()->mapToGlobal(at)); });
    }
}

bool TReportForm1::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+C in a list copies its lines as the Copy command does, never the list's own way.
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        // With nothing selected Copy1Click takes the whole page, and during a run it copies
        // nothing; the key is swallowed in both cases so the list's own copy cannot step in.
        Copy1Click();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TReportForm1::FormCreate()
{
    move(0, 0);
    TabbedNotebook1->setCurrentIndex(0);
    const QFont listFont(QStringLiteral("Courier New"), 8);
    for (int page : {rpAdded, rpMessages, rpUnMatched, rpExcluded, rpUpdated, rpDeletions}) {
        TTabListbox *list = GetActiveReportList(page);
        list->setFont(listFont);
        list->setFrameShape(QFrame::NoFrame);
    }
    m_pages->clear();
    setWindowTitle(QStringLiteral("Koravine - Expanded Reporting Screen"));
}

// rpAdded has no case of its own and shares the default with numbers that name no page, such as
// the -1 an empty tab widget reports, so callers get a list and never null.
TTabListbox *TReportForm1::GetActiveReportList(int page) const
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

// Runs on each change of tab and once from the constructor, hence the test for a null
// MainSyncForm. On the unmatched page with its option off, Delete is enabled first and the message
// follows; the page is shown all the same.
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

void TReportForm1::FormShow()
{
    // The window stands where the settings file last put it, each time it is shown.
    const ProfileFile profile(DosFs::resolveForRead(SettingsFile()));
    constexpr int low = std::numeric_limits<qint16>::min();
    constexpr int high = std::numeric_limits<qint16>::max();
    using SettingsSection::Application;
    move(ReadIntegerInRange(profile, Application, "ReportLeft", 50, low, high),
         ReadIntegerInRange(profile, Application, "ReportTop", 100, low, high));
}

void TReportForm1::FormHide()
{
    if (MainSyncForm)
        MainSyncForm->DisplayReportFormButton->setText(QStringLiteral("Display Reports"));
}

void TReportForm1::FormDestroy()
{
    // The lists go with the window: the lines they were given need no measuring.
    for (TTabListbox *list : findChildren<TTabListbox *>())
        list->setModel(nullptr);
    ClearReport();
}

void TReportForm1::showEvent(QShowEvent *event)
{
    // A window restored from an icon stays where it is.
    if (!event->spontaneous())
        FormShow();
    QMainWindow::showEvent(event);
}

void TReportForm1::hideEvent(QHideEvent *event)
{
    // Minimising arrives as a spontaneous hide, so the button keeps its text then; a hide() from
    // code sets it back.
    if (!event->spontaneous())
        FormHide();
    QMainWindow::hideEvent(event);
}

void TReportForm1::closeEvent(QCloseEvent *event)
{
    // Ignored so that Qt does not carry on with the close; hideAndToggle hides the window instead.
    event->ignore();
    hideAndToggle();
}

void TReportForm1::hideAndToggle()
{
    // Hidden first: the hide event runs FormHide, which sets the button's text before the main
    // form's click handler runs.
    hide();
    if (MainSyncForm)
        MainSyncForm->DisplayReportFormButtonClick();
}

void TReportForm1::Button1Click()
{
    hideAndToggle();
}

void TReportForm1::Close1Click()
{
    hideAndToggle();
}

// Hides nothing: it brings the main window to the front and leaves this one open.
void TReportForm1::Hide1Click()
{
    if (!MainSyncForm)
        return;
    MainSyncForm->raise();
    MainSyncForm->activateWindow();
}

void TReportForm1::showTotals(int page)
{
    // SaveAs1Click copies both label texts into the file's header and Print1Click prints the
    // count, so a change of format here shows up there too.
    ItemCountLabel(page)->setText(QString::number(m_pages->itemCount(page)));
    SizeTotalLabel(page)->setText(QString::number(m_pages->sizeTotal(page)));
}

void TReportForm1::showArchiveState(int page)
{
    // Print1Click takes its ink from the list's Text colour, so an archive page prints red too.
    const QColor colour = m_pages->archiveState(page) ? Qt::red : Qt::black;
    for (QWidget *widget : {static_cast<QWidget *>(GetActiveReportList(page)),
                            static_cast<QWidget *>(ItemCountLabel(page)),
                            static_cast<QWidget *>(SizeTotalLabel(page))}) {
        QPalette palette = widget->palette();
        // Both roles are set because lists draw their lines with Text and labels with WindowText.
        palette.setColor(QPalette::Text, colour);
        palette.setColor(QPalette::WindowText, colour);
        widget->setPalette(palette);
    }
}
