/*
 * Runs the log writer against a live main form and checks the files it leaves in the program
 * folder. A test sets the form's boxes and edits, sends WriteLog an opening code, then lines, then
 * a closing code, and reads the result back from the host disk. The fixture supplies the windows
 * and the helpers that split a log into lines. Open state, stop level and work list are globals
 * shared by the tests, so their order of use matters. The later tests cover the form's own
 * reactions to the log options and the hand-over of files to the shell.
 */
#include "support/FileBuilder.h"
#include "support/HookRecorders.h"
#include "support/app/AppWindows.h"

#include "engine/FolderComparisonWorkList.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/LocaleFormats.h"
#include "platform/ui/Shell.h"
#include "reporting/LogWriter.h"
#include "reporting/ViewTextFile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The two rules differ in length, 49 signs for the sync log and 55 for the pre-sync report, so a
// header written with the wrong one fails the comparison.
const QString kSyncRule(49, '=');
const QString kPreRule(55, '=');
const QString kTab = "\t";

class LogWriterTest : public ::testing::Test
{
protected:
    // With size, date and time switched off, a per-file line ends right after its first tab, which
    // keeps the expected texts short. A test that wants a column switches it on itself.
    void SetUp() override
    {
        form->UseLogFileCheck->setChecked(true);
        for (QCheckBox *box :
             {form->ReportFileSizeCheck, form->ReportFileDateCheck, form->ReportFileTimeCheck})
            box->setChecked(false);
    }

    // The open state is global and would outlive the fixture, so a log left open by a test is
    // closed here. The box goes back on first because a test may have left it off.
    void TearDown() override
    {
        form->UseLogFileCheck->setChecked(true);
        WriteLog({}, lcCloseLog);
    }

    QString hostPath(const QString &name) const { return app.programFolderHost() + "/" + name; }

