// The tab strips, their pages, the View and Options menus and the options area.
#include "support/app/AppWindows.h"

#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StartupState.h"
#include "platform/dosfs/ProgramFolders.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "support/FileBuilder.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test gets its own windows, already shown, because the visibility checks and simulated mouse
// clicks need a window on screen.
class TabsAndMenus : public ::testing::Test
{
protected:
    TabsAndMenus() { form->show(); }

    // Clicks a tab of a strip as the user does.
    static void clickTab(QTabBar *strip, int index)
    {
        // tabRect() is in the strip's own coordinates, as mouseClick() expects, so the index must
        // be one the strip really has.
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(index).center());
    }

    QList<QAction *> topItems() const
    {
        return {form->DirectorySelections1, form->Synchronization1, form->BuildBatchList1};
    }
    QList<QAction *> bottomItems() const
    {
        return {form->FileOptions1, form->Compression1, form->ReportingOptions1,
                form->RunBatchLists1};
    }

    // Strip, notebook and menu have to agree: the same index in both widgets, and a check mark on
    // that item alone. The order of topItems() must therefore be the order of the tabs.
    void expectTop(int index) const
    {
        EXPECT_EQ(form->TabSet1->currentIndex(), index);
        EXPECT_EQ(form->Notebook1->currentIndex(), index);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(topItems().at(i)->isChecked(), i == index) << i;
    }

    // The page is compared by its accessible name, so the check doesn't depend on the page order
    // inside Notebook2.
    void expectBottom(int index, const char *page) const
    {
        EXPECT_EQ(form->TabSet2->currentIndex(), index);
        EXPECT_EQ(form->Notebook2->currentWidget()->accessibleName(), page);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(bottomItems().at(i)->isChecked(), i == index) << i;
    }

    // Members are initialised in this order, so the form pointer is read only after the AppWindows
    // constructor has run. Keep app first.
    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

} // namespace

TEST_F(TabsAndMenus, EachTabAndViewItemShowsItsPageAndMarksIt)
{
    // ShowOptionsButtonClick() toggles, hence the test before it. The options area must be open
    // because the lower items and BuildBatchList1 are disabled while it is collapsed.
    if (!form->ExpandOptions1->isChecked())
        form->ShowOptionsButtonClick();
    // Index 1 clicks to page 1 and then triggers item 2; the next round clicks tab 2, which is
    // already current, and must leave everything as it is. The jumps from 1 to 2 and from 0 to 1
    // later in the list change the page by click.
    for (int index : {1, 2, 0, 2, 1}) {
        SCOPED_TRACE(index);
        clickTab(form->TabSet1, index);
        expectTop(index);
        topItems().at((index + 1) % 3)->trigger();
        expectTop((index + 1) % 3);
    }
    const char *pages[] = {"File Options", "Compression", "Reporting", "Run Batch Lists"};
    // In this order every click after the first leaves another page: item 3 is followed by tab 0,
    // item 1 by tab 3, and item 0 by tab 1.
    for (int index : {2, 0, 3, 1}) {
        SCOPED_TRACE(index);
        clickTab(form->TabSet2, index);
        expectBottom(index, pages[index]);
        const int next = (index + 1) % 4;
        bottomItems().at(next)->trigger();
        expectBottom(next, pages[next]);
    }
    // The arrow picture goes to the Synchronize page.
    form->DirectorySelections1->trigger();
    QTest::mouseClick(form->Image1, Qt::LeftButton);
    expectTop(1);
}

TEST_F(TabsAndMenus, SortIsOfferedOnlyOnFolderSelection)
{
    // Page 0 is reached from both other pages, so the item has to be enabled again each time as
    // well as disabled.
    for (int index : {1, 0, 2, 0}) {
        clickTab(form->TabSet1, index);
        EXPECT_EQ(form->SortFileLists1->isEnabled(), index == 0) << index;
    }
}

TEST_F(TabsAndMenus, BuildBatchListDuringARunShowsFolderSelection)
{
    if (!form->ExpandOptions1->isChecked())
        form->ShowOptionsButtonClick();
    // Starting on page 1 makes the fall back to page 0 visible. With tab 2 gone the item has no
    // tab to select, yet Folder Selection must end up both shown and marked.
    form->Synchronization1->trigger();
    form->TabSet1->removeTab(2); // as a run's strip has it
    form->BuildBatchList1->trigger();
    expectTop(0);
    // An index no strip has shows the first page and marks no item.
    form->SetTabs1AndMenus(7);
    // The page is the same as after the missing tab above, but there expectTop(0) found the first
    // item marked and here none may be.
    EXPECT_EQ(form->TabSet1->currentIndex(), 0);
    for (QAction *item : topItems())
        EXPECT_FALSE(item->isChecked()) << item->objectName().toStdString();
}

