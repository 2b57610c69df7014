// The report window's Delete: what the selected lines name goes, exactly that and nothing
// else, and the lines of what went leave the page.
#include "ReportWindowFixture.h"

#include "support/FileBuilder.h"
#include "support/ScopedHook.h"

#include "core/engine/EngineState.h"
#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/FaultInjection.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/zipkit/ZipKit.h"
#include "reporting/ReportForm1.h"
#include "reporting/ReportItems.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>

#include <gtest/gtest.h>

namespace {

// A line known by its text alone has no folder flag set; this text in place of the date is what
// marks it as a folder.
const QString kFolderDate = QStringLiteral("Folder-------------");

// Lines are put on a page, Delete runs against real files on the fixture's drives, and the tests
// then compare three things: the disk, the lines left on the page, and what was listed under
// Deletions and Messages.
class ReportPageDeletionTest : public ReportWindowFixture
{
protected:
    // The source folder has to exist before the list box is pointed at it. UnMatched is shown
    // because most tests put their lines there and Delete works on the page that is showing.
    ReportPageDeletionTest()
    {
        makeFolder("D:\\SRC");
        MainSyncForm->DirectoryListBox1->setDirectory("D:\\SRC");
        showPage(rpUnMatched);
    }
    // This is a global that one of the tests sets; left filled, it would decide which folder the
    // second list shows in the tests that follow.
    ~ReportPageDeletionTest() override { CurrentTargetFolder.clear(); }

    // A line as a saved report gives it back: its text alone.
    void putTextLine(int page, const QString &name, const QString &folder, bool isFolder = false)
    {
        TReportLine line;
        // Name, Folder and IsFolder keep their defaults, so the deletion has nothing but this text
        // to go by. The line goes straight into the model, so nothing fills those values in on the
        // way.
        line.Text = ReportPages::buildLineText(
            name, folder, "0", isFolder ? kFolderDate : QStringLiteral("1/2/96"), {}, page);
        pages->model(page)->insertLine(-1, line);
    }

    // Calls the handlers with a button as sender instead of the menu action, which skips the
    // question about the number of files. Tests of that question trigger the menu action.
    void deleteAll()
    {
        ReportForm1->SelectAll1Click(MainSyncForm->SyncButton);
        ReportForm1->Delete1Click(MainSyncForm->SyncButton);
    }

    QStringList lines(int page) const
    {
        QStringList names;
        const ReportPageModel *model = pages->model(page);
        for (qsizetype row = 0; row < model->lineCount(); ++row) {
            const TReportLine &line = model->line(row);
            // A text-only line has no name, so its whole text stands in for it.
            names.append(line.Name.isEmpty() ? line.Text : line.Name);
        }
        return names;
    }
    // Deleted files as folder and name, removed folders as their path.
    QStringList deletions() const
    {
        QStringList listed;
        const ReportPageModel *model = pages->model(rpDeletions);
        for (qsizetype row = 0; row < model->lineCount(); ++row) {
            const TReportLine &line = model->line(row);
            // A removed folder's line already holds the full path in Folder; adding the name would
            // repeat the last part.
            listed.append(line.IsFolder ? line.Folder : line.Folder + line.Name);
        }
        // Sorted so that the tests do not depend on the order in which things were deleted.
        listed.sort();
        return listed;
    }
    QStringList messages() const { return pages->model(rpMessages)->texts(); }

    // The link check is needed because exists() alone follows a link and would call one with a
    // lost target gone.
    bool exists(const QString &dosPath)
    {
        const QFileInfo info(app.drives().hostPath(dosPath));
        return info.exists() || info.isSymLink();
    }
    // Names taken exactly as given, folders too (makeFile finds a folder without regard to case).
    void makeExact(const QString &dosPath, bool folder = false)
    {
        const QString host = app.drives().hostPath(dosPath);
        // For a folder the path itself is created, for a file just the folders above it.
        ASSERT_TRUE(QDir().mkpath(folder ? host : QFileInfo(host).path()));
        if (folder)
            return;
        QFile file(host);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << host.toStdString();
    }
};

} // namespace