    // A file that cannot be opened gives the same empty result as an empty file, so tests that
    // care about absence ask QFile::exists instead.
    QByteArray bytes(const QString &name) const
    {
        QFile file(hostPath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The lines of a log; the CR LF after the last one ends it.
    QStringList lines(const QString &name = "Koravine.Log") const
    {
        // Splitting "a CR LF" gives "a" and an empty string, and that last empty piece is dropped.
        // Just one is removed, so a blank line that really ends the file is kept. An empty file
        // gives an empty list.
        QStringList result = QString::fromUtf8(bytes(name)).split("\r\n");
        if (!result.isEmpty() && result.last().isEmpty())
            result.removeLast();
        return result;
    }

    // What a run wrote between the header and the footer of one sync log block.
    QStringList body()
    {
        // Closing comes first so that the footer is on disk before the file is read.
        WriteLog({}, lcCloseLog);
        const QStringList all = lines();
        // Header and footer take three lines each: with 7 lines in all, mid(3, 1) returns the
        // single line between them. A file shorter than 6 lines is returned whole, so a failed
        // comparison shows what was there. The result is right for a log holding one block.
        return all.size() < 6 ? all : all.mid(3, all.size() - 6);
    }

    // Must stay above form: members are initialised in declaration order, and form copies the
    // global MainSyncForm pointer, which has to refer to the windows built here.
    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

// The date and time after a label, in the locale's formats.
bool endsInDateTime(const QString &line, const QString &label)
{
    // The rest of the line has to parse as a date and time; its value is not compared with the
    // clock.
    if (!line.startsWith(label))
        return false;
    bool ok = false;
    LocaleFormats::current().strToDateTime(line.mid(label.size()), &ok);
    return ok;
}

} // namespace

TEST_F(LogWriterTest, EachCodeWritesItsLineWhileItsOptionIsOn)
{
    using Box = QCheckBox *Ui::MainSyncFormLayout::*;
    const struct
    {
        int code;
        Box option; // nullptr: written whatever the options say
        QString text;
        // The expected line. Added and updated files get a space and a tab after their text even
        // with all columns off, while the other codes write their text unchanged.
        QString line;
    } cases[] = {
        {lcAdded, &TMainSyncForm::ReportAddedFilesCheck, "     Add A.TXT",
         "     Add A.TXT " + kTab},
        {lcUpdated, &TMainSyncForm::ReportUpdateFilesCheck, "  Update B.TXT",
         "  Update B.TXT " + kTab},
        {lcFileError, &TMainSyncForm::ReportFileErrorsCheck, "Disk Full Error: D",
         "Disk Full Error: D"},
        {lcFolderCreated, &TMainSyncForm::ReportDirectoryCreationCheck, "Creating Folder: D:\\N",
         "Creating Folder: D:\\N"},
        {lcAppError, &TMainSyncForm::ReportAppErrorsCheck, "Could not create folder: X:\\A",
         "Could not create folder: X:\\A"},
        {lcLine, nullptr, "Folder: C:\\DATA\\", "Folder: C:\\DATA\\"},
        {42, nullptr, "Any other code", "Any other code"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Each case starts a new file, so body() finds one block and nothing from the case before.
        form->ReportLogOverwrite->setChecked(true);
        WriteLog({}, lcOpenLog);
        // The same code is first sent with its box off and then with it on, within one open log.
        // The exact comparison below then proves both that "left out" was dropped and that the
        // second line was written.
        if (c.option) {
            (form->*c.option)->setChecked(false);
            WriteLog("left out", c.code);
            (form->*c.option)->setChecked(true);
        }
        WriteLog(c.text, c.code);
        EXPECT_EQ(body(), QStringList{c.line});
    }
}

TEST_F(LogWriterTest, PerFileLinesTakeTheColumnsOfTheWorkListsCurrentRow)
{
    // The work list is global, so rows from elsewhere must go before the row number below can be
    // relied on.
    DeltaWorkList.clear();
    DeltaWorkList.append({"A.TXT", "1", "1/1/96", "9:00:00 AM", {}, {}, {}, {}, {}, {}});
    DeltaWorkList.append({"B.TXT", "1234", "1/2/96", "10:00:00 AM", {}, {}, {}, {}, {}, {}});
    // Rows count from 1: row 2 is B.TXT. The first row has other values, so a line that took its
    // columns from the wrong row would show.
    DeltaWorkList.setCurrentRow(2);
    form->ReportAddedFilesCheck->setChecked(true);
    form->ReportFileSizeCheck->setChecked(true);
    form->ReportFileTimeCheck->setChecked(true);
    // A locked page leaves its boxes as they are: only a box's own state counts.
    form->PageReporting->setEnabled(false);

    WriteLog({}, lcOpenLog);
    WriteLog("     Add B.TXT", lcAdded);
    // The size 1234 is padded on the left to nine characters and the time 10:00:00 AM to twelve.
    // The date box is off, so 1/2/96 does not appear, yet the tabs keep the columns apart.
    EXPECT_EQ(body(),
              QStringList{"     Add B.TXT " + kTab + kTab + "     1234" + kTab + " 10:00:00 AM"});
    // Leaves the global list empty for whatever test runs next.
    DeltaWorkList.clear();
}

TEST_F(LogWriterTest, HeadersAndFootersOfTheSyncLogAndThePreSyncReport)
{
    const struct
    {
        int open;
        int close;
        QString name;
        QString title;
        QString rule;
        bool stopped;
    } cases[] = {
        {lcOpenLog, lcCloseLog, "Koravine.Log", "Synchronization", kSyncRule, false},
        {lcOpenLog, lcCloseLog, "Koravine.Log", "Synchronization", kSyncRule, true},
        {lcOpenPreReport, lcClosePreReport, "PreSync.Log", "Pre-Synchronization Report", kPreRule,
         false},
        {lcOpenPreReport, lcClosePreReport, "PreSync.Log", "Pre-Synchronization Report", kPreRule,
         true},
    };
    // Without overwriting, the second case for each file would append to the first, and the count
    // of 7 lines below would not hold.
    form->ReportLogOverwrite->setChecked(true);
    form->ReportPreLogOverwrite->setChecked(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString() + (c.stopped ? " stopped" : ""));
        // The case before may have left the level at slConfirmed, so it is reset before the log is
        // opened.
        StopLevel = slNone;
        WriteLog({}, c.open);
        EXPECT_EQ(LogFileOpen, 1);
        WriteLog("Folder: C:\\DATA\\", lcLine);
        // The level at closing time picks the footer's wording: slConfirmed gives "Stopped",
        // slNone gives "Completed". The header says "Started" in both cases.
        StopLevel = c.stopped ? slConfirmed : slNone;
        WriteLog({}, c.close);
        EXPECT_EQ(LogFileOpen, 0);

        const QStringList log = lines(c.name);
        // Three header lines, one line of text and three footer lines. An assertion, because the
        // indexes below would run past a shorter list.
        ASSERT_EQ(log.size(), 7);
        EXPECT_EQ(log[0], " ");
        EXPECT_EQ(log[1], c.rule);
        EXPECT_TRUE(endsInDateTime(log[2], c.title + " Started: ")) << log[2].toStdString();
        EXPECT_EQ(log[3], "Folder: C:\\DATA\\");
        const QString end = c.title + (c.stopped ? " Stopped: " : " Completed: ");
        EXPECT_TRUE(endsInDateTime(log[4], end)) << log[4].toStdString();
        EXPECT_EQ(log[5], c.rule);
        EXPECT_EQ(log[6], " ");
    }
}

TEST_F(LogWriterTest, OverwriteStartsAnewElseRunsAppendTheirBlocks)
{
    for (bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite);
        // Both files are removed so that each setting starts from nothing and the line counts come
        // from its own two runs.
        QFile::remove(hostPath("Koravine.Log"));
        QFile::remove(hostPath("PreSync.Log"));
        form->ReportLogOverwrite->setChecked(overwrite);
        form->ReportPreLogOverwrite->setChecked(overwrite);
        // The two logs take turns, so each has to append to or replace its own file. An empty
        // block is 6 lines: two runs leave 12 when appending and 6 when overwriting.
        for (int run = 0; run < 2; ++run) {
            WriteLog({}, lcOpenLog);
            WriteLog({}, lcCloseLog);
            WriteLog({}, lcOpenPreReport);
            WriteLog({}, lcClosePreReport);
        }
        const QStringList sync = lines("Koravine.Log");
        ASSERT_EQ(sync.size(), overwrite ? 6 : 12);
        if (!overwrite) {
            // Index 6 is the first line after the first block, so 6 to 8 are the second block's
            // header.
            EXPECT_EQ(sync[6], " ");
            EXPECT_EQ(sync[7], kSyncRule);
            EXPECT_TRUE(endsInDateTime(sync[8], "Synchronization Started: "));
        }
        EXPECT_EQ(lines("PreSync.Log").size(), overwrite ? 6 : 12);
    }
}

TEST_F(LogWriterTest, TheNameGetsTheLogExtensionInTheEditAndOnDisk)
{
    // The extension is replaced, not added to: Run.txt becomes Run.Log, and the edit shows the
    // name that was really used.
    form->LogFileName->setText("Run.txt");
    WriteLog({}, lcOpenLog);
    WriteLog({}, lcCloseLog);
    EXPECT_EQ(form->LogFileName->text(), "Run.Log");
    EXPECT_TRUE(QFile::exists(hostPath("Run.Log")));
    EXPECT_FALSE(QFile::exists(hostPath("Run.txt")));

    // An empty name falls back to the default one, which also appears in the edit.
    form->LogFileName->clear();
    WriteLog({}, lcOpenLog);
    WriteLog({}, lcCloseLog);
    EXPECT_EQ(form->LogFileName->text(), "Koravine.Log");
}

TEST_F(LogWriterTest, LinesAreUtf8EndingInCrLf)
{
    form->ReportLogOverwrite->setChecked(true);
    WriteLog({}, lcOpenLog);
    WriteLog(QString::fromUtf8("Folder: C:\\Résumé ✓"), lcLine);
    WriteLog({}, lcCloseLog);
    // Compares raw bytes, since lines() would decode the text and hide the encoding: é is C3 A9
    // and the check mark E2 9C 93. A hex escape takes in any hex digits that follow it, so take
    // care when changing the letters next to one.
    EXPECT_TRUE(
        bytes("Koravine.Log").contains("\r\nFolder: C:\\R\xC3\xA9sum\xC3\xA9 \xE2\x9C\x93\r\n"));
}

TEST_F(LogWriterTest, NothingIsWrittenWhileNoLogIsOpen)
{
    form->ReportLogOverwrite->setChecked(true);
    // The closing codes are in the list too: without an open log they must not create a file just
    // to hold a footer.
    for (int code :
         {lcCloseLog, lcAdded, lcUpdated, lcFileError, lcLine, lcClosePreReport, lcFolderCreated})
        WriteLog("text", code);
    EXPECT_FALSE(QFile::exists(hostPath("Koravine.Log")));
    EXPECT_FALSE(QFile::exists(hostPath("PreSync.Log")));
}

TEST_F(LogWriterTest, WithoutUseLogFileOnlyTheErrorLogIsWritten)
{
    form->ReportAppErrorsCheck->setChecked(true);
    form->UseLogFileCheck->setChecked(false);
    WriteLog({}, lcOpenLog);
    // With the box off, the opening code does not even set the open flag, so the errors below
    // arrive with no log open.
    EXPECT_EQ(LogFileOpen, 0);
    WriteLog("Could not create/goto folder: X:\\A", lcAppError);
    WriteLog("Could not create/goto folder: X:\\B", lcAppError);
    WriteLog({}, lcCloseLog);
    EXPECT_FALSE(QFile::exists(hostPath("Koravine.Log")));

    const QStringList errors = lines("KVError.LOG");
    // Each error appends three lines: a time stamp, the text and a blank line. Two errors make 6,
    // which also shows that the second does not replace the first.
    ASSERT_EQ(errors.size(), 6);
    EXPECT_TRUE(endsInDateTime(errors[0], "Error Reported: "));
    EXPECT_EQ(errors[1], "Could not create/goto folder: X:\\A");
    EXPECT_EQ(errors[2], "");
    EXPECT_TRUE(endsInDateTime(errors[3], "Error Reported: "));
    EXPECT_EQ(errors[4], "Could not create/goto folder: X:\\B");
    EXPECT_EQ(errors[5], "");
}

TEST_F(LogWriterTest, ALogThatCannotBeOpenedLosesItsLinesSilently)
{
    form->LogFileName->setText("NOFOLDER\\Run.Log");
    WriteLog({}, lcOpenLog);
    // The flag says that a run is between its opening and closing codes, not that a file is really
    // there. It is 1 here although the name points into a folder that cannot be used.
    EXPECT_EQ(LogFileOpen, 1);
    WriteLog("lost", lcLine);
    WriteLog({}, lcCloseLog);
    EXPECT_EQ(LogFileOpen, 0);

    // A read-only log stays as it was.
    form->LogFileName->setText("Koravine.Log");
    // An ordinary run first, so that there is content to compare after the file becomes read-only.
    WriteLog({}, lcOpenLog);
    WriteLog({}, lcCloseLog);
    const QByteArray before = bytes("Koravine.Log");
    ASSERT_TRUE(DosFs::fileSetAttr("C:\\KORAVINE\\Koravine.Log", DosFs::faReadOnly));
    WriteLog({}, lcOpenLog);
    WriteLog("lost", lcLine);
    WriteLog({}, lcCloseLog);
    EXPECT_EQ(bytes("Koravine.Log"), before);
    // Neither failure may bring up a message box.
    EXPECT_TRUE(app.dialogs().shown().isEmpty());
}

TEST_F(LogWriterTest, UseLogFileEnablesTheSyncLogsControls)
{
    const QList<QWidget *> logControls = {
        form->LogFileName,
        form->ViewLog,
        form->ReportLogOverwrite,
        form->ReportEmptyFoldersCheck,
        form->ReportUpdateFilesCheck,
        form->ReportAddedFilesCheck,
        form->ReportFileDateCheck,
        form->ReportFileTimeCheck,
        form->ReportFileSizeCheck,
        form->ReportFileErrorsCheck,
        form->ReportAppErrorsCheck,
        form->ReportDirectoryCreationCheck,
    };
    const QList<QWidget *> preReportControls = {form->PreReportFileName, form->ViewPreLog,
                                                form->ReportPreLogOverwrite};
    // The order matters: SetUp left the box on, so starting with false makes both steps real
    // changes. Setting a check box to the state it already has emits no signal, and the update
    // button would stay disabled.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        form->UpdateBatchItem->setEnabled(false);
        form->UseLogFileCheck->setChecked(on);
        for (QWidget *control : logControls)
            EXPECT_EQ(control->isEnabled(), on) << control->objectName().toStdString();
        // The pre-sync report does not depend on the box, so its controls stay enabled in both
        // rounds.
        for (QWidget *control : preReportControls)
            EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
        EXPECT_TRUE(form->UpdateBatchItem->isEnabled());
    }
}

