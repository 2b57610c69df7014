// The two tab strips with their pages, the View and Options menus, and the expand and collapse
// of the options area.
#include "batch/BatchSelection.h"
#include "mainwindow/MainSyncForm.h"

#include "mainwindow/StartupState.h"
#include "platform/dosfs/DosNameFold.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/ProgramFolders.h"
#include "platform/ui/widgets/DirectoryListBox.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTabBar>

namespace {

// Calls a function when a widget that has no click signal of its own is clicked.
class ClickWatcher : public QObject
{
public:
    // The watched widget becomes the parent and deletes the watcher with itself, so the caller
    // need not keep the pointer.
    ClickWatcher(QWidget *widget, std::function<void()> onClick)
        : QObject(widget), m_onClick(std::move(onClick))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A click counts on release of the left button, and only inside the widget. Qt sends the
        // release to the widget that was pressed even when the mouse has left it, so the rectangle
        // test lets the user cancel by dragging away.
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
            && static_cast<QWidget *>(watched)->rect().contains(
                static_cast<QMouseEvent *>(event)->position().toPoint()))
            m_onClick();
        // Returning false passes the event on, so the widget still handles its own mouse input.
        return false;
    }

private:
    std::function<void()> m_onClick;
};

QString withoutTrailingBackslash(const QString &folder)
{
    // Removes every trailing backslash, so "C:\SYNC\" and "C:\SYNC" compare as the same folder;
    // "C:\" becomes "C:", which is fine because both sides of the comparison are trimmed.
    QString trimmed = folder;
    while (trimmed.endsWith(QLatin1Char('\\')))
        trimmed.chop(1);
    return trimmed;
}

// TabSet1Change takes a list that still shows the program's folder as one where no folder has been
// chosen yet.
bool showsProgramFolder(const TDirectoryListBox *list)
{
    return SameDosName(withoutTrailingBackslash(list->directory()),
                       withoutTrailingBackslash(DosFs::programFolder()));
}

// Marks the View item of a page and chooses its tab; an index the strip cannot show (a run's
// strip has two tabs) chooses the first tab.
void selectTabAndMark(QTabBar *strip, const QList<QAction *> &items, int index)
{
    for (QAction *item : items)
        item->setChecked(false);
    int tab = 0;
    if (index >= 0 && index < items.size()) {
        items.at(index)->setChecked(true);
        tab = index;
    }
    if (tab >= strip->count())
        tab = 0;
    // A new index emits currentChanged, whose handlers come back here with that same index. The
    // nested call ends there, because setting the current index again emits nothing.
    strip->setCurrentIndex(tab);
}

} // namespace

void TMainSyncForm::connectTabsAndMenus()
{
    connect(TabSet1, &QTabBar::currentChanged, this, &TMainSyncForm::onTabSet1Changed);
    // QTabBar reports -1 when no tab is current, and there is no page to show for that.
    connect(TabSet2, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            TabSet2Click();
    });
    connect(DirectorySelections1, &QAction::triggered, this,
            &TMainSyncForm::DirectorySelections1Click);
    connect(Synchronization1, &QAction::triggered, this, &TMainSyncForm::Synchronization1Click);
    connect(BuildBatchList1, &QAction::triggered, this, &TMainSyncForm::BuildBatchList1Click);
    connect(FileOptions1, &QAction::triggered, this, &TMainSyncForm::FileOptions1Click);
    connect(Compression1, &QAction::triggered, this, &TMainSyncForm::Compression1Click);
    connect(ReportingOptions1, &QAction::triggered, this, &TMainSyncForm::ReportingOptions1Click);
    connect(RunBatchLists1, &QAction::triggered, this, &TMainSyncForm::RunBatchLists1Click);
    // Connected to toggled rather than triggered, so a change of the mark made by code, as in
    // ShowOptionsButtonClick, also lays out the window.
    connect(ExpandOptions1, &QAction::toggled, this, &TMainSyncForm::applyExpandOptions);
    connect(ShowOptionsButton, &QAbstractButton::clicked, this,
            &TMainSyncForm::ShowOptionsButtonClick);
    connect(EnablePopUpMenus1, &QAction::toggled, this, &TMainSyncForm::applyPopUpMenus);
    new ClickWatcher(Image1, [this] { Image1Click(); });
}

