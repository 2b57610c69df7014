/*
 * Drives the commands of the file and folder lists on the real windows, with the drives as folders
 * on the host disk, and then looks at the disk, the report pages and the dialogs shown. A test
 * makes its files, calls ShowPanes so that the lists pick them up, selects lines, queues the
 * dialog's answer and then sends the key or calls the command. Answers must be queued first,
 * because the dialogs open inside the command. The tag of a pop-up menu says which side a menu
 * command works on, 1 for the source and 2 for the target.
 */
#include "support/FileBuilder.h"
#include "support/HookRecorders.h"
#include "support/app/AppWindows.h"
#include "support/app/PaneLines.h"

#include "compression/ArchiveSides.h"
#include "core/engine/EngineState.h"
#include "core/reporting/ReportPages.h"
#include "engine/FolderTreeDeletionGuard.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StartupState.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosTime.h"
#include "platform/ui/Shell.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/Tag.h"
#include "reporting/ReportForm1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QTabBar>

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <unistd.h>

namespace {

// An old, fixed stamp, which keeps the files of these tests independent of the current time.
const qint32 kOld = DosFs::dateTimeToDos(QDateTime(QDate(1996, 1, 2), QTime(10, 0)));
// The number Linux systems usually give to the user and group "nobody".
constexpr int kNobody = 65534;

class PaneCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The starting options of every test here. Pop-up menus must be on, or a right-click would
        // leave the menu untouched.
        form->DisplayMessages->setChecked(false);
        form->EnablePopUpMenus1->setChecked(true);
        makeFolder("C:\\SRC");
        makeFolder("D:\\DST");
    }

    // Sets the selection and the current line apart from each other, since the commands treat them
    // differently: Delete goes by the selection, while the caption of Open goes by the current
    // line.
    void select(TFileListBox *pane, const QStringList &names, const QString &focus)
    {
        pane->clearSelection();
        // NoUpdate moves the current line without selecting it. An empty focus gives row -1, which
        // means no current line.
        pane->setCurrentRow(focus.isEmpty() ? -1 : PaneLine(pane, focus),
                            QItemSelectionModel::NoUpdate);
        for (const QString &name : names)
            pane->setRowSelected(PaneLine(pane, name), true);
    }

    QString host(const QString &dosPath) { return app.drives().hostPath(dosPath); }
    // Follows symbolic links, so a link whose target is gone counts as missing. To ask about the
    // link itself, use isSymLink.
    bool exists(const QString &dosPath) { return QFileInfo::exists(host(dosPath)); }

    // Gives each row of a report page as folder, name, colon and reason, so tests can count rows
    // or search them as text.
    QStringList pageLines(int page)
    {
        QStringList lines;
        const ReportPageModel *model = ReportForm1->pages()->model(page);
        for (qsizetype row = 0; row < model->lineCount(); ++row)
            lines << model->line(row).Folder + model->line(row).Name + ":"
                         + model->line(row).Reason;
        return lines;
    }

    // Makes the row with exactly this path the current one and returns false if the list does not
    // show it. Tests assert the result, so a folder command is not run on some other row.
    bool highlight(TDirectoryListBox *list, const QString &path)
    {
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(TDirectoryListBox::PathRole).toString() == path) {
                list->setCurrentRow(row);
                return true;
            }
        }
        return false;
    }

    // Packs the files with the zip program and then removes the originals, so the archive alone
    // holds them. A failed assertion leaves just this helper, and the calling test goes on.
    void zipInto(const QString &dosFolder, const QString &archive, const QStringList &names)
    {
        QProcess zip;
        // Running zip inside the folder stores bare names. With host paths the entries would carry
        // folders.
        zip.setWorkingDirectory(host(dosFolder));
        zip.start("zip", QStringList{"-q", archive} + names);
        ASSERT_TRUE(zip.waitForFinished());
        ASSERT_EQ(zip.exitCode(), 0);
        for (const QString &name : names)
            QFile::remove(host(dosFolder + "\\" + name));
    }

    // Lets an unprivileged user pass through every folder down to the drives.
    void openDrivesToOthers()
    {
        // Starts above the root of drive C: and climbs to "/". For a root of /tmp/x/c it opens
        // /tmp/x and then /tmp. Execute permission on a folder lets a user pass through without
        // listing it.
        for (QString folder = QFileInfo(app.drives().root('C')).absolutePath();
             folder != "/" && !folder.isEmpty(); folder = QFileInfo(folder).absolutePath())
            QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ExeOther);
        for (QChar letter : {QChar('C'), QChar('D')}) {
            // The capital X gives execute permission to folders and to files that already have it
            // for somebody, so plain files do not become programs.
            QProcess::execute("chmod", {"-R", "o+rX", app.drives().root(letter)});
        }
    }

    // Declared before the form pointer, which is read when the windows have been built.
    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

