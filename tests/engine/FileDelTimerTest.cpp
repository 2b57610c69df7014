// The countdown warning before unmatched items are deleted, driven by its timer ticks.
#include "support/app/AppWindows.h"

#include "core/engine/EngineState.h"
#include "core/reporting/ReportPages.h"
#include "engine/FileDelTimer.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/ui/widgets/Tag.h"
#include "reporting/ReportForm1.h"
#include "reporting/ReportItems.h"

#include <QListView>
#include <QSignalBlocker>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Each test starts from the same state: both report boxes are checked, three unmatched lines are
// on the report, and no run is active. FileDelTimer and the other windows are globals, so the
// AppWindows member provides them before the constructor body touches MainSyncForm.
class FileDelTimerTest : public ::testing::Test
{
protected:
    FileDelTimerTest()
    {
        MainSyncForm->UseReportForm->setChecked(true);
        MainSyncForm->ListUnMatchedFiles->setChecked(true);
        RunActive = true;
        for (const char *name : {"A.TXT", "B.TXT", "C.TXT"})
            AddReportItem(name, "C:\\T\\", "1", "1/2/96", "UnMatched Files", rpUnMatched);
        RunActive = false;
    }

    // Shows the warning as the deletion step does and works it while it is open.
    int showWarning(const std::function<void(TFileDelTimer *)> &work)
    {
        // The handler has to be registered before execDialog, which does not return until the
        // dialog is answered. It gives 0 while the dialog is still open and otherwise the result
        // that work left behind, so work should close the dialog itself.
        app.dialogs().expectDialog([work](QDialog *dialog) {
            work(static_cast<TFileDelTimer *>(dialog));
            return dialog->isVisible() ? 0 : dialog->result();
        });
        return DialogService::instance().execDialog(FileDelTimer);
    }

    AppWindows app;
};

} // namespace

TEST_F(FileDelTimerTest, ShowsTheCountAndTheSecondsAndStartsCounting)
{
    // The warning takes its starting seconds from this tag, so 7 here must appear as "7" in
    // Label4. The "3" in Label5 is the number of lines added by the constructor.
    SetTag(MainSyncForm->ReplicateFolders, 7);
    showWarning([](TFileDelTimer *warning) {
        EXPECT_EQ(warning->windowTitle(), "File/Folder Deletion Warning");
        EXPECT_EQ(warning->Label5->text(), "3");
        EXPECT_EQ(warning->Label4->text(), "7");
        EXPECT_TRUE(warning->Timer1->isActive());
        EXPECT_EQ(warning->Timer1->interval(), 1000);
        EXPECT_TRUE(warning->ManualDeleteUnMatched->isEnabled());
        EXPECT_TRUE(warning->ManualDeleteUnMatched->isDefault());
        warning->Button2->click();
    });

    // A batch run leaves no one to pick lines by hand.
    const QSignalBlocker blocker(MainSyncForm->RunBatchList);
    // With signals blocked, only the box's state changes and no connected slot runs.
    MainSyncForm->RunBatchList->setChecked(true);
    showWarning([](TFileDelTimer *warning) {
        EXPECT_FALSE(warning->ManualDeleteUnMatched->isEnabled());
        warning->Button2->click();
    });
}

TEST_F(FileDelTimerTest, EachTickCountsDownAndTheLastGoesAhead)
{
    // The tick numbered ticks is the one that closes the warning. From 3, the first two ticks show
    // 2 and 1 and the third goes ahead. A start of 1, 0 or -4 goes ahead on the first tick, so a
    // count at or below zero never runs on downwards.
    const struct
    {
        int countdown;
        int ticks;
    } cases[] = {{3, 3}, {1, 1}, {0, 1}, {-4, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.countdown);
        SetTag(MainSyncForm->ReplicateFolders, c.countdown);
        const int answer = showWarning([&c](TFileDelTimer *warning) {
            for (int tick = 1; tick < c.ticks; ++tick) {
                // Calling the tick directly spares the test the real one-second waits.
                warning->Timer1Timer();
                EXPECT_EQ(warning->Label4->text(), QString::number(c.countdown - tick));
                EXPECT_TRUE(warning->isVisible());
            }
            warning->Timer1Timer();
            EXPECT_FALSE(warning->isVisible());
            EXPECT_FALSE(warning->Timer1->isActive());
        });
        // Running out gives the same answer as pressing Continue.
        EXPECT_EQ(answer, 1);
    }
}

TEST_F(FileDelTimerTest, ButtonsAndEscapeAnswerAndStopTheCount)
{
    // Qt turns the Escape key into reject(), so that row calls it directly and expects the answer
    // of Cancel.
    const struct
    {
        const char *what;
        std::function<void(TFileDelTimer *)> press;
        int answer;
    } cases[] = {
        {"Continue", [](TFileDelTimer *w) { w->Button1->click(); }, 1},
        {"Cancel", [](TFileDelTimer *w) { w->Button2->click(); }, 2},
        {"Escape", [](TFileDelTimer *w) { w->reject(); }, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(showWarning([&c](TFileDelTimer *warning) {
                      // The press must meet a count already under way. This tick must not be the
                      // last one, or the warning would close with 1 before the press.
                      warning->Timer1Timer();
                      c.press(warning);
                      EXPECT_FALSE(warning->Timer1->isActive());
                  }),
                  c.answer);
    }
}

TEST_F(FileDelTimerTest, ManualDeletionCancelsAndOpensTheUnMatchedPageAllSelected)
{
    // The form must start hidden, or finding it visible later would prove nothing.
    ASSERT_FALSE(ReportForm1->isVisible());
    const int answer =
        showWarning([](TFileDelTimer *warning) { warning->ManualDeleteUnMatched->click(); });

    EXPECT_EQ(answer, 2);
    EXPECT_TRUE(ReportForm1->isVisible());
    // The enum value doubles as the tab index, so the order of the tabs must follow the order of
    // the page constants.
    EXPECT_EQ(ReportForm1->TabbedNotebook1->currentIndex(), int(rpUnMatched));
    EXPECT_EQ(ReportForm1->MemoUnmatched->selectionModel()->selectedRows().size(), 3);
    EXPECT_EQ(MainSyncForm->DisplayReportFormButton->text(), "Display &Reports");
}
