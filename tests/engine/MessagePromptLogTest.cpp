/*
 * Checks which error texts given to ShowErrorMessage reach the sync log. The fixture opens the log
 * before each test; a test raises its messages, and body() closes the log and returns the lines in
 * between. What is logged depends on the code and on the file errors option, not on whether a
 * dialog is shown.
 */
#include "support/app/AppWindows.h"

#include "engine/MessagePrompt.h"
#include "mainwindow/MainSyncForm.h"
#include "reporting/LogWriter.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class MessagePromptLog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form->UseLogFileCheck->setChecked(true);
        form->ReportFileErrorsCheck->setChecked(true);
        form->ReportLogOverwrite->setChecked(true);
        WriteLog({}, lcOpenLog);
    }

    void TearDown() override { WriteLog({}, lcCloseLog); }

    // The lines between the sync log's header and footer.
    QStringList body()
    {
        // Reading closes the log, so a test that wants to write again has to open it first, as the
        // loop over the table does.
        WriteLog({}, lcCloseLog);
        return app.logBody();
    }

    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

} // namespace

TEST_F(MessagePromptLog, FileErrorsOfThePromptGoToTheLog)
{
    const struct
    {
        int code;
        bool displayMessages;
        QStringList logged;
    } cases[] = {
        {ecLogOnly, true, {"C:\\A.TXT  Date stamp is older than 1980!"}},
        {ecNoTargetSpace, false, {"Disk Full Error: C:\\A.TXT  Date stamp is older than 1980!"}},
        {ecNoTargetSpace, true, {"Disk Full Error: C:\\A.TXT  Date stamp is older than 1980!"}},
        {ecMessage, false, {}},
        {ecAbortIgnore, false, {}},
        {ecException, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        form->DisplayMessages->setChecked(c.displayMessages);
        // ecLogOnly never asks, even with messages switched on, so no dialog is announced for it.
        if (c.displayMessages && c.code != ecLogOnly)
            app.dialogs().expectMessage(DialogService::idOk);
        WriteLog({}, lcOpenLog);
        ShowErrorMessage("C:\\A.TXT  Date stamp is older than 1980!", c.code);
        // Only this round's line may be there, which relies on the overwrite option set in SetUp.
        EXPECT_EQ(body(), c.logged);
    }
}

TEST_F(MessagePromptLog, WithoutFileErrorsTheLogHearsNothing)
{
    form->ReportFileErrorsCheck->setChecked(false);
    ShowErrorMessage("C:\\A.TXT  Date stamp is not valid!", ecLogOnly);
    EXPECT_TRUE(body().isEmpty());
}
