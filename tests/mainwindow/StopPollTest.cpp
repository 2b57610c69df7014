/*
 * Exercises how a running operation is stopped. SetCursor(crHourGlass) opens a busy section and
 * SetCursor(crDefault) closes it; a Stop press or a key raises StopLevel, and CheckForStop(),
 * polled as an operation would, acts on it. The poll returns 0 to go on, 1 when a stop takes
 * effect and 2 while a confirmed stop is still unwinding. StopLevel, BusyCount and RunActive are
 * globals shared by the form and the poll, and an answer to the question has to be queued before
 * the call that asks it.
 */
#include "support/app/AppWindows.h"

#include "core/engine/EngineState.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/ui/ScreenCursor.h"
#include "platform/zipkit/ZipKit.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kQuestion = "Are you sure you want to terminate the current operation?";

class StopPoll : public ::testing::Test
{
protected:
    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

} // namespace

TEST_F(StopPoll, IdlePollOnlyDrainsEvents)
{
    EXPECT_EQ(CheckForStop(), 0);
    EXPECT_TRUE(app.dialogs().shown().isEmpty());
}

TEST_F(StopPoll, NoWithdrawsTheStop)
{
    form->SetCursor(crHourGlass);
    form->StopButtonClick();
    app.dialogs().expectMessage(DialogService::idNo, kQuestion);
    EXPECT_EQ(CheckForStop(), 0);
    EXPECT_EQ(StopLevel, slNone);
    EXPECT_EQ(ScreenCursor::current(), crHourGlass);
    EXPECT_EQ(form->StopPressCount(), 1);
    // No answer is queued for this second poll: the request is gone, so it has to return 0 without
    // asking.
    EXPECT_EQ(CheckForStop(), 0);
}

TEST_F(StopPoll, YesStopsAndLaterPollsKeepStopping)
{
    form->SetCursor(crHourGlass);
    form->StopButtonClick();
    app.dialogs().expectMessage(DialogService::idYes, kQuestion);
    EXPECT_EQ(CheckForStop(), 1);
    EXPECT_EQ(StopLevel, slConfirmed);
    EXPECT_EQ(BusyCount, 0);
    EXPECT_EQ(form->StatusPanel->text(), "Stopping..... Please Wait!");
    // The poll that got the answer returned 1; later ones return 2 without a new question, because
    // StopLevel stays at slConfirmed.
    EXPECT_EQ(CheckForStop(), 2);
    EXPECT_EQ(CheckForStop(), 2);

    // Stop pressed again while the stop unwinds asks again, and No withdraws it.
    form->StopButtonClick();
    app.dialogs().expectMessage(DialogService::idNo, kQuestion);
    EXPECT_EQ(CheckForStop(), 0);
    EXPECT_EQ(CheckForStop(), 0);
}

TEST_F(StopPoll, TwoPressesBeforeAPollAskOnce)
{
    form->SetCursor(crHourGlass);
    form->StopButtonClick();
    form->StopButtonClick();
    app.dialogs().expectMessage(DialogService::idNo, kQuestion);
    CheckForStop();
    EXPECT_EQ(app.dialogs().shown().size(), 1);
    EXPECT_EQ(form->StopPressCount(), 2);
}

TEST_F(StopPoll, SilentStopEndsOnceWithoutAsking)
{
    form->SetCursor(crHourGlass);
    // A silent stop is used up by one poll: that poll returns 1, requests the zip abort and drops
    // the level to slNone, so the next returns 0. A confirmed stop would keep returning 2.
    StopLevel = slSilent;
    EXPECT_EQ(CheckForStop(), 1);
    EXPECT_EQ(StopLevel, slNone);
    EXPECT_EQ(BusyCount, 0);
    EXPECT_TRUE(form->ZipControl->AbortRequested());
    EXPECT_EQ(CheckForStop(), 0);
    EXPECT_TRUE(app.dialogs().shown().isEmpty());
}

TEST_F(StopPoll, BusyCountNestsAndNeverGoesNegative)
{
    form->SetCursor(crHourGlass);
    form->SetCursor(crHourGlass);
    EXPECT_EQ(BusyCount, 2);
    EXPECT_TRUE(form->StopButton->isEnabled());
    EXPECT_EQ(ScreenCursor::current(), crHourGlass);
    form->SetCursor(crDefault);
    EXPECT_TRUE(form->StopButton->isEnabled());
    form->SetCursor(crDefault);
    // One reset more than there were hourglass calls. The count has to end at 0 and not at -1, or
    // the next busy section would bring it just to 0.
    form->SetCursor(crDefault);
    EXPECT_EQ(BusyCount, 0);
    EXPECT_FALSE(form->StopButton->isEnabled());
    EXPECT_EQ(ScreenCursor::current(), crDefault);
}