TEST_F(ReportPageDeletionTest, NothingHappensWithoutASelectionOnTheMessagesPageOrDuringARun)
{
    makeFile("C:\\T\\A.TXT");
    putLine(rpUnMatched, "A.TXT", "C:\\T\\");
    // Nothing is selected, and no question is queued either: Delete has to return before it asks.
    ReportForm1->Delete1->trigger();
    EXPECT_TRUE(exists("C:\\T\\A.TXT"));

    selectRows({0});
    // The flag is set by hand to look like a run in progress and is reset at once, because other
    // code and later tests read the same global.
    RunActive = true;
    ReportForm1->Delete1Click(ReportForm1->Delete1);
    RunActive = false;
    EXPECT_TRUE(exists("C:\\T\\A.TXT"));

    // The message's text is the path of a file that exists, so a Delete that read this page like
    // the others would find something to delete.
    AddReportItem({}, {}, {}, {}, "C:\\T\\A.TXT", rpMessages);
    showPage(rpMessages);
    selectRows({0});
    // The handler is called directly because the menu action is disabled on this page; the handler
    // has to refuse by itself.
    ReportForm1->Delete1Click(ReportForm1->Delete1);
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(ReportPageDeletionTest, TheMenuAsksFirstCountingTheSelectedLines)
{
    makeFile("C:\\T\\A.TXT");
    makeFile("C:\\T\\B.TXT");
    // The folder F is given a file so that deleting its line has to remove contents too.
    makeFile("C:\\T\\F\\C.TXT");
    showPage(rpUpdated);
    putLine(rpUpdated, "A.TXT", "C:\\T\\");
    putLine(rpUpdated, "F", "C:\\T\\", 0, true);
    putLine(rpUpdated, "B.TXT", "C:\\T\\");
    ReportForm1->SelectAll1->trigger();

    const QString question = "Are you sure you want to delete 3 file(s) and/or folder(s)?";
    // The question counts lines, not files: F counts once although a file lies inside it. After
    // No, both the disk and the page must be unchanged.
    app.dialogs().expectMessage(DialogService::idNo, question);
    ReportForm1->Delete1->trigger();
    EXPECT_TRUE(exists("C:\\T\\A.TXT"));
    EXPECT_TRUE(exists("C:\\T\\F\\C.TXT"));
    EXPECT_EQ(lines(rpUpdated).size(), 3);
    ASSERT_FALSE(app.dialogs().shown().isEmpty());
    EXPECT_EQ(app.dialogs().shown().last().messageKind, DialogService::MessageKind::Warning);
    EXPECT_EQ(app.dialogs().shown().last().buttons, DialogService::Yes | DialogService::No);

    app.dialogs().expectMessage(DialogService::idYes, question);
    // The second Delete action must ask the same question and do the same work as the first.
    ReportForm1->Delete2->trigger();
    EXPECT_FALSE(exists("C:\\T\\A.TXT"));
    EXPECT_FALSE(exists("C:\\T\\F"));
    EXPECT_TRUE(lines(rpUpdated).isEmpty());
    // Three lines give four entries, because the file inside F is listed as well as F itself.
    EXPECT_EQ(deletions(),
              QStringList({"C:\\T\\A.TXT", "C:\\T\\B.TXT", "C:\\T\\F", "C:\\T\\F\\C.TXT"}));
    // Delete must leave the status text and the run flag as they are when idle, or the window
    // would act as if a run were still going.
    EXPECT_EQ(MainSyncForm->StatusPanel->text(), "Ready");
    EXPECT_FALSE(RunActive);
}

TEST_F(ReportPageDeletionTest, LinesOfWhatWentLeaveThePageAndTheirSizes)
{
    makeFile("C:\\T\\A.TXT", {.size = 100});
    // Being read-only does not protect a file whose line was selected.
    makeFile("C:\\T\\RO.TXT", {.size = 250, .attr = DosFs::faReadOnly | DosFs::faArchive});
    makeFile("C:\\T\\C.TXT", {.size = 40});
    putLine(rpUnMatched, "A.TXT", "C:\\T\\", 100);
    putLine(rpUnMatched, "RO.TXT", "C:\\T\\", 250);
    putLine(rpUnMatched, "C.TXT", "C:\\T\\", 40);
    selectRows({0, 1});

    ReportForm1->Delete1Click(MainSyncForm->SyncButton);

    EXPECT_FALSE(exists("C:\\T\\A.TXT"));
    EXPECT_FALSE(exists("C:\\T\\RO.TXT"));
    EXPECT_TRUE(exists("C:\\T\\C.TXT"));
    EXPECT_EQ(lines(rpUnMatched), QStringList({"C.TXT"}));
    // 100 and 250 leave the page total of 390 and turn up as 350 under Deletions; the 40 of the
    // unselected line remains.
    EXPECT_EQ(ReportForm1->UnMatchedFileSizeTotal->text(), "40");
    EXPECT_EQ(ReportForm1->UnMatchedItemCount->text(), "1");
    const TReportLine &listed = pages->model(rpDeletions)->line(0);
    EXPECT_EQ(listed.Reason, "File Deleted");
    EXPECT_EQ(listed.Date, "1/2/96 10:00:00 AM");
    // Either deleted file may be listed first, so both sizes are accepted.
    EXPECT_TRUE(listed.Size == 100 || listed.Size == 250);
    EXPECT_EQ(ReportForm1->DeletionFileSizeTotal->text(), "350");
}

TEST_F(ReportPageDeletionTest, WhatCouldNotBeDeletedKeepsItsLineAndTheLinesAfterItStillGo)
{
    makeFile("C:\\T\\F\\LOCKED\\X.TXT");
    makeFile("C:\\T\\LATER.TXT");
    const QString locked = app.drives().hostPath("C:\\T\\F\\LOCKED");
    // Reading LOCKED fails with EACCES, whatever rights the test runs with. The comparison uses
    // the host path, so other folders are read as usual.
    const ScopedHook unreadable(DosFs::setFolderReadFault,
                                [locked](const QString &f) { return f == locked ? EACCES : 0; });
    // GONE.TXT was never created, so the first line fails at once. The folder fails through its
    // unreadable subfolder, and LATER.TXT shows that neither failure ends the loop.
    putLine(rpUnMatched, "GONE.TXT", "C:\\T\\");
    putLine(rpUnMatched, "F", "C:\\T\\", 0, true);
    putLine(rpUnMatched, "LATER.TXT", "C:\\T\\");
    app.dialogs().expectMessage(DialogService::idOk, "Cannot Delete File C:\\T\\GONE.TXT!");
    app.dialogs().expectMessage(DialogService::idOk, "Could Not Delete Folder:  C:\\T\\F\\LOCKED");

    deleteAll();

    // F keeps its line because LOCKED inside it could not be emptied.
    EXPECT_EQ(lines(rpUnMatched), QStringList({"GONE.TXT", "F"}));
    EXPECT_TRUE(exists("C:\\T\\F\\LOCKED\\X.TXT"));
    EXPECT_FALSE(exists("C:\\T\\LATER.TXT"));
    EXPECT_EQ(deletions(), QStringList({"C:\\T\\LATER.TXT"}));
    EXPECT_EQ(messages(), QStringList({"Cannot Delete File C:\\T\\GONE.TXT!",
                                       "Could Not Delete Folder:  C:\\T\\F\\LOCKED"}));
    // The lines that stay must not remain selected, or another Delete would act on them without a
    // new choice.
    EXPECT_TRUE(list()->selectionModel()->selectedRows().isEmpty());
}

TEST_F(ReportPageDeletionTest, DeletesExactlyWhatEachLineKept)
{
    const QString longFolder = "C:\\T\\" + QString(150, 'F') + "\\";
    const QString longName = QString(140, 'N') + ".TXT";
    // 5 + 150 + 1 for the folder and 140 + 4 for the name make 300. That is more than a line's
    // text can hold, so the path has to come from the values the line kept.
    ASSERT_EQ((longFolder + longName).size(), 300);
    // The neighbours are what a careless reading of the line would hit instead. For the long path
    // that is its first 180 characters: the folder's 156 and 24 letters of the name, a file that
    // really exists here.
    const struct
    {
        const char *what;
        QString name;
        QString folder;
        bool isFolder;
        QStringList others; // must stay
    } cases[] = {
        {"a file whose name holds ---", "PLAN---OLD.DOC", "C:\\T\\", false, {"C:\\T\\PLAN.DOC"}},
        {"a file in a folder whose name holds ---",
         "X.DOC",
         "C:\\T\\A---B\\",
         false,
         {"C:\\T\\A---B\\Y.DOC"}},
        {"a folder beside one that differs in case",
         "docs",
         "C:\\T\\",
         true,
         {"C:\\T\\Docs\\KEEP.TXT"}},
        {"a file beside one that differs in case", "a.txt", "C:\\T\\", false, {"C:\\T\\A.TXT"}},
        {"a path of 300 characters",
         longName,
         longFolder,
         false,
         {(longFolder + longName).left(180)}},
        {"a name with blanks around it", "  SPACE.TXT ", "C:\\T\\", false, {"C:\\T\\SPACE.TXT"}},
        {"a folder with a trailing blank", "OLD ", "C:\\T\\", true, {"C:\\T\\OLD\\KEEP.TXT"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ClearReport();
        // Starts from an empty folder, so that no file of an earlier case can act as a neighbour
        // in this one.
        QDir(app.drives().hostPath("C:\\T")).removeRecursively();
        const QString path = c.folder + c.name;
        // A folder case gets a file inside, so the folder cannot be removed without being emptied
        // first.
        makeExact(c.isFolder ? path + "\\IN.TXT" : path);
        for (const QString &other : c.others)
            makeExact(other);
        putLine(rpUnMatched, c.name, c.folder, 0, c.isFolder);

        deleteAll();

        EXPECT_FALSE(exists(path));
        for (const QString &other : c.others)
            EXPECT_TRUE(exists(other)) << other.toStdString();
        // Tested with contains() because a folder case also lists the IN.TXT that was in it.
        EXPECT_TRUE(deletions().contains(path));
        EXPECT_TRUE(lines(rpUnMatched).isEmpty());
        EXPECT_TRUE(messages().isEmpty());
    }
}

TEST_F(ReportPageDeletionTest, LinksGoAsThemselvesAndWhatTheyLeadToStays)
{
    // Both lead into the source folder, which must come to no harm.
    makeFile("D:\\SRC\\K.TXT");
    // The target is read-only so that a deletion which clears the attribute through the link
    // leaves a visible trace.
    makeFile("D:\\SRC\\RO.TXT", {.attr = DosFs::faReadOnly | DosFs::faArchive});
    makeFolder("C:\\T");
    const auto link = [this](const char *target, const char *name) {
        ASSERT_TRUE(QFile::link(app.drives().hostPath(target), app.drives().hostPath(name)));
    };
    link("D:\\SRC", "C:\\T\\LINK");
    link("D:\\SRC\\RO.TXT", "C:\\T\\ROLINK");
    // The link to a folder is put as a folder line. Walking into it would delete the source files,
    // so the link itself has to be removed without looking inside.
    putLine(rpUnMatched, "LINK", "C:\\T\\", 0, true);
    putLine(rpUnMatched, "ROLINK", "C:\\T\\");

    deleteAll();

    EXPECT_FALSE(exists("C:\\T\\LINK"));
    EXPECT_FALSE(exists("C:\\T\\ROLINK"));
    EXPECT_TRUE(exists("D:\\SRC\\K.TXT"));
    // The attribute must still be set on the target, since deleting the link gives no reason to
    // touch it.
    EXPECT_EQ(DosFs::fileGetAttr("D:\\SRC\\RO.TXT") & DosFs::faReadOnly, DosFs::faReadOnly);
    // Two entries and no more: nothing from inside D:\SRC may be listed as deleted along with
    // LINK.
    EXPECT_EQ(deletions(), QStringList({"C:\\T\\LINK", "C:\\T\\ROLINK"}));
    EXPECT_TRUE(lines(rpUnMatched).isEmpty());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ReportPageDeletionTest, ArchiveEntriesLeaveTheirFoldersArchiveOneCallPerRun)
{
    ZipKit *kit = MainSyncForm->ZipControl;
    const auto makeArchive = [kit](const QString &folder, const QStringList &names) {
        QStringList files;
        for (const QString &name : names) {
            makeFile(folder + "\\" + name, {.size = 10});
            files.append(folder + "\\" + name);
        }
        // The archive lies in the folder and takes its name. mid(3) drops the drive and backslash,
        // so D:\X gives D:\X\X.ZIP, which is where Delete looks for it.
        kit->setZipFileName(folder + "\\" + folder.mid(3) + ".ZIP");
        kit->setFilesToProcess(files);
        // Entries are stored as bare names, which is how the lines name them.
        kit->setUsePaths(false);
        ASSERT_EQ(kit->AddFiles(ZipKit::xpmPlain), 0);
    };
    const auto entries = [kit](const QString &archive) {
        QStringList names;
        // The kit reports entries through a signal while it lists. The connection has to be cut
        // before returning, because the slot writes to a local list.
        const auto connection = QObject::connect(
            kit, &ZipKit::Listing, [&names](const QString &name) { names.append(name); });
        kit->setZipFileName(archive);
        kit->ListArchive();
        QObject::disconnect(connection);
        names.sort();
        return names;
    };
    makeArchive("D:\\X", {"a.txt", "b.txt", "d.txt", "e.txt"});
    makeArchive("D:\\Y", {"c.txt", "f.txt"});

    showPage(rpUpdated);
    // In archive state the page's lines name entries of the folder's archive instead of files on
    // disk.
    pages->setArchiveState(rpUpdated, true);
    putLine(rpUpdated, "a.txt", "D:\\X\\");
    putLine(rpUpdated, "b.txt", "D:\\X\\");
    putLine(rpUpdated, "c.txt", "D:\\Y\\");
    // This line returns to X after one for Y, so the archive has to be chosen anew whenever the
    // folder changes; otherwise d.txt would be looked for in Y.ZIP.
    putLine(rpUpdated, "d.txt", "D:\\X\\");
    // The folder exists but holds no archive, so the kit fails there and the message names the
    // file it was to work on.
    makeFolder("D:\\NONE");
    putLine(rpUpdated, "g.txt", "D:\\NONE\\");
    app.dialogs().expectMessage(DialogService::idOk, "D:\\NONE\\NONE.ZIP");
    deleteAll();

    EXPECT_EQ(entries("D:\\X\\X.ZIP"), QStringList({"e.txt"}));
    EXPECT_EQ(entries("D:\\Y\\Y.ZIP"), QStringList({"f.txt"}));
    // The files beside the archives are not what the lines named.
    for (const char *file : {"D:\\X\\a.txt", "D:\\X\\d.txt", "D:\\Y\\c.txt"})
        EXPECT_TRUE(exists(file)) << file;
    // An archive the kit could not work on keeps its lines.
    EXPECT_EQ(lines(rpUpdated), QStringList({"g.txt"}));
    // Entries taken out of an archive are not listed as deleted files.
    EXPECT_TRUE(deletions().isEmpty());
}

TEST_F(ReportPageDeletionTest, AConfirmedStopLeavesTheLinesNotReached)
{
    makeFile("C:\\T\\A.TXT");
    makeFile("C:\\T\\B.TXT");
    putLine(rpUnMatched, "A.TXT", "C:\\T\\");
    putLine(rpUnMatched, "B.TXT", "C:\\T\\");
    // The stop is requested before Delete starts, so it is confirmed before the first file is
    // handled and both files stay with their lines.
    StopLevel = slRequested;
    app.dialogs().expectMessage(DialogService::idYes, "terminate the current operation");

    deleteAll();
    // Reset because the stop level is a global and would interrupt whatever runs next.
    StopLevel = slNone;

    EXPECT_TRUE(exists("C:\\T\\A.TXT"));
    EXPECT_TRUE(exists("C:\\T\\B.TXT"));
    EXPECT_EQ(lines(rpUnMatched), QStringList({"A.TXT", "B.TXT"}));
}

TEST_F(ReportPageDeletionTest, TheFolderListsShowTheirFoldersAgain)
{
    makeFolder("C:\\TGT");
    const struct
    {
        const char *currentTarget;
        const char *shown;
    } cases[] = {{"", "D:\\SRC"}, {"C:\\TGT", "C:\\TGT"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.currentTarget);
        // Made again in each round, since the round before has deleted it.
        makeFile("C:\\T\\A.TXT");
        putLine(rpUnMatched, "A.TXT", "C:\\T\\");
        CurrentTargetFolder = c.currentTarget;
        // The second list is moved to the folder being deleted from, which is neither of the
        // expected ones, so a list that was not set back would be noticed.
        MainSyncForm->DirectoryListBox2->setDirectory("C:\\T");
        deleteAll();
        EXPECT_EQ(MainSyncForm->DirectoryListBox1->directory(), "D:\\SRC");
        EXPECT_EQ(MainSyncForm->DirectoryListBox2->directory(), c.shown);
    }
}

TEST_F(ReportPageDeletionTest, ALineWithoutItsValuesIsTakenOnlyWhenItsTextIsBeyondDoubt)
{
    makeFile("C:\\T\\PLAIN.TXT");
    makeFile("C:\\T\\OLD\\IN.TXT");
    // Both spellings exist and the line says "docs" exactly, yet the text alone does not settle
    // which is meant, so it is refused. A line that kept its values does delete "docs" beside
    // "Docs".
    makeExact("C:\\T\\Docs\\A.TXT");
    makeExact("C:\\T\\docs\\B.TXT");
    putTextLine(rpUnMatched, "PLAIN.TXT", "C:\\T\\");
    putTextLine(rpUnMatched, "OLD", "C:\\T\\", true);
    putTextLine(rpUnMatched, "docs", "C:\\T\\", true);

    deleteAll();

    EXPECT_FALSE(exists("C:\\T\\PLAIN.TXT"));
    EXPECT_FALSE(exists("C:\\T\\OLD"));
    EXPECT_TRUE(exists("C:\\T\\Docs\\A.TXT"));
    EXPECT_TRUE(exists("C:\\T\\docs\\B.TXT"));
    EXPECT_EQ(deletions(), QStringList({"C:\\T\\OLD", "C:\\T\\OLD\\IN.TXT", "C:\\T\\PLAIN.TXT"}));
    EXPECT_EQ(messages(), QStringList({"Folder Not Deleted:       C:\\T\\docs"}));
    ASSERT_EQ(lines(rpUnMatched).size(), 1);
    // The refused line has no name of its own, so lines() returns its full text, which begins with
    // the name.
    EXPECT_TRUE(lines(rpUnMatched).first().startsWith("docs"));
}

TEST_F(ReportPageDeletionTest, DeleteIsOfferedOnlyOnPagesWhoseLinesNameFiles)
{
    for (int page = 0; page < kReportPageCount; ++page) {
        SCOPED_TRACE(page);
        showPage(page);
        // Deletions lists what is already gone and Messages holds free text, so neither offers
        // Delete.
        const bool offered = page == rpAdded || page == rpUpdated || page == rpUnMatched;
        EXPECT_EQ(ReportForm1->Delete1->isEnabled(), offered);
        EXPECT_EQ(ReportForm1->Delete2->isEnabled(), offered);
    }
}

TEST_F(ReportPageDeletionTest, TheUnMatchedPageTellsHowToFillIt)
{
    // Starting from another page makes showing UnMatched a real change of page, which is what
    // brings up the message.
    showPage(rpAdded);
    MainSyncForm->ListUnMatchedFiles->setChecked(false);
    app.dialogs().expectMessage(
        DialogService::idOk,
        "You must enable the \"List UnMatched Target Files\" optionin the \"Misc File Options\" "
        "screen prior to running the Synchronization in order to view any UnMatched files.");
    showPage(rpUnMatched);
    // The message informs and does not block: the page is shown all the same.
    EXPECT_EQ(ReportForm1->TabbedNotebook1->currentIndex(), int(rpUnMatched));
    EXPECT_EQ(app.dialogs().shown().last().messageKind, DialogService::MessageKind::Information);
}

TEST_F(ReportPageDeletionTest, SelectAllSelectsEveryLineUnlessARunIsActive)
{
    for (const char *name : {"A.TXT", "B.TXT", "C.TXT"})
        putLine(rpUnMatched, name, "C:\\T\\");
    // Select All must do nothing while a run is active. The flag is reset before the checks, and
    // the same action then selects the three lines.
    RunActive = true;
    ReportForm1->SelectAll1->trigger();
    RunActive = false;
    EXPECT_TRUE(list()->selectionModel()->selectedRows().isEmpty());
    ReportForm1->SelectAll1->trigger();
    EXPECT_EQ(list()->selectionModel()->selectedRows().size(), 3);
}
