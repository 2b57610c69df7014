// Deleting a folder's tree and removing a folder: what goes, what is listed, what stops it,
// and what is never touched (links' targets, the run's source).
#include "support/FileBuilder.h"
#include "support/app/AppWindows.h"

#include "core/engine/EngineState.h"
#include "core/reporting/ReportPages.h"
#include "engine/FolderTreeDeletion.h"
#include "engine/FolderTreeDeletionGuard.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosTime.h"
#include "platform/dosfs/FaultInjection.h"
#include "platform/dosfs/LocaleFormats.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "reporting/ReportForm1.h"
#include "reporting/ReportItems.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Runs DeleteFolderTree and RemoveFolder on real files behind mapped drive letters, then compares
// the disk with the report pages. The source list, RunActive, the protected source and the read
// fault are global state, so each test starts from the constructor's values and changes only what
// its case needs.
class FolderTreeDeletionTest : public ::testing::Test
{
protected:
    FolderTreeDeletionTest()
    {
        // The tests read their results from the report pages, so the report form has to be in use.
        MainSyncForm->UseReportForm->setChecked(true);
        // With the source on D:, the C:\T trees that most tests delete are neither the source nor
        // a folder that holds it, so the guard lets them go.
        MainSyncForm->DirectoryListBox1->setDirectory("D:\\");
        // While this is false DeleteFolderTree returns true and deletes nothing, so every test
        // that expects a deletion depends on it.
        RunActive = true;
    }
    ~FolderTreeDeletionTest() override
    {
        // Both settings are global; a value left here would still hold in the next test.
        SetProtectedSourceFolder({});
        DosFs::setFolderReadFault({});
    }

    bool exists(const QString &dosPath)
    {
        // QFileInfo::exists follows links and is false for a link whose target is missing. The
        // isSymLink test makes such a link count as present until it is deleted itself.
        const QFileInfo info(app.drives().hostPath(dosPath));
        return info.exists() || info.isSymLink();
    }

    // "file C:\T\A.TXT" or "folder C:\T\SUB", in the order the page holds them.
    QStringList deletions() const
    {
        QStringList listed;
        const ReportPageModel *page = ReportForm1->pages()->model(rpDeletions);
        for (qsizetype row = 0; row < page->lineCount(); ++row) {
            const TReportLine &line = page->line(row);
            // A folder's line already holds its full path in Folder, so Name is left off; a file's
            // Folder ends in a backslash and needs the name added.
            listed.append(line.Reason == "Folder Deleted" ? "folder " + line.Folder
                                                          : "file " + line.Folder + line.Name);
        }
        // Sorting frees the tests from the order of deletion. Expected lists must be written in
        // sorted order too, which puts every "file" entry before the "folder" entries.
        listed.sort();
        return listed;
    }

    QStringList messages() const { return ReportForm1->pages()->model(rpMessages)->texts(); }

    void link(const QString &target, const QString &linkDosPath)
    {
        // ASSERT_TRUE returns only from this helper. The test is marked as failed but goes on
        // without the link.
        ASSERT_TRUE(QFile::link(app.drives().hostPath(target), app.drives().hostPath(linkDosPath)));
    }

    // As a member this is built before the constructor body, which already uses MainSyncForm, and
    // is destroyed after the destructor body.
    AppWindows app;
};

} // namespace

