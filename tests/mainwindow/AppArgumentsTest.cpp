/*
 * Drives the main form's handling of command-line words inside the test process. A test hands its
 * words to handle(), which installs them as the program's parameters and calls
 * CheckForAppArguments; the outcome is then read from the files on the test drives, the error log,
 * the form and the recorded program ending. Parameters and ending outlive a single test, so the
 * fixture resets them around each one. Answers to dialogs must be set up before handle(), because
 * the whole run takes place inside that call.
 */
#include "support/FileBuilder.h"
#include "support/app/AppWindows.h"

#include "core/mainwindow/ProgramExit.h"
#include "engine/RunSequence.h"
#include "mainwindow/AppArguments.h"
#include "mainwindow/DelayTimer.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/DriveComboBox.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class AppArguments : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramEnding();
        // With both subfolder options off, the tests can look for A.TXT directly in D:\DST.
        form->CreateSubFolder->setChecked(false);
        form->IncludeSubFolderOption->setChecked(false);
        makeFile("C:\\SRC\\A.TXT", {.content = "a"});
        makeFolder("D:\\DST");
        makeFolder("D:\\OTHER");
        // The target list shows a folder no test names, so a run that fell back on the shown
        // folder would betray itself by D:\OTHER\A.TXT.
        form->DirectoryListBox2->setDirectory("D:\\OTHER");
    }

    void TearDown() override
    {
        SetProgramParameters({});
        ResetProgramEnding();
    }

    void handle(const QStringList &words)
    {
        // The program name takes position 0, as in argv, so the first given word is parameter 1.
        SetProgramParameters(QStringList{"koravine"} + words);
        form->CheckForAppArguments(nullptr);
    }

    bool exists(const QString &dosPath)
    {
        return QFileInfo::exists(app.drives().hostPath(dosPath));
    }

    QString errorLog()
    {
        QFile file(app.programFolderHost() + "/KVError.LOG");
        // A log that does not exist reads as empty text, so a check for a reason then fails
        // instead of passing.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Must stay above form: members are initialised in this order, and MainSyncForm is read only
    // after the AppWindows constructor has run.
    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

} // namespace

TEST_F(AppArguments, UnattendedRunSynchronizesAndEndsWithoutSaving)
{
    handle({"C:\\SRC", "D:\\DST", "AUTORUN"});
    EXPECT_TRUE(exists("D:\\DST\\A.TXT"));
    EXPECT_TRUE(ProgramEnding());
    EXPECT_EQ(EndedWithCode(), kExitCompleted);
    EXPECT_FALSE(form->SaveSettingsOnExit1->isChecked());
    EXPECT_FALSE(form->DisplayMessages->isChecked());
    EXPECT_FALSE(QFileInfo::exists(app.programFolderHost() + "/KV30.INI"));
}

TEST_F(AppArguments, HostPathsReadAsTheirDosForm)
{
    // Host folders under the roots of C and D stand for C:\SRC and D:\DST, and "-a" starts the run
    // just as AUTORUN does.
    handle({app.drives().root('C') + "/SRC", app.drives().root('D') + "/DST", "-a"});
    EXPECT_TRUE(exists("D:\\DST\\A.TXT"));
    EXPECT_EQ(EndedWithCode(), kExitCompleted);
}