TEST_F(TabsAndMenus, FirstVisitToBuildBatchListsBringsTheMainFolders)
{
    makeFolder("C:\\A");
    makeFolder("D:\\B");
    form->DirectoryListBox1->setDirectory("C:\\A");
    form->DirectoryListBox2->setDirectory("D:\\B");
    // A third folder, unlike both main ones, so that finding C:\A and D:\B afterwards proves they
    // were brought over by the visit.
    const QString program = DosFs::programFolder();
    form->BatchSDirectoryList->setDirectory(program);
    form->BatchTDirectoryList->setDirectory(program);
    clickTab(form->TabSet1, 2);
    EXPECT_EQ(form->BatchSDirectoryList->directory(), "C:\\A");
    EXPECT_EQ(form->BatchTDirectoryList->directory(), "D:\\B");
    // Later visits leave them where the user put them.
    form->DirectoryListBox1->setDirectory("C:\\");
    clickTab(form->TabSet1, 0);
    clickTab(form->TabSet1, 2);
    EXPECT_EQ(form->BatchSDirectoryList->directory(), "C:\\A");
}

TEST_F(TabsAndMenus, ExpandAndCollapseSetTheHeightAndTheItems)
{
    // Button and menu item take turns, and each must undo what the other did. Started collapsed,
    // rounds 0 and 2 expand by button and rounds 1 and 3 collapse by item.
    for (int round = 0; round < 4; ++round) {
        const bool wasExpanded = form->ExpandOptions1->isChecked();
        if (round % 2 == 0)
            form->ShowOptionsButton->click();
        else
            form->ExpandOptions1->trigger();
        const bool expanded = !wasExpanded;
        SCOPED_TRACE(expanded);
        EXPECT_EQ(form->ExpandOptions1->isChecked(), expanded);
        EXPECT_EQ(form->height(), expanded ? ExpandedHeight : CompactHeight);
        EXPECT_EQ(form->Notebook2->isVisible(), expanded);
        EXPECT_EQ(form->TabSet2->isVisible(), expanded);
        EXPECT_EQ(form->ShowOptionsButton->isChecked(), expanded);
        EXPECT_TRUE(form->MsgPanel->isVisible());
        // The message panel follows directly below the lowest visible part. QRect::bottom() is the
        // last row inside, so a widget at 100 with a height of 50 ends at 149 and the panel starts
        // at 150.
        EXPECT_EQ(form->MsgPanel->geometry().top(),
                  (expanded ? static_cast<QWidget *>(form->TabSet2) : form->Notebook1)
                          ->geometry()
                          .bottom()
                      + 1);
        for (QAction *item : bottomItems())
            EXPECT_EQ(item->isEnabled(), expanded) << item->objectName().toStdString();
        EXPECT_EQ(form->BuildBatchList1->isEnabled(), expanded);
    }
}

TEST_F(TabsAndMenus, ExpandingALowWindowMovesItUp)
{
    if (form->ExpandOptions1->isChecked())
        form->ShowOptionsButtonClick();
    const int screenHeight = form->screen()->geometry().height();
    // With a screen height of 800 the collapsed window goes to 700; once expanded, its frame must
    // end at row 774, leaving 25 rows free below.
    form->move(10, screenHeight - 100);
    form->ShowOptionsButtonClick();
    EXPECT_EQ(form->frameGeometry().bottom() + 1, screenHeight - 25);
}

TEST_F(TabsAndMenus, CtrlEExpandsAndLeavesDisplayErrorsAlone)
{
    const bool expanded = form->ExpandOptions1->isChecked();
    const bool display = form->DisplayMessages->isChecked();
    form->activateWindow();
    // A shortcut reaches only the active window, so without this wait the key press could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::keyClick(form, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(form->ExpandOptions1->isChecked(), !expanded);
    EXPECT_EQ(form->DisplayMessages->isChecked(), display);
}

TEST_F(TabsAndMenus, PopUpMenusOffShowNothingOnARightClick)
{
    for (QAbstractItemView *list : {static_cast<QAbstractItemView *>(form->SourceFileList),
                                    static_cast<QAbstractItemView *>(form->DirectoryListBox2)}) {
        SCOPED_TRACE(list->objectName().toStdString());
        // Off is tried before and after on, so switching back has to work too. The item is
        // triggered only where its state differs, since each trigger flips it.
        for (bool enabled : {false, true, false}) {
            if (form->EnablePopUpMenus1->isChecked() != enabled)
                form->EnablePopUpMenus1->trigger();
            if (list->model()->rowCount() > 0)
                list->setCurrentIndex(list->model()->index(0, 0));
            QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(5, 5));
            // activePopupWidget() covers the whole application, so a menu left open here would be
            // counted in the keyboard check below.
            QWidget *popup = QApplication::activePopupWidget();
            EXPECT_EQ(popup != nullptr, enabled);
            if (popup)
                popup->close();
            // Nor does the keyboard's menu key or any other way of asking for a context menu.
            QContextMenuEvent ask(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  list->viewport()->mapToGlobal(QPoint(5, 5)));
            // sendEvent() delivers at once and doesn't take ownership, which is why the event can
            // live on the stack.
            QCoreApplication::sendEvent(list->viewport(), &ask);
            if (!enabled) {
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            } else if (QApplication::activePopupWidget()) {
                QApplication::activePopupWidget()->close();
            }
        }
    }
}