TEST_F(FolderTreeDeletionTest, DeletesEveryFileAndSubFolderButNotTheFolderItself)
{
    // DOS times count in steps of two seconds, so a time with even seconds comes back from the
    // stamp unchanged.
    const qint32 stamp = DosFs::dateTimeToDos(QDateTime(QDate(1996, 1, 9), QTime(12, 0)));
    makeFile("C:\\T\\A.TXT", {.size = 10, .time = stamp});
    makeFile("C:\\T\\RO.TXT", {.attr = DosFs::faReadOnly | DosFs::faArchive});
    makeFile("C:\\T\\HID.TXT", {.attr = DosFs::faHidden});
    makeFile("C:\\T\\SUB\\B.TXT");
    makeFile("C:\\T\\SUB\\DEEP\\C.TXT");
    makeFolder("C:\\T\\EMPTY");

    EXPECT_TRUE(DeleteFolderTree("C:\\T\\"));

    EXPECT_TRUE(exists("C:\\T"));
    const QDir left(app.drives().hostPath("C:\\T"));
    // Without the Hidden and System flags a HID.TXT left behind would go unseen and the folder
    // would still count as empty.
    EXPECT_TRUE(
        left.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    // The read-only and the hidden file are listed like the others, and C:\T itself has no line
    // because it stays.
    EXPECT_EQ(deletions(),
              QStringList({"file C:\\T\\A.TXT", "file C:\\T\\HID.TXT", "file C:\\T\\RO.TXT",
                           "file C:\\T\\SUB\\B.TXT", "file C:\\T\\SUB\\DEEP\\C.TXT",
                           "folder C:\\T\\EMPTY", "folder C:\\T\\SUB", "folder C:\\T\\SUB\\DEEP"}));
    const ReportPageModel *page = ReportForm1->pages()->model(rpDeletions);
    // Rows with other names are passed over, so this loop cannot notice a missing row; the full
    // list compared above has already made sure that A.TXT and DEEP are there.
    for (qsizetype row = 0; row < page->lineCount(); ++row) {
        const TReportLine &line = page->line(row);
        if (line.Name == "A.TXT") {
            EXPECT_EQ(line.Size, 10);
            // The expected text is built from the same stamp with the current formats, so the
            // check holds under any locale.
            EXPECT_EQ(line.Date,
                      LocaleFormats::current().dateTimeToStr(DosFs::dosToDateTime(stamp)));
            EXPECT_EQ(line.Reason, "File Deleted");
        }
        if (line.Name == "DEEP") {
            EXPECT_EQ(line.Folder, "C:\\T\\SUB\\DEEP");
            EXPECT_EQ(line.Date, "---");
            EXPECT_EQ(line.Size, 0);
        }
    }
    // A deletion that succeeds leaves the flag set; one that fails clears it.
    EXPECT_TRUE(RunActive);
}

TEST_F(FolderTreeDeletionTest, DoesNothingWhileNoDeletionIsUnderWay)
{
    makeFile("C:\\T\\A.TXT");
    RunActive = false;
    // True means that nothing failed, not that the folder was emptied.
    EXPECT_TRUE(DeleteFolderTree("C:\\T"));
    EXPECT_TRUE(exists("C:\\T\\A.TXT"));
}

TEST_F(FolderTreeDeletionTest, TheFirstFailureIsReportedAndEndsTheWholeDeletion)
{
    // B stands between A.TXT and C.TXT and cannot be deleted.
    const struct
    {
        const char *what;
        std::function<void(AppWindows &)> spoil;
        const char *notice;
    } cases[] = {
        {"a folder that cannot be read",
         [](AppWindows &app) {
             makeFile("C:\\T\\B\\X.TXT");
             // The fault hook is given host paths, so the DOS path is translated before it is
             // compared. An answer of 0 lets a folder be read as usual.
             const QString locked = app.drives().hostPath("C:\\T\\B");
             DosFs::setFolderReadFault(
                 [locked](const QString &folder) { return folder == locked ? EACCES : 0; });
         },
         "Could Not Delete Folder:  C:\\T\\B"},
        {"a file gone before its turn",
         [](AppWindows &app) {
             makeFile("C:\\T\\B");
             // The path is worked out now and captured by value, because the queued lambda runs
             // after this function has returned. Removing the file at once would only keep it out
             // of the listing, and nothing would fail.
             const QString gone = app.drives().hostPath("C:\\T\\B");
             // The deletion's first poll lets the file vanish under it.
             QMetaObject::invokeMethod(
                 qApp, [gone] { QFile::remove(gone); }, Qt::QueuedConnection);
         },
         "Could Not Delete File:    C:\\T\\B"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a clean start: B is a folder in the first and a file in the second,
        // C.TXT outlives the failure, and the failure also leaves RunActive false.
        QDir(app.drives().hostPath("C:\\T")).removeRecursively();
        ClearReport();
        RunActive = true;
        makeFile("C:\\T\\A.TXT");
        makeFile("C:\\T\\C.TXT");
        c.spoil(app);
        // The answer has to be queued before the call, since the dialog comes up while
        // DeleteFolderTree is still running.
        app.dialogs().expectMessage(DialogService::idOk, c.notice);

        EXPECT_FALSE(DeleteFolderTree("C:\\T"));

        EXPECT_FALSE(RunActive);
        // A.TXT is gone and C.TXT remains, which shows that the deletion stopped at B and did not
        // skip it and carry on.
        EXPECT_EQ(deletions(), QStringList({"file C:\\T\\A.TXT"}));
        EXPECT_TRUE(exists("C:\\T\\C.TXT"));
        EXPECT_TRUE(messages().contains(c.notice));
        DosFs::setFolderReadFault({});
    }
}

TEST_F(FolderTreeDeletionTest, LinksGoAsThemselvesAndTheirTargetsStay)
{
    makeFile("D:\\KEEP\\K.TXT");
    // The target is read-only so that an attribute change made through the link on the way to
    // deleting it would show up here.
    makeFile("D:\\KEEP\\RO.TXT", {.attr = DosFs::faReadOnly | DosFs::faArchive});
    makeFile("C:\\T\\A.TXT");
    makeFolder("C:\\T\\SUB");
    link("D:\\KEEP", "C:\\T\\SUB\\LINKDIR");
    link("D:\\KEEP\\RO.TXT", "C:\\T\\LINKFILE");
    // This link points at nothing, so it can be neither read nor followed and has to be removed by
    // its own name.
    link("D:\\NOWHERE", "C:\\T\\DANGLING");

    EXPECT_TRUE(DeleteFolderTree("C:\\T"));

    for (const char *gone : {"C:\\T\\SUB", "C:\\T\\LINKFILE", "C:\\T\\DANGLING"})
        EXPECT_FALSE(exists(gone)) << gone;
    EXPECT_TRUE(exists("D:\\KEEP\\K.TXT"));
    EXPECT_EQ(DosFs::fileGetAttr("D:\\KEEP\\RO.TXT") & DosFs::faReadOnly, DosFs::faReadOnly);
    // The link to a folder is listed as a folder and the dangling one as a file. K.TXT has no
    // line, because the deletion does not go down into LINKDIR.
    EXPECT_EQ(deletions(),
              QStringList({"file C:\\T\\A.TXT", "file C:\\T\\DANGLING", "file C:\\T\\LINKFILE",
                           "folder C:\\T\\SUB", "folder C:\\T\\SUB\\LINKDIR"}));
}

TEST_F(FolderTreeDeletionTest, RefusesToStartOnAFolderLink)
{
    makeFile("D:\\KEEP\\K.TXT");
    link("D:\\KEEP", "C:\\LINK");
    EXPECT_FALSE(DeleteFolderTree("C:\\LINK"));
    EXPECT_TRUE(exists("D:\\KEEP\\K.TXT"));
    // The whole page is compared, so the refusal has to be the only message.
    EXPECT_EQ(messages(), QStringList({"Folder Not Deleted:       C:\\LINK"}));
}

TEST_F(FolderTreeDeletionTest, TakesTheFolderNamedExactly)
{
    makeFile("C:\\T\\Docs\\KEEP.TXT");
    // The test needs a file system that tells case apart; elsewhere Docs and docs would be one
    // folder and KEEP.TXT would go with it.
    QDir().mkpath(app.drives().hostPath("C:\\T\\docs"));
    QFile lower(app.drives().hostPath("C:\\T\\docs\\GO.TXT"));
    ASSERT_TRUE(lower.open(QIODevice::WriteOnly));
    lower.close();

    EXPECT_TRUE(DeleteFolderTree("C:\\T\\docs"));
    EXPECT_FALSE(exists("C:\\T\\docs\\GO.TXT"));
    EXPECT_TRUE(exists("C:\\T\\Docs\\KEEP.TXT"));

    // No folder has this exact name: nothing is there to delete.
    EXPECT_TRUE(DeleteFolderTree("C:\\T\\DOCS"));
    EXPECT_TRUE(exists("C:\\T\\Docs\\KEEP.TXT"));
}

TEST_F(FolderTreeDeletionTest, NeverTouchesTheSourceNorAFolderThatHoldsIt)
{
    DriveTable table = app.drives().table();
    // Z: becomes a second letter for the root of D:, so Z:\WORK\PROJ and D:\WORK\PROJ are the same
    // folder. A guard that compared only the path texts would miss this.
    table.setDrive('Z', app.drives().root('D'), DriveType::Fixed);
    DriveTable::install(table);

    const struct
    {
        const char *listShows; // the source folder list
        const char *runSource; // the run's own note of its source
        const char *deleted;
    } cases[] = {
        {"D:\\WORK\\PROJ", "", "D:\\WORK\\PROJ"},
        {"D:\\WORK\\PROJ", "", "D:\\WORK"},
        {"D:\\WORK\\PROJ", "", "D:\\"},
        {"Z:\\WORK\\PROJ", "", "D:\\WORK\\PROJ"},
        {"D:\\WORK\\PROJ", "", "Z:\\WORK"},
        {"C:\\", "Z:\\WORK\\PROJ", "D:\\WORK"},
        {"C:\\", "D:\\WORK\\PROJ\\", "D:\\WORK\\PROJ"},
    };
    // In the last two rows the list shows C:\, so only the run's own note can protect the source.
    // For example, with the note at Z:\WORK\PROJ, deleting D:\WORK is refused because that folder
    // holds the source under its other letter.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.listShows) + " / " + c.runSource + " / " + c.deleted);
        makeFile("D:\\WORK\\PROJ\\SRC.TXT");
        makeFile("D:\\WORK\\OTHER.TXT");
        ClearReport();
        // If the list did not move, the case would run against the wrong source, so the test stops
        // here.
        ASSERT_TRUE(MainSyncForm->DirectoryListBox1->setDirectory(c.listShows));
        SetProtectedSourceFolder(c.runSource);

        EXPECT_FALSE(DeleteFolderTree(c.deleted));

        EXPECT_TRUE(exists("D:\\WORK\\PROJ\\SRC.TXT"));
        EXPECT_TRUE(exists("D:\\WORK\\OTHER.TXT"));
        EXPECT_EQ(messages(), QStringList("Folder Not Deleted:       " + QString(c.deleted)));
    }

    // The folder is empty, so RemoveFolder can refuse it only because it is the source, seen here
    // through the other drive letter.
    makeFolder("D:\\EMPTYSRC");
    ASSERT_TRUE(MainSyncForm->DirectoryListBox1->setDirectory("Z:\\EMPTYSRC"));
    // The last case left its note behind; clearing it leaves the list as the only thing that names
    // the source.
    SetProtectedSourceFolder({});
    EXPECT_FALSE(RemoveFolder("D:\\EMPTYSRC"));
    EXPECT_TRUE(exists("D:\\EMPTYSRC"));
}

TEST_F(FolderTreeDeletionTest, AFolderInsideTheSourceMayGo)
{
    // A target inside the source is an ordinary set-up.
    makeFile("D:\\SRC\\A.TXT");
    // Protection works in one direction: the source and the folders above it are kept, but a
    // folder below it, such as BACKUP, can be emptied.
    makeFile("D:\\SRC\\BACKUP\\OLD\\A.TXT");
    ASSERT_TRUE(MainSyncForm->DirectoryListBox1->setDirectory("D:\\SRC"));
    EXPECT_TRUE(DeleteFolderTree("D:\\SRC\\BACKUP"));
    EXPECT_FALSE(exists("D:\\SRC\\BACKUP\\OLD"));
    EXPECT_TRUE(exists("D:\\SRC\\A.TXT"));
}

TEST_F(FolderTreeDeletionTest, RemoveFolderRemovesOnlyAnEmptyFolderWithADriveLetter)
{
    makeFolder("C:\\T\\EMPTY");
    makeFile("C:\\T\\FULL\\A.TXT");
    const struct
    {
        const char *folder;
        bool removed;
    } cases[] = {
        {"\\\\SERVER\\SHARE\\EMPTY", false},
        {"C:\\T\\MISSING", false},
        {"C:\\T\\FULL", false},
        {"C:\\T\\EMPTY\\", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        // The first three rows are refused for having no drive letter, for not existing and for
        // not being empty. The last shows that a closing backslash is accepted.
        EXPECT_EQ(RemoveFolder(c.folder), c.removed);
    }
    EXPECT_FALSE(exists("C:\\T\\EMPTY"));
    EXPECT_TRUE(exists("C:\\T\\FULL\\A.TXT"));
    // The closing backslash passed in is gone from the listed path.
    EXPECT_EQ(deletions(), QStringList({"folder C:\\T\\EMPTY"}));
    EXPECT_EQ(ReportForm1->pages()->model(rpDeletions)->line(0).Name, "EMPTY");
    // These refusals are told by the return value alone, unlike a refused tree deletion, which
    // also leaves a message.
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FolderTreeDeletionTest, TheCurrentFolderMovesToItsParentBeforeItGoes)
{
    makeFolder("C:\\T\\SUB");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(app.drives().hostPath("C:\\T\\SUB")));

    EXPECT_TRUE(DeleteFolderTree("C:\\T"));
    // Both sides are made canonical, since the current path may come back with links resolved
    // while the mapped drive's path still contains them.
    const QString now = QFileInfo(QDir::currentPath()).canonicalFilePath();
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow, after the value under test has been read.
    QDir::setCurrent(before);

    EXPECT_FALSE(exists("C:\\T\\SUB"));
    EXPECT_EQ(now, QFileInfo(app.drives().hostPath("C:\\T")).canonicalFilePath());
}
