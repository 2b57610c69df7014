// The report window: showing and hiding it, its placement, its menus and its commands.
#include "ReportWindowFixture.h"

#include "core/engine/EngineState.h"
#include "core/engine/PathRoutines.h"
#include "mainwindow/SettingsFile.h"
#include "platform/ui/Printers.h"
#include "reporting/ReportItems.h"

#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QTest>

#include <functional>

namespace {

// The ampersand is part of the text that the button returns, so an exact comparison also tells
// whether the accelerator is there.
const QString kDisplay = QStringLiteral("Display &Reports");
const QString kHide = QStringLiteral("Hide &Reports");

class ReportWindowTest : public ReportWindowFixture
{
protected:
    static QString caption() { return MainSyncForm->DisplayReportFormButton->text(); }
    static bool menuChecked() { return MainSyncForm->DisplayReportingForm1->isChecked(); }
    // Checks the window, the button caption and the menu mark together, since the toggle has to
    // keep the three in step. With shown true the caption must offer hiding, and with false it
    // must offer displaying.
    static void expectShown(bool shown)
    {
        EXPECT_EQ(ReportForm1->isVisible(), shown);
        EXPECT_EQ(caption(), shown ? kHide : kDisplay);
        EXPECT_EQ(menuChecked(), shown);
    }
};

} // namespace

TEST_F(ReportWindowTest, CopyTakesTheSelectionOrEveryLine)
{
    putLines(rpAdded, 5);
    const QStringList all = texts(rpAdded);
    const struct
    {
        const char *what;
        QList<int> rows;
        QStringList copied;
        // A partial selection survives the copy, but a complete one ends up cleared, just as if
        // nothing had been selected.
        QList<qsizetype> selectedAfter;
    } cases[] = {
        {"none selected", {}, all, {}},
        {"two of five", {1, 3}, {all[1], all[3]}, {1, 3}},
        {"all five", {0, 1, 2, 3, 4}, all, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may leave rows selected, as {1, 3} does, and selectRows would only add
        // to them.
        list()->clearSelection();
        for (int row : c.rows)
            selectRows({row});
        ReportForm1->Copy1Click();
        // The lines are joined by CR LF with none after the last, so a single line is copied
        // without a line break.
        EXPECT_EQ(clipboard(), c.copied.join("\r\n"));
        EXPECT_EQ(selected(), c.selectedAfter);
    }
    EXPECT_EQ(texts(rpAdded), all);
}

TEST_F(ReportWindowTest, CtrlCInTheListAndThePopUpMenuCopyToo)
{
    putLines(rpUpdated, 3);
    showPage(rpUpdated);
    ReportForm1->show();
    selectRows({2});
    QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), texts(rpUpdated)[2]);

    // Puts the old text back, otherwise the check after the menu command would pass on what Ctrl+C
    // had copied.
    QGuiApplication::clipboard()->setText("before");
    ReportForm1->Copy2->trigger();
    EXPECT_EQ(clipboard(), texts(rpUpdated)[2]);
}

TEST_F(ReportWindowTest, ThePopUpMenu)
{
    QStringList items;
    // Writes the menu as one list, with "-" for a separator and parentheses around a hidden
    // action, so that a single comparison covers order, wording and visibility.
    for (QAction *action : ReportForm1->PopupMenu1->actions())
        items << (action->isSeparator() ? "-"
                  : action->isVisible() ? action->text()
                                        : "(" + action->text() + ")");
    EXPECT_EQ(items, QStringList({"Copy", "-", "Delete", "-", "Select All", "UnSelect All", "-",
                                  "Clear List", "(Move)", "(Rename)"}));
    for (int page = 0; page < kReportPageCount; ++page) {
        TTabListbox *pageList = ReportForm1->GetActiveReportList(page);
        EXPECT_EQ(pageList->contextMenuPolicy(), Qt::CustomContextMenu);
        // With the custom policy a right click reaches the program as this signal, so emitting it
        // stands in for the mouse.
        emit pageList->customContextMenuRequested(QPoint(2, 2));
        EXPECT_TRUE(ReportForm1->PopupMenu1->isVisible()) << page;
        // Closed again so that the check for the next page sees the menu its own request opened.
        ReportForm1->PopupMenu1->close();
    }
    // There is no showPage() call here: selected() reads the active page, which is still rpAdded
    // at this point.
    putLines(rpAdded, 3);
    ReportForm1->SelectAll2->trigger();
    EXPECT_EQ(selected().size(), 3);
    ReportForm1->UnSelectAll2->trigger();
    EXPECT_TRUE(selected().isEmpty());
    ReportForm1->ClearList2->trigger();
    EXPECT_TRUE(texts(rpAdded).isEmpty());
}