// Runs a step with the file system seeing an unprivileged user.
template<typename Step>
void asNobody(Step step)
{
    // Root ignores permission bits, so the step runs under another file system identity. setfsuid
    // affects the calling thread alone and leaves the process otherwise root, which is why the way
    // back below is allowed.
    setfsuid(kNobody);
    setfsgid(kNobody);
    step();
    // Goes back to 0 and not to a remembered id, so the helper expects to be used by root.
    setfsuid(0);
    setfsgid(0);
}

} // namespace

TEST_F(PaneCommands, FilePopUpCaptions)
{
    makeFile("C:\\SRC\\REPORT.TXT", {.attr = DosFs::faArchive | DosFs::faReadOnly});
    makeFile("C:\\SRC\\SETUP.BAT");
    // Just the last extension counts: this name contains ".BAT" but ends in ".TXT", so it has to
    // be viewed and not launched.
    makeFile("C:\\SRC\\NOTES.BAT.TXT");
    // A single "&" in a Qt menu text marks the shortcut letter and vanishes, so the caption must
    // show it doubled, as "R&&D.TXT".
    makeFile("C:\\SRC\\R&D.TXT");
    ShowPanes();
    TFileListBox *pane = form->SourceFileList;
    struct Case
    {
        // Selection and current line are given separately, because the two captions draw on
        // different ones.
        QStringList selected;
        QString current;
        QString open, del;
        bool openOn, delOn, detailsOn;
    };
    const Case cases[] = {
        {{}, "", "Open File", "Delete File", false, false, false},
        {{"REPORT.TXT"},
         "REPORT.TXT",
         "View: REPORT.TXT",
         "Delete File: REPORT.TXT",
         true,
         true,
         true},
        {{"SETUP.BAT"},
         "SETUP.BAT",
         "Launch: SETUP.BAT",
         "Delete File: SETUP.BAT",
         true,
         true,
         true},
        {{"NOTES.BAT.TXT"},
         "NOTES.BAT.TXT",
         "View: NOTES.BAT.TXT",
         "Delete File: NOTES.BAT.TXT",
         true,
         true,
         true},
        {{"R&D.TXT"}, "R&D.TXT", "View: R&&D.TXT", "Delete File: R&&D.TXT", true, true, true},
        // Delete names the selection, Open the line it opens.
        {{"SETUP.BAT"},
         "REPORT.TXT",
         "View: REPORT.TXT",
         "Delete File: SETUP.BAT",
         true,
         true,
         true},
        {{"REPORT.TXT", "SETUP.BAT", "NOTES.BAT.TXT"},
         "SETUP.BAT",
         "Launch: SETUP.BAT",
         "Delete 3 Files",
         false,
         true,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.del.toStdString());
        select(pane, c.selected, c.current);
        // The release of the right button fills in the captions and opens the menu. It is closed
        // at once, and the texts and states stay to be read.
        form->SourceFileListMouseUp(Qt::RightButton, QPoint(5, 5));
        form->FilePopUpMenu1->close();
        EXPECT_EQ(Tag(form->FilePopUpMenu1), 1);
        EXPECT_EQ(form->OpenFile1->text(), c.open);
        EXPECT_EQ(form->DeleteFile1->text(), c.del);
        // With three lines selected, Open keeps the caption of the current line but is disabled,
        // while Delete stays enabled and gives the count.
        EXPECT_EQ(form->OpenFile1->isEnabled(), c.openOn);
        EXPECT_EQ(form->DeleteFile1->isEnabled(), c.delOn);
        EXPECT_EQ(form->ShowFileDetails1->isEnabled(), c.detailsOn);
    }
    EXPECT_FALSE(form->ExpandFolder1->isEnabled());
    EXPECT_EQ(form->FilePopUpMenu1->actions().first(), form->OpenFile1);

    // A right-click on the target pane tags the target side; menus switched off: nothing.
    form->TargetFileListMouseUp(Qt::RightButton, QPoint(5, 5));
    form->FilePopUpMenu1->close();
    EXPECT_EQ(Tag(form->FilePopUpMenu1), 2);
    form->EnablePopUpMenus1->setChecked(false);
    // Had this click on the source pane done anything, the tag would have gone back to 1. The 2
    // left by the target pane shows that it was ignored.
    form->SourceFileListMouseUp(Qt::RightButton, QPoint(5, 5));
    EXPECT_EQ(Tag(form->FilePopUpMenu1), 2);
}