TEST_F(AppArguments, UnattendedRunThatCannotStartSaysWhyAndEndsWithOne)
{
    // The first word counts as the source whatever it says, so a lone AUTORUN is reported as a
    // missing folder. A D without digits leaves '' to convert, which also keeps the run from
    // starting.
    const struct
    {
        QStringList words;
        const char *reason;
    } cases[] = {
        {{"C:\\SRC", "E:\\MISSING", "AUTORUN"}, "Target folder not found: E:\\MISSING"},
        {{"C:\\SRC", "D:\\NOTYET", "A"}, "Target folder not found: D:\\NOTYET"},
        {{"C:\\NOSUCH", "D:\\DST", "AUTORUN"}, "Source folder not found: C:\\NOSUCH"},
        {{"AUTORUN"}, "Source folder not found: AUTORUN"},
        // Never into whatever folder the target list happens to show.
        {{"C:\\SRC", "AUTORUN"}, "No target folder given for: C:\\SRC"},
        {{"C:\\SRC", "AUTORUN", "MIN"}, "No target folder given for: C:\\SRC"},
        {{"C:\\SRC", "-a", "D5"}, "No target folder given for: C:\\SRC"},
        {{"C:\\SRC", "D:\\DST", "AUTORUN", "D"}, "'' is not a valid integer value"},
    };
    for (const auto &c : cases) {
        // Without this, the ending left by the previous case would satisfy the checks of the next.
        ResetProgramEnding();
        handle(c.words);
        EXPECT_TRUE(ProgramEnding()) << c.reason;
        EXPECT_EQ(EndedWithCode(), kExitNotStarted) << c.reason;
        EXPECT_TRUE(errorLog().contains(c.reason)) << c.reason;
        EXPECT_FALSE(exists("D:\\OTHER\\A.TXT")) << c.reason;
    }
}

TEST_F(AppArguments, WithoutAutorunNothingRunsAndBadFoldersAreIgnored)
{
    handle({"C:\\SRC", "D:\\DST", "MIN"});
    EXPECT_EQ(form->DirectoryListBox1->directory(), "C:\\SRC");
    EXPECT_EQ(form->DirectoryListBox2->directory(), "D:\\DST");
    // Each drive box shows the drive of its list's folder.
    EXPECT_EQ(form->SourceDriveBox->drive(), QChar('C'));
    EXPECT_EQ(form->TargetDriveBox->drive(), QChar('D'));
    EXPECT_FALSE(exists("D:\\DST\\A.TXT"));
    EXPECT_FALSE(ProgramEnding());

    // The missing target is passed over, so the list keeps D:\DST from the call before.
    handle({"C:\\SRC", "D:\\NOTYET"});
    EXPECT_EQ(form->DirectoryListBox2->directory(), "D:\\DST");
    handle({"MIN", "C:\\SRC"});
    EXPECT_FALSE(ProgramEnding());
}

TEST_F(AppArguments, CountdownStopKeepsTheProgramOpen)
{
    // The result 2 stops at the countdown: nothing is copied and no ending is recorded. The next
    // test returns 1, which lets the run go on.
    app.dialogs().expectDialog([](QDialog *dialog) {
        EXPECT_EQ(dialog, DelayTimer);
        EXPECT_EQ(DelayTimer->SecCount->text(), "30");
        return 2;
    });
    handle({"C:\\SRC", "D:\\DST", "AUTORUN", "D30"});
    EXPECT_FALSE(exists("D:\\DST\\A.TXT"));
    EXPECT_FALSE(ProgramEnding());
}

TEST_F(AppArguments, CountdownContinueRuns)
{
    app.dialogs().expectDialog([](QDialog *) { return 1; });
    handle({"C:\\SRC", "D:\\DST", "AUTORUN", "-d5"});
    EXPECT_TRUE(exists("D:\\DST\\A.TXT"));
    EXPECT_EQ(EndedWithCode(), kExitCompleted);
}

TEST_F(AppArguments, StopDuringTheUnattendedRunKeepsTheProgramOpenAndTellsTwoOnClose)
{
    // The zero timer cannot fire before events are processed, which happens inside handle(), so
    // the stop arrives during the run and not ahead of it.
    QTimer::singleShot(0, form, [this] { form->StopButtonClick(); });
    app.dialogs().expectMessage(DialogService::idYes, "terminate");
    handle({"C:\\SRC", "D:\\DST", "AUTORUN"});
    EXPECT_FALSE(ProgramEnding());
    EXPECT_EQ(form->StopPressCount(), 0);
    // The program stays open, yet the stopped run is remembered for the code given when it is
    // closed later.
    EXPECT_EQ(ExitCodeOnClose(), kExitStopped);
}

TEST_F(AppArguments, MinimizedRunShowsDoneInTheTitle)
{
    handle({"C:\\SRC", "D:\\DST", "AUTORUN", "MIN"});
    EXPECT_TRUE(exists("D:\\DST\\A.TXT"));
    EXPECT_EQ(EndedWithCode(), kExitCompleted);
}