TEST_F(ReportWindowTest, EveryCommandWaitsWhileARunIsActive)
{
    putLines(rpAdded, 4);
    ReportForm1->show();
    // One selected row out of four makes a command that got through visible: Select All would give
    // four rows, UnSelect All none, and Copy would replace the clipboard text.
    selectRows({1});
    const QFont font = ReportForm1->MemoAdded->font();
    const struct
    {
        const char *what;
        std::function<void()> command;
    } commands[] = {
        {"Copy",
         [] {
             ReportForm1->Copy1->trigger();
         }},
        {"Select All",
         [] {
             ReportForm1->SelectAll1->trigger();
         }},
        {"UnSelect All",
         [] {
             ReportForm1->UnSelectAll1->trigger();
         }},
        {"Print",
         [] {
             ReportForm1->Print1->trigger();
         }},
        {"Clear List",
         [] {
             ReportForm1->ClearList1->trigger();
         }},
        {"Font",
         [] {
             ReportForm1->Font1->trigger();
         }},
        {"Save",
         [] {
             ReportForm1->SaveAs1->trigger();
         }},
        {"Load",
         [] {
             ReportForm1->LoadReport1->trigger();
         }},
        {"Delete",
         [] {
             ReportForm1->Delete1->trigger();
         }},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.what);
        // The flag is global, so it is raised only around the command and lowered before the
        // checks and the next case.
        RunActive = true;
        c.command();
        RunActive = false;
        EXPECT_EQ(texts(rpAdded).size(), 4);
        EXPECT_EQ(ReportForm1->AddedItemCount->text(), "4");
        EXPECT_EQ(selected(), QList<qsizetype>({1}));
        EXPECT_EQ(clipboard(), "before");
        EXPECT_EQ(ReportForm1->MemoAdded->font(), font);
    }
    // Showing and hiding still work.
    RunActive = true;
    // Button1 hides the window, and the caption and menu mark must follow even though the flag is
    // up.
    ReportForm1->Button1->click();
    RunActive = false;
    expectShown(false);
}

TEST_F(ReportWindowTest, PrintPrintsHeaderAndLinesAndLeavesThePageAsItWas)
{
    // The empty page is printed too: it must give the three header lines and nothing below them.
    for (int count : {0, 3}) {
        SCOPED_TRACE(count);
        // Empties the pages between passes, so that the second pass counts 3 lines and a total of
        // 10 + 11 + 12 = 33 from its own lines only.
        ClearReport();
        putLines(rpAdded, count);
        const QStringList before = texts(rpAdded);
        const QString total = ReportForm1->AddedFileSizeTotal->text();
        app.dialogs().expectPrint(true);

        ReportForm1->Print1->trigger();

        EXPECT_EQ(texts(rpAdded), before);
        EXPECT_EQ(ReportForm1->AddedItemCount->text(), QString::number(count));
        EXPECT_EQ(ReportForm1->AddedFileSizeTotal->text(), total);
        EXPECT_TRUE(selected().isEmpty());
        // The print dialog is the last one shown, and its record holds the name of the file that
        // the print went to.
        const QString pdf = app.dialogs().shown().last().fileName;
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pdf.toStdString();
        // A PDF file begins with these five bytes, which shows that a document was written and not
        // just an empty file.
        EXPECT_TRUE(file.read(5) == "%PDF-");
        // Printing leaves the printed text on the clipboard, so the header and lines can be
        // compared there instead of being read out of the PDF.
        const QStringList printed = clipboard().split("\r\n");
        // Three header lines come first: 3 in all for the empty page and 6 for three lines.
        ASSERT_EQ(printed.size(), 3 + count);
        EXPECT_TRUE(printed[0].startsWith("List Name: Added\t\tReport Printed: "));
        EXPECT_EQ(printed[1], "Total Number of Items: " + QString::number(count)
                                  + "\tTotal Size of Files: " + FormatByteSize(total.toLongLong()));
        EXPECT_EQ(printed[2], QString(80, '-'));
        EXPECT_EQ(printed.mid(3), before);
    }
}