TEST_F(PaneCommands, DeleteAsksAboutAndDeletesTheSelection)
{
    struct Case
    {
        const char *name;
        QStringList selected;
        QString current;
        QString question; // empty: no question at all
        QStringList gone;
    };
    // The second row is the telling one: BUDGET.XLS is selected while REPORT.TXT is current, and
    // both the question and the deletion must go by the selection. The last row has a current line
    // but no selection, so nothing may be asked or deleted.
    const Case cases[] = {
        {"one selected and current",
         {"REPORT.TXT"},
         "REPORT.TXT",
         "Are you sure you want to delete \n\tFile: REPORT.TXT\n\tAttr: ar",
         {"REPORT.TXT"}},
        {"one selected, another current",
         {"BUDGET.XLS"},
         "REPORT.TXT",
         "Are you sure you want to delete \n\tFile: BUDGET.XLS\n\tAttr: a",
         {"BUDGET.XLS"}},
        {"three",
         {"REPORT.TXT", "BUDGET.XLS", "notes.txt"},
         "notes.txt",
         "Are you sure you want to delete these 3 files?",
         {"REPORT.TXT", "BUDGET.XLS", "notes.txt"}},
        {"none", {}, "REPORT.TXT", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The page keeps its rows between rounds. It is emptied so that its row count below equals
        // the number of files deleted in this round.
        ReportForm1->pages()->model(rpDeletions)->clear();
        // Made anew in each round, as earlier rounds deleted some of the files. This one is
        // read-only and must still be deleted after a Yes.
        makeFile("C:\\SRC\\REPORT.TXT",
                 {.time = kOld, .attr = DosFs::faArchive | DosFs::faReadOnly});
        makeFile("C:\\SRC\\BUDGET.XLS", {.time = kOld});
        makeFile("C:\\SRC\\notes.txt", {.time = kOld});
        ShowPanes();
        select(form->SourceFileList, c.selected, c.current);
        if (!c.question.isEmpty())
            app.dialogs().expectMessage(DialogService::idYes, c.question);
        // shown() also holds the dialogs of earlier rounds, so the new ones are counted from here.
        const qsizetype before = app.dialogs().shown().size();

        form->FileListKeyUp(form->SourceFileList, Qt::Key_Delete);

        ASSERT_EQ(app.dialogs().shown().size(), before + (c.question.isEmpty() ? 0 : 1));
        if (!c.question.isEmpty()) {
            // The queued text need only be a part of the message, as other tests here show. This
            // line compares the whole of it.
            EXPECT_EQ(app.dialogs().shown().last().text, c.question);
        }
        for (const QString name : {"REPORT.TXT", "BUDGET.XLS", "notes.txt"})
            EXPECT_EQ(exists("C:\\SRC\\" + name), !c.gone.contains(name)) << name.toStdString();
        EXPECT_EQ(pageLines(rpDeletions).size(), c.gone.size());
        // The pane must have been listed again: after deleting one file of three it shows two.
        EXPECT_EQ(form->SourceFileList->count(), 3 - c.gone.size());
        // The command has to leave the window ready for a run, also in the round where nothing was
        // selected and it did no work.
        EXPECT_TRUE(form->SyncButton->isEnabled());
        EXPECT_FALSE(RunActive);
        EXPECT_EQ(BusyCount, 0);
    }
}

TEST_F(PaneCommands, DeleteRemovesTheNameAndNothingBehindIt)
{
    // A link to a file outside the folder, a hard link, and two names that differ by case.
    const QString outside = makeFile("D:\\OUT\\SECRET.TXT", {.content = "secret"});
    // Makes a symbolic link inside the folder to a file outside it. Deleting through the link
    // would destroy the file in OUT.
    ASSERT_TRUE(QFile::link(outside, host("C:\\SRC\\LINK.TXT")));
    const QString shared = makeFile("D:\\OUT\\SHARED.TXT", {.content = "shared"});
    // Two names for one file. Removing HARD.TXT must take away this name and leave the content
    // readable under the other.
    ASSERT_EQ(::link(shared.toLocal8Bit().constData(), host("C:\\SRC\\HARD.TXT").toLocal8Bit()), 0);
    // The host file system tells these two names apart. Just the upper-case one is selected, so a
    // lookup that ignores case could delete the wrong file.
    makeFile("C:\\SRC\\a.txt", {.content = "lower"});
    makeFile("C:\\SRC\\A.TXT", {.content = "upper"});
    ShowPanes();
    select(form->SourceFileList, {"LINK.TXT", "HARD.TXT", "A.TXT"}, "A.TXT");
    app.dialogs().expectMessage(DialogService::idYes, "these 3 files?");
    form->FileListKeyUp(form->SourceFileList, Qt::Key_Delete);

    // Asks about the link itself. exists() would also be false if the target had been deleted and
    // the link left behind.
    EXPECT_FALSE(QFileInfo(host("C:\\SRC\\LINK.TXT")).isSymLink());
    EXPECT_EQ(readHostFile(outside), "secret");
    EXPECT_FALSE(exists("C:\\SRC\\HARD.TXT"));
    EXPECT_EQ(readHostFile(shared), "shared");
    EXPECT_FALSE(exists("C:\\SRC\\A.TXT"));
    EXPECT_EQ(readHostFile(host("C:\\SRC\\a.txt")), "lower");
}

TEST_F(PaneCommands, AFileThatCannotBeDeletedIsReportedAndKept)
{
    makeFile("C:\\SRC\\LOCKED\\KEEP.TXT", {.content = "keep"});
    openDrivesToOthers();
    // Deleting a file needs write permission on its folder, not on the file. Taking that from the
    // owner as well makes the deletion fail for any user but root.
    QFile::setPermissions(host("C:\\SRC\\LOCKED"),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    ShowPanes("C:\\SRC\\LOCKED");
    select(form->SourceFileList, {"KEEP.TXT"}, "KEEP.TXT");
    app.dialogs().expectMessage(DialogService::idYes, "File: KEEP.TXT");
    // Just the deletion runs as the other user. The selection and the queued answer are prepared
    // before.
    asNobody([&] { form->FileListKeyUp(form->SourceFileList, Qt::Key_Delete); });
    QFile::setPermissions(host("C:\\SRC\\LOCKED"), QFile::permissions(host("C:\\SRC")));

    EXPECT_EQ(readHostFile(host("C:\\SRC\\LOCKED\\KEEP.TXT")), "keep");
    // A failed deletion must not be listed as done. It leaves a line with the full path on the
    // message page instead.
    EXPECT_TRUE(pageLines(rpDeletions).isEmpty());
    EXPECT_TRUE(pageLines(rpMessages)
                    .join('\n')
                    .contains("Could not Delete File:    C:\\SRC\\LOCKED\\KEEP.TXT"))
        << pageLines(rpMessages).join('\n').toStdString();
}

TEST_F(PaneCommands, LongFolderPathsAreNeverCut)
{
    const QString longName(200, 'L');
    // The long path has 203 characters: "C:\" and 200 letters. Cut to 180 it keeps 177 letters and
    // loses the separator, so adding F.TXT names a file in the root of the drive. That file is
    // created below as a decoy.
    const QString cut = QString("C:\\" + longName).left(180);
    makeFile("C:\\" + longName + "\\F.TXT", {.content = "meant"});
    // What a folder held in 180 characters would name instead.
    makeFile(cut + "F.TXT", {.content = "other"});
    ShowPanes("C:\\" + longName);
    select(form->SourceFileList, {"F.TXT"}, "F.TXT");
    app.dialogs().expectMessage(DialogService::idYes, "File: F.TXT");
    form->FileListKeyUp(form->SourceFileList, Qt::Key_Delete);
    EXPECT_FALSE(exists("C:\\" + longName + "\\F.TXT"));
    // The decoy must survive, which shows that the path was used at its full length.
    EXPECT_EQ(readHostFile(host(cut + "F.TXT")), "other");

    // Delete Folder held its path in 75 characters.
    const QString folder = "C:\\" + QString(80, 'D');
    // The folder's path has 83 characters, and its first 75 are "C:\" with 72 letters. This
    // sibling really exists, so a cut path would delete a whole wrong folder.
    const QString sibling = folder.left(75);
    makeFile(folder + "\\IN.TXT");
    makeFile(sibling + "\\KEEP.TXT");
    ShowPanes();
    ASSERT_TRUE(form->DirectoryListBox1->setDirectory("C:\\"));
    // Both folders are rows of the same list. The comparison is on the full path, so the longer
    // one is chosen.
    ASSERT_TRUE(highlight(form->DirectoryListBox1, folder));
    SetTag(form->DirPopUpMenu1, 1);
    app.dialogs().expectMessage(DialogService::idYes, "Folder: " + folder + "\nand all");
    form->DeleteLocalDir();
    EXPECT_FALSE(exists(folder));
    EXPECT_TRUE(exists(sibling + "\\KEEP.TXT"));
    // The deleted folder can no longer be shown, so the list ends on its parent.
    EXPECT_EQ(form->DirectoryListBox1->directory(), "C:\\");
    EXPECT_TRUE(form->SyncButton->isEnabled());
    EXPECT_EQ(BusyCount, 0);
}

TEST_F(PaneCommands, DeleteFolderRefusesRootsAndSourcesAndNo)
{
    makeFile("C:\\DATA\\OLD\\X.TXT");
    makeFile("C:\\DATA\\RUN\\SRC\\Y.TXT");
    ShowPanes();
    // One setting serves all four attempts below, as they work on the source side.
    SetTag(form->DirPopUpMenu1, 1);

    // No: nothing goes, the list shows the folder offered.
    ASSERT_TRUE(form->DirectoryListBox1->setDirectory("C:\\DATA"));
    ASSERT_TRUE(highlight(form->DirectoryListBox1, "C:\\DATA\\OLD"));
    app.dialogs().expectMessage(DialogService::idNo, "Folder: C:\\DATA\\OLD");
    form->DeleteLocalDir();
    // The file inside is checked, not just the folder, because a deletion that began before the
    // answer would show here first.
    EXPECT_TRUE(exists("C:\\DATA\\OLD\\X.TXT"));
    EXPECT_EQ(form->DirectoryListBox1->directory(), "C:\\DATA\\OLD");

    // The folder that holds the last run's source.
    SetProtectedSourceFolder("C:\\DATA\\RUN\\SRC");
    ASSERT_TRUE(form->DirectoryListBox1->setDirectory("C:\\DATA"));
    // RUN is not the protected folder but one above it. Comparing for equal paths would miss that
    // deleting RUN takes SRC along.
    ASSERT_TRUE(highlight(form->DirectoryListBox1, "C:\\DATA\\RUN"));
    // The refusal is a plain message closed with OK, so there is no Yes that could override it.
    app.dialogs().expectMessage(DialogService::idOk, "source folder");
    form->DeleteLocalDir();
    EXPECT_TRUE(exists("C:\\DATA\\RUN\\SRC\\Y.TXT"));
    // The protected folder is kept outside the fixture, so it is cleared before the next steps and
    // tests.
    SetProtectedSourceFolder({});

    // E:\<name of C's folder> is drive C:'s root under another name.
    DriveTable table = app.drives().table();
    const QString cRoot = QFileInfo(app.drives().root('C')).canonicalFilePath();
    // Drive E: becomes the folder that contains C:'s root. If C: lies at /tmp/x/c, then E: is
    // /tmp/x and "E:\c" is all of drive C:.
    table.setDrive('E', QFileInfo(cRoot).absolutePath(), DriveType::Fixed);
    DriveTable::install(table);
    const QString alias = "E:\\" + QFileInfo(cRoot).fileName();
    ASSERT_TRUE(form->DirectoryListBox1->setDirectory("E:\\"));
    ASSERT_TRUE(highlight(form->DirectoryListBox1, alias));
    // By its name the alias is an ordinary folder one level below a root. Only a comparison of the
    // folders behind the names can reveal it.
    app.dialogs().expectMessage(DialogService::idOk, "root");
    form->DeleteLocalDir();
    EXPECT_TRUE(exists("C:\\DATA\\OLD\\X.TXT"));
    EXPECT_TRUE(exists("C:\\KORAVINE"));

    // The Yes case ends on the parent with the folder gone.
    ASSERT_TRUE(form->DirectoryListBox1->setDirectory("C:\\DATA"));
    ASSERT_TRUE(highlight(form->DirectoryListBox1, "C:\\DATA\\OLD"));
    app.dialogs().expectMessage(DialogService::idYes, "Folder: C:\\DATA\\OLD");
    form->DeleteLocalDir();
    EXPECT_FALSE(exists("C:\\DATA\\OLD"));
    // After Yes the list shows the parent, whereas after No it showed the folder that was offered.
    EXPECT_EQ(form->DirectoryListBox1->directory(), "C:\\DATA");
    // The report names the files inside the deleted folder as well.
    EXPECT_TRUE(pageLines(rpDeletions).join('\n').contains("X.TXT"));
}

TEST_F(PaneCommands, BatchPageFolderListsPopUp)
{
    makeFolder("C:\\SRC\\SUB");
    ShowPanes();
    form->TabSet1->setCurrentIndex(2);
    // The tab is chosen by its index. This assertion stops the test if the tabs are reordered and
    // the index means another page.
    ASSERT_EQ(form->TabSet1->tabText(2), "Build Batch Lists");
    ASSERT_TRUE(form->BatchSDirectoryList->setDirectory("C:\\SRC"));
    SetTag(form->DirPopUpMenu1, 1);
    // The answer is a host path, and the folder does not exist yet. The command has to create it
    // and show it under its DOS name.
    app.dialogs().expectDirectory(host("C:\\SRC\\NEWONE"));
    form->CreateDirectory1Click();
    EXPECT_TRUE(QFileInfo(host("C:\\SRC\\NEWONE")).isDir());
    EXPECT_EQ(form->BatchSDirectoryList->directory(), "C:\\SRC\\NEWONE");
    // On this page the new folder is opened in the page's own list. The main list of the same side
    // stays where it was.
    EXPECT_EQ(form->DirectoryListBox1->directory(), "C:\\SRC");

    // Refresh and Delete Folder from a batch page list work on the main list of that side.
    SetTag(form->DirPopUpMenu1, 1);
    form->RefreshFileListing1Click();
    EXPECT_EQ(form->DirectoryListBox1->directory(), "C:\\SRC");
    ASSERT_TRUE(highlight(form->DirectoryListBox1, "C:\\SRC\\SUB"));
    // The tag is set again before each command of this test, so none of them depends on what the
    // one before left in it.
    SetTag(form->DirPopUpMenu1, 1);
    app.dialogs().expectMessage(DialogService::idYes, "Folder: C:\\SRC\\SUB");
    form->DeleteLocalDir();
    EXPECT_FALSE(exists("C:\\SRC\\SUB"));
    form->TabSet1->setCurrentIndex(0);
}

TEST_F(PaneCommands, CreateFolderNamesFoldersExactly)
{
    makeFolder("C:\\SRC\\NEW");
    ShowPanes();
    SetTag(form->DirPopUpMenu1, 1);
    // Differs from the existing folder just by case. Taking "NEW" for the same folder would create
    // nothing and open the wrong one.
    app.dialogs().expectDirectory(host("C:\\SRC\\new"));
    form->CreateDirectory1Click();
    EXPECT_TRUE(QFileInfo(host("C:\\SRC\\new")).isDir());
    EXPECT_TRUE(QFileInfo(host("C:\\SRC\\NEW")).isDir());
    EXPECT_EQ(form->DirectoryListBox1->directory(), "C:\\SRC\\new");
}

TEST_F(PaneCommands, OpenStartsProgramsAndShowsTheRest)
{
    makeFile("C:\\SRC\\NOTES.BAT.TXT");
    // The folder's name contains ".EXE". Searching the whole path for an extension would take this
    // text file for a program.
    makeFile("C:\\X.EXE.D\\R.TXT");
    const QString tool = makeFile("C:\\My Tools\\TOOL.EXE", {.content = "#!/bin/sh\n"});
    // Makes the tool executable for its owner on the host, as a program that is to be started
    // would be.
    QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner);
    struct Case
    {
        QString folder, name;
        Shell::Action action;
    };
    const Case cases[] = {
        {"C:\\SRC", "NOTES.BAT.TXT", Shell::Action::OpenTextFile},
        {"C:\\X.EXE.D", "R.TXT", Shell::Action::OpenTextFile},
        {"C:\\My Tools", "TOOL.EXE", Shell::Action::StartProgram},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ShowPanes(c.folder);
        select(form->SourceFileList, {c.name}, c.name);
        // Records what the shell is asked to do, so the test can look at the requests. A new
        // recorder for each case starts the count at 0.
        Shell::Recorder recorder;
        form->FileListKeyUp(form->SourceFileList, Qt::Key_Return);
        ASSERT_EQ(recorder.requests().size(), 1);
        EXPECT_EQ(recorder.requests()[0].action, c.action);
        // The path must arrive in one piece. Split at the space in "My Tools", it would name
        // another file and turn the rest into arguments.
        EXPECT_EQ(recorder.requests()[0].hostPath, host(c.folder + "\\" + c.name));
        EXPECT_TRUE(recorder.requests()[0].arguments.isEmpty());
    }
    // Enter with two lines selected opens nothing.
    makeFile("C:\\SRC\\OTHER.TXT");
    ShowPanes();
    select(form->SourceFileList, {"NOTES.BAT.TXT", "OTHER.TXT"}, "OTHER.TXT");
    Shell::Recorder recorder;
    form->FileListKeyUp(form->SourceFileList, Qt::Key_Return);
    // Unlike Delete, Open works on a single line. With two selected it must not simply take the
    // current one.
    EXPECT_TRUE(recorder.requests().isEmpty());
}

TEST_F(PaneCommands, DetailsOfAFile)
{
    makeFile("C:\\SRC\\REPORT.TXT", {.size = 2048, .time = kOld});
    ShowPanes();
    select(form->SourceFileList, {"REPORT.TXT"}, "REPORT.TXT");
    // The details command is called without its menu having been opened, so the side has to be set
    // by hand.
    SetTag(form->FilePopUpMenu1, 1);
    app.dialogs().expectMessage(DialogService::idOk, "Name: \tREPORT.TXT");
    form->ShowFileDetails1Click();
    const QString text = app.dialogs().shown().last().text;
    // The lines of the message are separated by carriage returns alone, without line feeds.
    const QStringList lines = text.split('\r');
    ASSERT_EQ(lines.size(), 7) << text.toStdString();
    EXPECT_EQ(lines[0], "Detail File Information:" + QString(13, ' '));
    EXPECT_EQ(lines[1], QString(61, '-'));
    EXPECT_TRUE(lines[3].startsWith("Size: \t"));
    EXPECT_EQ(lines[6], "Attr: \ta");
    // The message was given a position of its own on the screen.
    EXPECT_TRUE(app.dialogs().shown().last().topLeft.has_value());
}

TEST_F(PaneCommands, ArchiveViewOpenUsesOnlyWhatWasExtracted)
{
    makeFile("C:\\SRC\\INSIDE.TXT", {.content = "inside"});
    // The archive bears the name of the folder it lies in, and after this call it alone holds
    // INSIDE.TXT.
    zipInto("C:\\SRC", "SRC.ZIP", {"INSIDE.TXT"});
    ShowPanes();
    form->SourceViewCompressed->setChecked(true);
    ASSERT_TRUE(ArchiveView(form->SourceFileList));
    ASSERT_EQ(form->SourceFileList->count(), 1);
    // The entry's name is taken from the pane, so the test selects exactly what the listing shows.
    const QString entry = form->SourceFileList->lineName(0);
    select(form->SourceFileList, {entry}, entry);
    {
        Shell::Recorder recorder;
        form->OpenFile1Click(form->SourceFileList);
        ASSERT_EQ(recorder.requests().size(), 1);
        EXPECT_EQ(recorder.requests()[0].action, Shell::Action::OpenTextFile);
        // The recorded path has to lead to a real file with the entry's content, which shows that
        // the entry was extracted before the request was made.
        EXPECT_EQ(readHostFile(recorder.requests()[0].hostPath), "inside");
    }
    // The archive lost its entry after the listing; a stale copy in the work folder stays shut.
    makeFile("C:\\SRC\\OTHER.TXT", {.content = "other"});
    // zip adds to an archive that already exists, so the old one must go first. Otherwise
    // INSIDE.TXT would still be in it.
    QFile::remove(host("C:\\SRC\\SRC.ZIP"));
    zipInto("C:\\SRC", "SRC.ZIP", {"OTHER.TXT"});
    Shell::Recorder recorder;
    // The pane has not been listed again and still offers INSIDE.TXT. Extraction now fails, and
    // the copy from the first opening must not be shown in its place.
    form->OpenFile1Click(form->SourceFileList);
    EXPECT_TRUE(recorder.requests().isEmpty());
    EXPECT_FALSE(pageLines(rpMessages).isEmpty());
    form->SourceViewCompressed->setChecked(false);
}

TEST_F(PaneCommands, ArchiveViewDeletionOfEveryEntryRemovesTheArchive)
{
    makeFile("C:\\SRC\\ONE.TXT", {.content = "1"});
    makeFile("C:\\SRC\\TWO.TXT", {.content = "2"});
    zipInto("C:\\SRC", "SRC.ZIP", {"ONE.TXT", "TWO.TXT"});
    ShowPanes();
    form->SourceViewCompressed->setChecked(true);
    ASSERT_EQ(form->SourceFileList->count(), 2);

    // One of two: the entry goes from the archive.
    const QString first = form->SourceFileList->lineName(0);
    select(form->SourceFileList, {first}, first);
    app.dialogs().expectMessage(DialogService::idYes, "File: " + first);
    form->FileListKeyUp(form->SourceFileList, Qt::Key_Delete);
    EXPECT_TRUE(exists("C:\\SRC\\SRC.ZIP"));
    // The pane was listed again from the changed archive and still shows the archive view.
    ASSERT_EQ(form->SourceFileList->count(), 1);
    EXPECT_TRUE(ArchiveView(form->SourceFileList));

    // A failed removal of the whole archive is reported and leaves it whole.
    const QString last = form->SourceFileList->lineName(0);
    select(form->SourceFileList, {last}, last);
    openDrivesToOthers();
    // Saved so that the folder gets back exactly its former mode, which the last step needs to be
    // able to remove the archive.
    const QFile::Permissions folderMode = QFile::permissions(host("C:\\SRC"));
    QFile::setPermissions(host("C:\\SRC"),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    app.dialogs().expectMessage(DialogService::idYes, "File: " + last);
    // This is the last entry, so deleting it means removing the archive file. That needs write
    // permission on SRC, which this user does not have.
    asNobody([&] { form->FileListKeyUp(form->SourceFileList, Qt::Key_Delete); });
    QFile::setPermissions(host("C:\\SRC"), folderMode);
    EXPECT_TRUE(exists("C:\\SRC\\SRC.ZIP"));
    EXPECT_TRUE(pageLines(rpMessages).join('\n').contains("SRC.ZIP"));
    // After the failure the pane stays in the archive view, so the same entry can be chosen again
    // below.
    EXPECT_TRUE(form->SourceViewCompressed->isChecked());

    // The last entry: the archive goes and the pane shows the folder.
    select(form->SourceFileList, {last}, last);
    app.dialogs().expectMessage(DialogService::idYes, "File: " + last);
    form->FileListKeyUp(form->SourceFileList, Qt::Key_Delete);
    EXPECT_FALSE(exists("C:\\SRC\\SRC.ZIP"));
    // With the archive gone there is nothing left to view, so the command switches the option off
    // itself.
    EXPECT_FALSE(form->SourceViewCompressed->isChecked());
    EXPECT_FALSE(ArchiveView(form->SourceFileList));
}

TEST_F(PaneCommands, ArchiveViewDeletionTakesExactlyTheSelectedEntries)
{
    // "data?.csv" is a legal host name, but read as a mask it also matches data1.csv and
    // data2.csv. Each file contains its own name.
    for (const QString name : {"a.txt", "A.TXT", "data?.csv", "data1.csv", "data2.csv"})
        makeFile("C:\\SRC\\" + name, {.content = name.toUtf8()});
    zipInto("C:\\SRC", "SRC.ZIP", {"a.txt", "A.TXT", "data?.csv", "data1.csv", "data2.csv"});
    ShowPanes();
    form->SourceViewCompressed->setChecked(true);
    ASSERT_EQ(form->SourceFileList->count(), 5);
    // Asks the unzip program for the names, so the check does not rely on the program's own
    // reading of the archive. Sorting puts capitals first: A.TXT comes before a.txt.
    auto entries = [&] {
        QProcess unzip;
        unzip.start("unzip", {"-Z1", host("C:\\SRC\\SRC.ZIP")});
        EXPECT_TRUE(unzip.waitForFinished());
        QStringList names =
            QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        names.sort();
        return names;
    };
    // Deletes the one line of that name (the last, when the listing shows two alike).
    auto deleteLine = [&](const QString &name) {
        // Stays -1 if no line has the name. The assertion below then leaves the lambda before a
        // row is used.
        int chosen = -1;
        for (int row = 0; row < form->SourceFileList->count(); ++row) {
            if (form->SourceFileList->lineName(row) == name)
                chosen = row;
        }
        ASSERT_NE(chosen, -1) << name.toStdString();
        form->SourceFileList->clearSelection();
        // Without NoUpdate, setting the current row also selects it, so this one call gives both
        // the selection and the current line.
        form->SourceFileList->setCurrentRow(chosen);
        app.dialogs().expectMessage(DialogService::idYes, "File: " + name);
        form->FileListKeyUp(form->SourceFileList, Qt::Key_Delete);
    };
    // The line named like a mask takes its own entry only.
    deleteLine("data?.csv");
    // Used as a mask, the name would have removed three entries and left two. Four must remain.
    EXPECT_EQ(entries(), (QStringList{"A.TXT", "a.txt", "data1.csv", "data2.csv"}));
    // One of two names that differ by case: that entry goes, the other stays.
    deleteLine("a.txt");
    // A match that ignores case would have taken A.TXT too, or in place of a.txt.
    EXPECT_EQ(entries(), (QStringList{"A.TXT", "data1.csv", "data2.csv"}));
    form->SourceViewCompressed->setChecked(false);
}
