/*
 * Checks how an error code turns into a prompt, a listed message, an answer and a log text. The
 * table test calls PlanPrompt on its own and needs no window. The others go through
 * ShowErrorMessage with real windows: the form's options decide whether a dialog is shown, answers
 * are queued before each call, and the messages page is read afterwards.
 */
#include "support/app/AppWindows.h"

#include "core/reporting/ReportPages.h"
#include "engine/MessagePrompt.h"
#include "mainwindow/MainSyncForm.h"
#include "reporting/ReportForm1.h"

#include <QSignalBlocker>

#include <gtest/gtest.h>

namespace {

using B = DialogService;

// One row of the table: a code and the plan expected for it. Some fields are checked on the plan
// with messages shown and the others on the silent plan.
struct PlanCase
{
    int code;
    // This changes the outcome for ecNoTargetSpace: with false it offers Ok and answers 1
    // silently, with true it offers Yes and Cancel and answers 6.
    bool batchRowsFollow;
    DialogService::Buttons buttons;
    QString dialogText;
    QString listedText;
    int silentAnswer;
    bool asksWhenShown;
    QString logText;
};

QStringList messagesPage()
{
    return ReportForm1->pages()->model(rpMessages)->texts();
}

} // namespace

TEST(MessagePrompt, CodeTable)
{
    const QString text = "File Access Error:        C:\\DATA\\A.TXT";
    // Where a question is added, a carriage return separates it from the message in the dialog.
    // The listed text leaves the question out.
    const QChar cr(13);
    const std::vector<PlanCase> cases = {
        {ecMessage, false, B::Ok, text, text, 1, true, {}},
        {ecAbortIgnore, false, B::Abort | B::Ignore, text, text, 5, true, {}},
        {ecAccessDenied,
         false,
         B::Yes | B::Cancel,
         text + cr + "Do you want to continue?",
         text,
         6,
         true,
         {}},
        {ecInvalidDrive, false, B::Ok, text, text, 1, true, {}},
        {ecNetworkPath,
         false,
         B::Ok,
         "Network Path Error, Drive not available.",
         "Network Path Error, Drive not available.",
         1,
         true,
         {}},
        {ecException, false, B::Ok, text, text, 1, true, {}},
        {ecNoTargetSpace, false, B::Ok, text, text, 1, true, "Disk Full Error: " + text},
        {ecNoTargetSpace, true, B::Yes | B::Cancel,
         "Disk full error, drive: " + text + cr + "Do you want to continue batch processing?", text,
         6, true, "Disk Full Error: " + text},
        {ecDiskFull, false, B::Abort | B::Retry | B::Ignore, text, text, 2, true, {}},
        {ecArchiveMessage, false, B::Ok, text, text, 1, true, {}},
        {ecLogOnly, false, B::Ok, text, text, 1, false, text},
        {7, false, B::Ok, text, text, 1, true, {}},
    };
    // Each row is planned with messages on and off. The shown plan gives the buttons and dialog
    // text, the silent one the listed text, answer and log text. The last row passes the bare code
    // 7, which gets the same plan as ecMessage.
    for (const PlanCase &c : cases) {
        const PromptPlan shown = PlanPrompt(text, c.code, true, c.batchRowsFollow);
        const PromptPlan silent = PlanPrompt(text, c.code, false, c.batchRowsFollow);
        SCOPED_TRACE(c.code);
        EXPECT_EQ(shown.ask, c.asksWhenShown);
        // With messages off no code may ask, whatever the row says about the shown plan.
        EXPECT_FALSE(silent.ask);
        EXPECT_EQ(shown.buttons, c.buttons);
        EXPECT_EQ(shown.dialogText, c.dialogText);
        EXPECT_EQ(silent.listedText, c.listedText);
        EXPECT_EQ(silent.silentAnswer, c.silentAnswer);
        EXPECT_EQ(silent.logText, c.logText);
    }
}