// Does without the fixture, whose SetUp would switch the box on and hide what was read from the
// settings. The file is written in the callback so that it is in place when the form takes up its
// options.
TEST(LogWriterStartUp, StartUpAppliesTheBoxToTheLogControls)
{
    // A settings file that switches the log off leaves its controls disabled from the start.
    AppWindows app([](AppWindows &prepared) {
        prepared.writeSettingsFile("[Report Options]\r\nUseLogFile=0\r\n");
    });
    EXPECT_FALSE(MainSyncForm->UseLogFileCheck->isChecked());
    EXPECT_FALSE(MainSyncForm->LogFileName->isEnabled());
    EXPECT_FALSE(MainSyncForm->ReportDirectoryCreationCheck->isEnabled());
    EXPECT_TRUE(MainSyncForm->PreReportFileName->isEnabled());
}

TEST_F(LogWriterTest, OptionChangesEnableTheBatchItemsUpdateButton)
{
    // Each change has to be a real one to be noticed: toggle() flips whatever state the box has,
    // and the new name differs from the default Koravine.Log.
    const std::function<void()> changes[] = {
        [this] { form->LogFileName->setText("Other.Log"); },
        [this] { form->ReportLogOverwrite->toggle(); },
        [this] { form->ReportPreLogOverwrite->toggle(); },
    };
    for (const auto &change : changes) {
        // Disabled again before each change, so an earlier one cannot make a later check pass.
        form->UpdateBatchItem->setEnabled(false);
        change();
        EXPECT_TRUE(form->UpdateBatchItem->isEnabled());
    }
}