TEST_F(ReportWindowTest, PrintCancelledOrWithoutAPrinter)
{
    putLines(rpDeletions, 2);
    showPage(rpDeletions);
    selectRows({0});
    // False stands for a cancelled dialog. The clipboard and the selection must then be as before,
    // so neither may be touched until the dialog is accepted.
    app.dialogs().expectPrint(false);
    ReportForm1->Print1Click();
    EXPECT_EQ(clipboard(), "before");
    EXPECT_EQ(selected(), QList<qsizetype>({0}));
    EXPECT_EQ(texts(rpDeletions).size(), 2);

    // An empty list means that no printer is installed, unlike std::nullopt in the fixture's
    // destructor, which takes the override away.
    SetInstalledPrintersOverride(QStringList{});
    app.dialogs().expectMessage(DialogService::idOk, "No printer is installed");
    // The warning does not end the command: the print dialog still follows it and a file is still
    // written.
    app.dialogs().expectPrint(true);
    ReportForm1->Print1Click();
    // The record runs over the whole test: entry 0 is the cancelled print dialog, entry 1 this
    // warning, and the last one the accepted print dialog.
    EXPECT_EQ(app.dialogs().shown().at(1).messageKind, DialogService::MessageKind::Warning);
    EXPECT_TRUE(QFile::exists(app.dialogs().shown().last().fileName));
    EXPECT_EQ(texts(rpDeletions).size(), 2);
}

TEST_F(ReportWindowTest, APrintThatFailsIsReportedAndLeavesThePageAlone)
{
    putLines(rpAdded, 2);
    const QStringList before = texts(rpAdded);
    // The dialog is accepted, but the callback points the printer at a folder that does not exist,
    // so the failure comes only when printing starts.
    app.dialogs().expectPrint(true, [this](QPrinter *printer) {
        printer->setOutputFileName(app.drives().root('C') + "/NO/SUCH/FOLDER/out.pdf");
    });
    app.dialogs().expectMessage(DialogService::idOk, "The list could not be printed");
    ReportForm1->Print1Click();
    EXPECT_EQ(texts(rpAdded), before);
}