TEST(MessagePrompt, SilentPromptsAnswerTheirDefaultsAndListEveryText)
{
    AppWindows app;
    MainSyncForm->DisplayMessages->setChecked(false);
    const struct
    {
        int code;
        int answer;
    } cases[] = {{ecDiskFull, 2},
                 {ecAbortIgnore, 5},
                 {ecAccessDenied, 6},
                 {ecMessage, 1},
                 {ecNoTargetSpace, 1}};
    QStringList expected;
    for (const auto &c : cases) {
        const QString text = QString("Problem %1").arg(c.code);
        EXPECT_EQ(ShowErrorMessage(text, c.code), c.answer) << c.code;
        // A prompt that is not shown still leaves its text on the messages page, in the order of
        // the calls.
        expected << text;
    }
    EXPECT_TRUE(app.dialogs().shown().isEmpty());
    EXPECT_EQ(messagesPage(), expected);
}

TEST(MessagePrompt, ShownPromptsReturnTheButtonPressed)
{
    AppWindows app;
    MainSyncForm->DisplayMessages->setChecked(true);
    app.dialogs().expectMessage(DialogService::idAbort, "Copy failed");
    EXPECT_EQ(ShowErrorMessage("Copy failed", ecAbortIgnore), DialogService::idAbort);
    // The expected text is only the beginning of the dialog's text. The queued answer is Cancel
    // although the plan for this code offers just Ok, so the test shows that the dialog's result
    // is passed on unchanged.
    app.dialogs().expectMessage(DialogService::idCancel, "Network Path Error");
    EXPECT_EQ(ShowErrorMessage("N:\\DATA", ecNetworkPath), DialogService::idCancel);
    ASSERT_EQ(app.dialogs().shown().size(), 2);
    EXPECT_EQ(app.dialogs().shown()[0].buttons, DialogService::Abort | DialogService::Ignore);
    // For ecNetworkPath the fixed text replaces the N:\DATA that was passed in, on this page too.
    EXPECT_EQ(messagesPage(),
              (QStringList{"Copy failed", "Network Path Error, Drive not available."}));
}

TEST(MessagePrompt, LogOnlyNeverAsks)
{
    AppWindows app;
    MainSyncForm->DisplayMessages->setChecked(true);
    // Messages are on, yet the answer is the silent default 1 and the text is only listed.
    EXPECT_EQ(ShowErrorMessage("Time stamp note", ecLogOnly), 1);
    EXPECT_TRUE(app.dialogs().shown().isEmpty());
    EXPECT_EQ(messagesPage(), QStringList{"Time stamp note"});
}

TEST(MessagePrompt, NoTargetSpaceAsksAboutTheBatchOnlyWhileRowsFollow)
{
    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
    form->DisplayMessages->setChecked(true);
    form->RunBatchList->setChecked(true);
    // With two rows or more, row 0 has a row after it and is not the last one, which the two cases
    // below rely on.
    ASSERT_GE(form->BatchSyncGrid->rowCount(), 2);

    // Only the selected row counts here; no item is made current.
    const QSignalBlocker blocker(form->BatchSyncGrid);
    form->BatchSyncGrid->setCurrentCell(0, 0);
    app.dialogs().expectMessage(DialogService::idYes, "Disk full error, drive: ");
    EXPECT_EQ(ShowErrorMessage("D:\\", ecNoTargetSpace), DialogService::idYes);
    EXPECT_EQ(app.dialogs().shown().last().buttons, DialogService::Yes | DialogService::Cancel);

    // No row follows the last one, so there is no batch to go on with and the prompt falls back to
    // the plain text with Ok.
    form->BatchSyncGrid->setCurrentCell(form->BatchSyncGrid->rowCount() - 1, 0);
    app.dialogs().expectMessage(DialogService::idOk, "D:\\");
    EXPECT_EQ(ShowErrorMessage("D:\\", ecNoTargetSpace), DialogService::idOk);
    // A single button is wrapped in Buttons so that it has the same type as the recorded set.
    EXPECT_EQ(app.dialogs().shown().last().buttons, DialogService::Buttons(DialogService::Ok));

    // Rows follow row 0 again, but without the batch option they do not count and the prompt stays
    // with Ok.
    form->RunBatchList->setChecked(false);
    form->BatchSyncGrid->setCurrentCell(0, 0);
    app.dialogs().expectMessage(DialogService::idOk, "D:\\");
    ShowErrorMessage("D:\\", ecNoTargetSpace);
    EXPECT_EQ(app.dialogs().shown().last().buttons, DialogService::Buttons(DialogService::Ok));
}