TEST_F(StopPoll, BusySectionKeepsTheArrowOverButtons)
{
    ScreenCursor::set(crArrow);
    form->SetCursor(crHourGlass);
    // An arrow already on screen is not replaced when the busy section starts. CheckCursor() then
    // applies the cursor that fits the state: the hourglass while busy, the default when idle.
    EXPECT_EQ(ScreenCursor::current(), crArrow);
    form->CheckCursor();
    EXPECT_EQ(ScreenCursor::current(), crHourGlass);
    form->UseArrowCursor();
    EXPECT_EQ(ScreenCursor::current(), crArrow);
    form->SetCursor(crDefault);
    form->CheckCursor();
    EXPECT_EQ(ScreenCursor::current(), crDefault);
}

TEST_F(StopPoll, StatusLineSkipsReadyDuringARun)
{
    form->StatusMsg("Working.....");
    RunActive = true;
    form->StatusMsg("Ready");
    EXPECT_EQ(form->StatusPanel->text(), "Working.....");
    RunActive = false;
    form->StatusMsg("Ready");
    EXPECT_EQ(form->StatusPanel->text(), "Ready");
}

TEST_F(StopPoll, EnterAndEscapePressStopOnlyWhileBusy)
{
    form->show();
    // The keys go to a combo box and not to the form, so the form has to pick them up from its
    // child control.
    QTest::keyClick(form->IncludeString, Qt::Key_Escape);
    QTest::keyClick(form->IncludeString, Qt::Key_Return);
    EXPECT_EQ(form->StopPressCount(), 0);

    form->SetCursor(crHourGlass);
    QTest::keyClick(form->IncludeString, Qt::Key_Escape);
    QTest::keyClick(form->IncludeString, Qt::Key_Enter);
    EXPECT_EQ(form->StopPressCount(), 2);
    EXPECT_EQ(StopLevel, slRequested);
    // Clears the pending request by hand, since no poll runs here to use it up and the global
    // outlives the test.
    StopLevel = slNone;
}

TEST_F(StopPoll, HintsFollowTheMenuItem)
{
    form->show();
    form->ShowHints1Click();
    EXPECT_TRUE(form->ShowHints1->isChecked());
    QStatusTipEvent tip("Stop current operation");
    QCoreApplication::sendEvent(form, &tip);
    EXPECT_EQ(form->StatusPanel->text(), "Stop current operation");

    form->ShowHints1Click();
    EXPECT_FALSE(form->ShowHints1->isChecked());
    EXPECT_EQ(form->StatusPanel->text(), "Ready");
    QStatusTipEvent ignored("Exit this application");
    QCoreApplication::sendEvent(form, &ignored);
    EXPECT_EQ(form->StatusPanel->text(), "Ready");
}

TEST_F(StopPoll, ExitWhileBusyAnsweredNoKeepsRunning)
{
    form->show();
    form->SetCursor(crHourGlass);
    app.dialogs().expectMessage(DialogService::idNo, kQuestion);
    form->Exit1Click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(StopLevel, slNone);
    form->SetCursor(crDefault);
}

TEST_F(StopPoll, ExitWhileBusyAnsweredYesClosesAfterTheOperationReturns)
{
    form->show();
    form->SetCursor(crHourGlass);
    app.dialogs().expectMessage(DialogService::idYes, kQuestion);
    form->Exit1Click();
    // Exit asks the question itself and confirms the stop, so the operation's next poll goes
    // straight to 2 without asking again.
    EXPECT_EQ(StopLevel, slConfirmed);
    EXPECT_TRUE(form->isVisible());
    // The operation sees the stop and unwinds.
    EXPECT_EQ(CheckForStop(), 2);
    form->SetCursor(crDefault);
    EXPECT_TRUE(form->isVisible());
    // The close waits for the event loop and is not done inside SetCursor(crDefault), so the
    // operation can return before its window goes away.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(StopPoll, ExitWhileIdleCloses)
{
    form->show();
    form->Exit1Click();
    EXPECT_FALSE(form->isVisible());
}