void TMainSyncForm::onTabSet1Changed(int index)
{
    // Ignores "no tab" and a tab already shown. The index is recorded before the two calls below,
    // so a nested signal for the same tab stops here. TabSet1Change prepares the page's state
    // before TabSet1Click brings the page up.
    if (index < 0 || index == m_shownTopTab)
        return;
    m_shownTopTab = index;
    TabSet1Change(index);
    TabSet1Click();
}

void TMainSyncForm::TabSet1Change(int newIndex)
{
    switch (newIndex) {
    case 0:
        // Sorting reorders the panes; never under a run that works through them.
        SortFileLists1->setEnabled(!OperationRunning());
        break;
    case 1:
        SortFileLists1->setEnabled(false);
        break;
    case 2:
        // On the first visit the batch folder lists take the folders of the main lists.
        if (showsProgramFolder(BatchSDirectoryList) && showsProgramFolder(BatchTDirectoryList)) {
            BatchSDirectoryList->setDirectory(DirectoryListBox1->directory());
            BatchTDirectoryList->setDirectory(DirectoryListBox2->directory());
        }
        SortFileLists1->setEnabled(false);
        ResetBatchToggle();
        break;
    default:
        break;
    }
}

void TMainSyncForm::TabSet1Click()
{
    const int index = TabSet1->currentIndex();
    Notebook1->setCurrentIndex(index);
    SetTabs1AndMenus(index);
}

void TMainSyncForm::TabSet2Click()
{
    // The page is found by its accessible name, not by the tab's index, so the two need not be in
    // the same order. The name must equal the tab's text exactly; without a match the old page
    // stays up.
    const QString caption = TabSet2->tabText(TabSet2->currentIndex());
    for (int page = 0; page < Notebook2->count(); ++page) {
        if (Notebook2->widget(page)->accessibleName() == caption) {
            Notebook2->setCurrentIndex(page);
            break;
        }
    }
    SetTabs2AndMenus(TabSet2->currentIndex());
}

void TMainSyncForm::SetTabs1AndMenus(int index)
{
    selectTabAndMark(TabSet1, {DirectorySelections1, Synchronization1, BuildBatchList1}, index);
}

void TMainSyncForm::SetTabs2AndMenus(int index)
{
    selectTabAndMark(TabSet2, {FileOptions1, Compression1, ReportingOptions1, RunBatchLists1},
                     index);
}

// The View handlers only choose a tab; the page follows through the strip's currentChanged signal.
// Picking the item of the current tab emits no such signal, but selectTabAndMark still sets the
// item's mark again.
void TMainSyncForm::DirectorySelections1Click()
{
    SetTabs1AndMenus(0);
}

void TMainSyncForm::Synchronization1Click()
{
    SetTabs1AndMenus(1);
}

void TMainSyncForm::BuildBatchList1Click()
{
    SetTabs1AndMenus(2);
}

void TMainSyncForm::FileOptions1Click()
{
    SetTabs2AndMenus(0);
}

void TMainSyncForm::Compression1Click()
{
    SetTabs2AndMenus(1);
}

void TMainSyncForm::ReportingOptions1Click()
{
    SetTabs2AndMenus(2);
}

void TMainSyncForm::RunBatchLists1Click()
{
    SetTabs2AndMenus(3);
}

void TMainSyncForm::Image1Click()
{
    TabSet1->setCurrentIndex(1);
}

// Only flips the mark; the toggled signal then runs applyExpandOptions, so the button and the menu
// item share one path.
void TMainSyncForm::ShowOptionsButtonClick()
{
    ExpandOptions1->setChecked(!ExpandOptions1->isChecked());
}