TEST_F(LogWriterTest, ViewButtonsShowTheLogsInTheTextViewer)
{
    // Has to exist before the clicks, since it collects the requests they send to the shell.
    Shell::Recorder recorder;
    form->LogFileName->setText("Koravine.Log");
    form->PreReportFileName->setText("PreSync.Log");
    form->ViewLog->click();
    form->ViewPreLog->click();
    const QList<Shell::Request> expected = {
        {Shell::Action::OpenTextFile, hostPath("Koravine.Log"), {}},
        {Shell::Action::OpenTextFile, hostPath("PreSync.Log"), {}},
    };
    EXPECT_EQ(recorder.requests(), expected);
}

TEST_F(LogWriterTest, ProgramsAreStartedAndOtherFilesShown)
{
    // A file is started when its last extension is BAT or EXE, in upper or lower case, and it is
    // executable. NOTES.BAT.TXT is shown despite its executable bit, and so is R.TXT, whose folder
    // name merely contains .EXE.
    const struct
    {
        QString path;
        bool executable;
        Shell::Action action;
    } cases[] = {
        {"C:\\KORAVINE\\CLEANUP.BAT", true, Shell::Action::StartProgram},
        {"C:\\KORAVINE\\Tool.Exe", true, Shell::Action::StartProgram},
        {"C:\\KORAVINE\\My Tools\\TOOL.EXE", true, Shell::Action::StartProgram},
        // Only an executable file is started; the name alone starts nothing.
        {"C:\\KORAVINE\\PLAIN.EXE", false, Shell::Action::OpenTextFile},
        {"C:\\KORAVINE\\NOTES.BAT.TXT", true, Shell::Action::OpenTextFile},
        {"C:\\KORAVINE\\X.EXE.D\\R.TXT", true, Shell::Action::OpenTextFile},
        {"C:\\KORAVINE\\Koravine.Log", false, Shell::Action::OpenTextFile},
        {"C:\\KORAVINE\\NOTES.TXT", false, Shell::Action::OpenTextFile},
    };
    for (const auto &c : cases) {
        const QString host = makeFile(c.path, {.content = "#!/bin/sh\n"});
        // The owner's execute bit is added to the permissions the file already has, so it stays
        // readable.
        if (c.executable)
            QFile::setPermissions(host, QFile::permissions(host) | QFile::ExeOwner);
        // Created anew in each round, so the single request counted below belongs to this file.
        Shell::Recorder recorder(false);
        EXPECT_TRUE(ViewTextFile(c.path));
        ASSERT_EQ(recorder.requests().size(), 1);
        EXPECT_EQ(recorder.requests()[0].action, c.action) << c.path.toStdString();
        // The shell is given the host path, not the DOS path passed to ViewTextFile.
        EXPECT_EQ(recorder.requests()[0].hostPath, app.drives().hostPath(c.path));
        EXPECT_TRUE(recorder.requests()[0].arguments.isEmpty());
    }
}