TEST_F(ReportWindowTest, ShownAndHiddenFromEveryEntryPoint)
{
    // Button and menu item are toggles, so the same lambda serves to show and to hide in the table
    // below.
    const auto button = [] {
        MainSyncForm->DisplayReportFormButton->click();
    };
    const auto menu = [] {
        MainSyncForm->DisplayReportingForm1->trigger();
    };
    const struct
    {
        const char *what;
        std::function<void()> show;
        std::function<void()> hide;
    } cases[] = {
        {"button", button, button},
        {"menu", menu, menu},
        {"Close button", button,
         [] {
             ReportForm1->Button1->click();
         }},
        {"File Close", menu,
         [] {
             ReportForm1->Close1->trigger();
         }},
        {"close box", button,
         [] {
             ReportForm1->close();
         }},
        {"Use Report Form off", button,
         [] {
             MainSyncForm->UseReportForm->setChecked(false);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The last case switches the option off, which also disables the button and the menu item,
        // so each pass switches it on before showing.
        MainSyncForm->UseReportForm->setChecked(true);
        c.show();
        expectShown(true);
        c.hide();
        expectShown(false);
    }
    // Hidden by any other way, the caption loses its accelerator until the toggle runs.
    MainSyncForm->UseReportForm->setChecked(true);
    button();
    ReportForm1->hide();
    EXPECT_EQ(caption(), "Display Reports");
    // After a direct hide() this click does not open the window. It runs the hiding half of the
    // toggle, which leaves the window hidden and brings back the caption with its accelerator.
    button();
    expectShown(false);
}

TEST_F(ReportWindowTest, TheReportOptionEnablesItsControls)
{
    // The fixture leaves the option on, so starting with false makes both passes a real change of
    // state.
    for (bool on : {false, true}) {
        MainSyncForm->UseReportForm->setChecked(on);
        EXPECT_EQ(MainSyncForm->ListUnMatchedFiles->isEnabled(), on);
        EXPECT_EQ(MainSyncForm->DisplayReportFormButton->isEnabled(), on);
        EXPECT_EQ(MainSyncForm->DisplayReportingForm1->isEnabled(), on);
    }
}

TEST_F(ReportWindowTest, TheSettingsFileDecidesTheControlsAtStart)
{
    app.writeSettingsFile("[Report Options]\r\nUseReportForm=0\r\n");
    // The file has to be written before the restart, because this test is about the state that the
    // controls take from it at start.
    app.restart();
    EXPECT_FALSE(MainSyncForm->UseReportForm->isChecked());
    EXPECT_FALSE(MainSyncForm->DisplayReportFormButton->isEnabled());
    EXPECT_FALSE(MainSyncForm->DisplayReportingForm1->isEnabled());
    EXPECT_FALSE(MainSyncForm->ListUnMatchedFiles->isEnabled());
}

TEST_F(ReportWindowTest, EachShowPutsTheWindowWhereTheSettingsFileSays)
{
    MainSyncForm->DisplayReportFormButton->click();
    // The place used while the settings file gives none.
    EXPECT_EQ(ReportForm1->pos(), QPoint(50, 100));
    MainSyncForm->DisplayReportFormButton->click();

    app.writeSettingsFile("[Application Options]\r\nReportLeft=300\r\nReportTop=200\r\n");
    MainSyncForm->DisplayReportFormButton->click();
    EXPECT_EQ(ReportForm1->pos(), QPoint(300, 200));
    // A move that is not saved is lost: the next show reads the file again and goes back to (300,
    // 200).
    ReportForm1->move(10, 20);
    ReportForm1->Button1->click();
    MainSyncForm->DisplayReportFormButton->click();
    EXPECT_EQ(ReportForm1->pos(), QPoint(300, 200));

    // Saved settings keep the place the window was moved to.
    ReportForm1->move(40, 60);
    // Saved while the window still stands at (40, 60), so the file takes that place and the show
    // below finds it there.
    ASSERT_TRUE(SaveSettings());
    EXPECT_TRUE(app.settingsFileBytes().contains("ReportLeft=40"));
    ReportForm1->Button1->click();
    MainSyncForm->DisplayReportFormButton->click();
    EXPECT_EQ(ReportForm1->pos(), QPoint(40, 60));
}

TEST_F(ReportWindowTest, RightClicksOnTheStatusLineAndTheCounters)
{
    QLabel *status = MainSyncForm->StatusPanel;
    QLabel *added = MainSyncForm->TotFilesAdded;
    QLabel *updated = MainSyncForm->TotFilesUpdated;
    const QString messages = "Done: There are messages!";
    const struct
    {
        const char *what;
        QLabel *label;
        QString text;
        Qt::MouseButton button;
        bool useReportForm;
        bool shownBefore;
        int page; // -1: nothing happens
    } cases[] = {
        {"Done!", status, "Done!", Qt::RightButton, true, false, -1},
        {"messages", status, messages, Qt::RightButton, true, false, rpMessages},
        {"messages, shown already", status, messages, Qt::RightButton, true, true, rpMessages},
        {"messages, left button", status, messages, Qt::LeftButton, true, false, -1},
        {"messages, report form off", status, messages, Qt::RightButton, false, false, -1},
        {"added 0", added, "0", Qt::RightButton, true, false, -1},
        {"added 3", added, "3", Qt::RightButton, true, false, rpAdded},
        {"updated 0", updated, "0", Qt::RightButton, true, false, -1},
        {"updated 2", updated, "2", Qt::RightButton, true, true, rpUpdated},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MainSyncForm->UseReportForm->setChecked(true);
        if (ReportForm1->isVisible())
            ReportForm1->Button1->click();
        // No case expects rpDeletions, so a changed page can only come from the click, and an
        // ignored click must leave this page active.
        showPage(rpDeletions);
        if (c.shownBefore)
            MainSyncForm->DisplayReportFormButton->click();
        // Set only after the window may have been shown, because the button used for that is
        // disabled while the option is off.
        MainSyncForm->UseReportForm->setChecked(c.useReportForm);
        c.label->setText(c.text);

        QTest::mouseClick(c.label, c.button);

        const bool opens = c.page >= 0;
        // A click that opens nothing must not change visibility either: the window stays up only
        // if it was shown before and the option did not hide it.
        EXPECT_EQ(ReportForm1->isVisible(), opens || (c.shownBefore && c.useReportForm));
        // The cast gives both branches of the conditional the type int, the type of c.page.
        EXPECT_EQ(ReportForm1->activePage(), opens ? c.page : int(rpDeletions));
        if (opens) {
            EXPECT_EQ(caption(), kHide);
        }
    }
}

TEST_F(ReportWindowTest, ShiftVOnTheLogBoxShowsTheWindowAlone)
{
    // The key without Shift must do nothing, which shows that the modifier is what counts.
    QTest::keyRelease(MainSyncForm->UseLogFileCheck, Qt::Key_V);
    EXPECT_FALSE(ReportForm1->isVisible());
    QTest::keyRelease(MainSyncForm->UseLogFileCheck, Qt::Key_V, Qt::ShiftModifier);
    EXPECT_TRUE(ReportForm1->isVisible());
    // This way past the toggle leaves caption and menu mark as they are for a hidden window, so
    // expectShown() does not fit here.
    EXPECT_EQ(caption(), kDisplay);
    EXPECT_FALSE(menuChecked());
}

TEST_F(ReportWindowTest, ClearListEmptiesThePageAndKeepsItsArchiveState)
{
    putLines(rpUnMatched, 3);
    showPage(rpUnMatched);
    pages->setArchiveState(rpUnMatched, true);
    // Taken before clearing, because the extent must not shrink when the lines go.
    const quint16 extent = list()->HorizontalExtent();
    ReportForm1->ClearList1->trigger();
    EXPECT_TRUE(texts(rpUnMatched).isEmpty());
    EXPECT_EQ(ReportForm1->UnMatchedItemCount->text(), "0");
    EXPECT_EQ(ReportForm1->UnMatchedFileSizeTotal->text(), "0");
    EXPECT_TRUE(pages->archiveState(rpUnMatched));
    // The archive state shows as red text in the list, so the colour must outlast the clearing
    // together with the flag.
    EXPECT_EQ(list()->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(list()->HorizontalExtent(), extent);
}

TEST_F(ReportWindowTest, AFontGoesToEveryList)
{
    // One page in red shows that a new font changes the font alone and leaves each list its own
    // text colour.
    pages->setArchiveState(rpAdded, true);
    // No font is chosen here, so the lists must keep the one they had.
    app.dialogs().expectFont(std::nullopt);
    ReportForm1->Font1->trigger();
    EXPECT_EQ(ReportForm1->MemoDeletion->font().family(), "Courier New");

    const QFont chosen("DejaVu Sans Mono", 12);
    app.dialogs().expectFont(chosen);
    ReportForm1->Font1->trigger();
    for (int page = 0; page < kReportPageCount; ++page) {
        const TTabListbox *pageList = ReportForm1->GetActiveReportList(page);
        EXPECT_EQ(pageList->font(), chosen) << page;
        EXPECT_EQ(pageList->palette().color(QPalette::Text),
                  QColor(page == rpAdded ? Qt::red : Qt::black))
            << page;
    }
}

TEST_F(ReportWindowTest, UnSelectAllPutsTheSecondLineAtTheTop)
{
    // Enough lines to overflow the view, so that scrolling to the bottom moves the first lines out
    // of sight.
    putLines(rpAdded, 60);
    ReportForm1->show();
    list()->scrollToBottom();
    ReportForm1->SelectAll1->trigger();
    ReportForm1->UnSelectAll1->trigger();
    EXPECT_TRUE(selected().isEmpty());
    // The point lies just inside the top left corner, so indexAt() gives the row at the top. Rows
    // count from 0, so 1 is the second line.
    EXPECT_EQ(list()->indexAt(QPoint(3, 3)).row(), 1);
}

TEST_F(ReportWindowTest, TheHiddenFocusKeyGivesTheMainWindowTheFocus)
{
    MainSyncForm->show();
    MainSyncForm->DisplayReportFormButton->click();
    // The window system activates a window some time after the click, so the key is sent only once
    // the report window has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(ReportForm1));
    QTest::keyClick(ReportForm1->MemoAdded, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitForWindowActive(MainSyncForm));
    EXPECT_EQ(QApplication::activeWindow(), MainSyncForm);
}