void TMainSyncForm::applyExpandOptions(bool expanded)
{
    for (QAction *item : {FileOptions1, Compression1, ReportingOptions1, RunBatchLists1})
        item->setEnabled(expanded);
    if (expanded) {
        // The window grows before the hidden parts are shown and stacked below one another.
        resize(width(), ExpandedHeight);
        for (QWidget *part : std::initializer_list<QWidget *>{Notebook2, TabSet2, SeparatorPanel})
            part->setVisible(true);
        // QRect's bottom() is the last row inside the rectangle, hence the + 1: a separator at y =
        // 200 with height 4 has bottom 203, and the notebook starts at 204. Each move relies on
        // the one before it, so the order from top to bottom matters.
        Notebook2->move(Notebook2->x(), SeparatorPanel->geometry().bottom() + 1);
        TabSet2->move(TabSet2->x(), Notebook2->geometry().bottom() + 1);
        MsgPanel->move(MsgPanel->x(), TabSet2->geometry().bottom() + 1);
    } else {
        for (QWidget *part : std::initializer_list<QWidget *>{Notebook2, TabSet2, SeparatorPanel})
            part->setVisible(false);
        resize(width(), CompactHeight);
        MsgPanel->move(MsgPanel->x(), Notebook1->geometry().bottom() + 1);
    }
    // The panel's height is taken from the message panel's final place, so this has to follow the
    // moves in both branches.
    MasterControlPanel->resize(MasterControlPanel->width(), MsgPanel->geometry().bottom() + 1);
    // With no tab chosen yet, picking the first one also runs onTabSet1Changed, which sets up its
    // page.
    if (TabSet1->currentIndex() == -1)
        TabSet1->setCurrentIndex(0);
    if (expanded) {
        BuildBatchList1->setEnabled(true);
        ShowOptionsButton->setChecked(true);
        const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const int screenHeight = screen ? screen->geometry().height() : 0;
        const QRect frame = frameGeometry();
        // Moves the window up when growing pushed it past the bottom of the screen. With a screen
        // 768 high, a frame 600 high at top 250 would end at 850, so it goes to 768 - 600 - 25 =
        // 143. A frame too tall to fit gets top 0, which keeps the title bar reachable.
        if (screen && frame.top() + frame.height() > screenHeight)
            move(x(), std::max(0, screenHeight - frame.height() - 25));
    } else {
        SpeedButton2->setChecked(true);
        // The batch list page can be chosen from the menu only while the options area is expanded.
        BuildBatchList1->setEnabled(false);
    }
}

void TMainSyncForm::DisplayMessagesClick()
{
    DisplayMessages->setChecked(!DisplayMessages->isChecked());
}

void TMainSyncForm::SaveSettingsOnExit1Click()
{
    SaveSettingsOnExit1->setChecked(!SaveSettingsOnExit1->isChecked());
}

void TMainSyncForm::EnablePopUpMenus1Click()
{
    EnablePopUpMenus1->setChecked(!EnablePopUpMenus1->isChecked());
}

void TMainSyncForm::applyPopUpMenus(bool enabled)
{
    // A right-click on a pane or a folder list brings up its menu only while the mark is set;
    // each list keeps the way it shows its menu for when the mark comes back.
    for (QWidget *list : std::initializer_list<QWidget *>{
             SourceFileList, TargetFileList, DirectoryListBox1, DirectoryListBox2,
             BatchSDirectoryList, BatchTDirectoryList}) {
        const Qt::ContextMenuPolicy policy = list->contextMenuPolicy();
        if (!enabled) {
            // Saved only when the list is not already blocked; otherwise a second call with false
            // would replace the saved policy with PreventContextMenu and the menu could not come
            // back.
            if (policy != Qt::PreventContextMenu)
                list->setProperty("ownContextMenuPolicy", int(policy));
            list->setContextMenuPolicy(Qt::PreventContextMenu);
            continue;
        }
        const QVariant own = list->property("ownContextMenuPolicy");
        // Only blocked lists are touched, so a list with a working policy keeps it. One that was
        // blocked as custom returns to custom, and one with no saved policy gets Qt's default.
        if (policy == Qt::PreventContextMenu)
            list->setContextMenuPolicy(own.isValid() ? Qt::ContextMenuPolicy(own.toInt())
                                                     : Qt::DefaultContextMenu);
    }
}
