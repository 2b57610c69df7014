/*
 * Drives the countdown dialog by calling its handlers and clicking its buttons directly, so no
 * test waits for a real tick; each builds AppWindows before it touches the global forms.
 */
#include "support/app/AppWindows.h"

#include "core/mainwindow/ProgramExit.h"
#include "mainwindow/DelayTimer.h"
#include "mainwindow/MainSyncForm.h"

#include <QTimer>

#include <gtest/gtest.h>

TEST(DelayTimer, CountsDownAndClosesItselfAtZero)
{
    AppWindows app;
    DelayTimer->SecCount->setText("010");
    DelayTimer->Timer1Timer();
    EXPECT_EQ(DelayTimer->SecCount->text(), "9");
    DelayTimer->SecCount->setText("1");
    // Started by hand, or the inactive check below would pass without the zero tick stopping
    // anything.
    DelayTimer->Timer1->start();
    DelayTimer->Timer1Timer();
    EXPECT_EQ(DelayTimer->SecCount->text(), "0");
    EXPECT_EQ(DelayTimer->result(), 1);
    EXPECT_FALSE(DelayTimer->Timer1->isActive());
}

TEST(DelayTimer, ButtonsAnswer)
{
    AppWindows app;
    DelayTimer->Button1->click();
    EXPECT_EQ(DelayTimer->result(), 1);
    DelayTimer->Button2->click();
    EXPECT_EQ(DelayTimer->result(), 2);
    // Rejecting has to keep Button2's answer, 2, not fall to QDialog::Rejected, which is 0.
    DelayTimer->reject();
    EXPECT_EQ(DelayTimer->result(), 2);
    EXPECT_FALSE(ProgramEnding());
    DelayTimer->Button3->click();
    EXPECT_TRUE(ProgramEnding());
    ResetProgramEnding();
}

TEST(DelayTimer, IsCentredOverTheMainWindow)
{
    AppWindows app;
    MainSyncForm->setGeometry(100, 100, 529, 427);
    DelayTimer->FormShow();
    // Integer halves: 529 / 2 gives 264.
    EXPECT_EQ(DelayTimer->x(), 100 + 529 / 2 - DelayTimer->width() / 2);
    EXPECT_EQ(DelayTimer->y(), 100 + 427 / 2 - DelayTimer->height() / 2);
}
