/*
 * Tests how missing target folders are created, logged, recorded and removed again.
 * CreateDirectory on the main form makes the missing levels of a path and records them in the
 * global DirDelList, which RemoveCreatedFolders later works through and empties.
 * GotoTargetSubFolder turns a batch target into the folder to be used, adding the source's last
 * folder name when that option is on. The fixture keeps a sync log open around each test, and
 * reading its body closes it.
 */
#include "support/FileBuilder.h"
#include "support/app/AppWindows.h"

#include "core/reporting/ReportPages.h"
#include "engine/TargetFolders.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosFileOps.h"
#include "reporting/LogWriter.h"
#include "reporting/ReportForm1.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class TargetFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DirDelList.clear();
        form->UseLogFileCheck->setChecked(true);
        form->ReportDirectoryCreationCheck->setChecked(true);
        form->ReportAppErrorsCheck->setChecked(true);
        WriteLog({}, lcOpenLog);
        // Made by the test support and not by CreateDirectory, so it is neither recorded nor
        // logged, and tests can expect an empty list and log.
        makeFolder("D:\\BACKUP");
    }

    void TearDown() override
    {
        // A test that called logBody() has closed the log already, so a second close has to be
        // harmless.
        WriteLog({}, lcCloseLog);
        DirDelList.clear();
    }

    QStringList fileLines(const QString &name) const { return app.programFileLines(name); }

    // What the run logged between the sync log's header and footer.
    QStringList logBody()
    {
        // The log is closed before it is read, so call this after the last action whose lines
        // matter.
        WriteLog({}, lcCloseLog);
        return app.logBody();
    }

    QStringList messages() const { return ReportForm1->pages()->model(rpMessages)->texts(); }

    bool exists(const QString &dosPath) { return QDir(app.drives().hostPath(dosPath)).exists(); }

    AppWindows app;
    // Declared after app because members are initialised in order: the global is read once
    // AppWindows has been constructed.
    TMainSyncForm *form = MainSyncForm;
};

} // namespace

TEST_F(TargetFolders, EachNewLevelIsCreatedAndLoggedParentFirst)
{
    EXPECT_TRUE(form->CreateDirectory("D:\\BACKUP\\A\\B", form->SyncButton));
    EXPECT_TRUE(exists("D:\\BACKUP\\A\\B"));
    // D:\BACKUP exists, so only the two levels below it are recorded. Removal depends on parents
    // coming first, since it goes through the list backwards.
    EXPECT_EQ(DirDelList, QStringList({"D:\\BACKUP\\A", "D:\\BACKUP\\A\\B"}));
    EXPECT_EQ(logBody(),
              QStringList({"Creating Folder: D:\\BACKUP\\A", "Creating Folder: D:\\BACKUP\\A\\B"}));
}

TEST_F(TargetFolders, AnExistingFolderNeedsNothing)
{
    for (const QString path : {"D:\\BACKUP", "d:\\backup\\", "D:\\"})
        EXPECT_TRUE(form->CreateDirectory(path, form->SyncButton)) << path.toStdString();
    EXPECT_TRUE(DirDelList.isEmpty());
    EXPECT_TRUE(logBody().isEmpty());
}

TEST_F(TargetFolders, ADoubledBackslashAfterTheColonCountsOnce)
{
    EXPECT_TRUE(form->CreateDirectory("D:\\\\BACKUP\\NEW", form->SyncButton));
    EXPECT_TRUE(exists("D:\\BACKUP\\NEW"));
    EXPECT_EQ(DirDelList, QStringList{"D:\\BACKUP\\NEW"});
    EXPECT_EQ(logBody(), QStringList{"Creating Folder: D:\\BACKUP\\NEW"});
}

TEST_F(TargetFolders, ADriveThatIsNotThereIsReported)
{
    EXPECT_FALSE(form->CreateDirectory("X:\\BACKUP", form->SyncButton));
    // The hint about the drive goes to the messages page only; the sync log and the error log get
    // just the second line.
    EXPECT_EQ(messages(), QStringList({"Possible disconnected drive: X",
                                       "Could not create/goto folder: X:\\BACKUP"}));
    EXPECT_TRUE(DirDelList.isEmpty());
    EXPECT_EQ(logBody(), QStringList{"Could not create/goto folder: X:\\BACKUP"});
    const QStringList errors = fileLines("KVError.LOG");
    // An assertion, because the lines below index into the list.
    ASSERT_EQ(errors.size(), 3);
    EXPECT_TRUE(errors[0].startsWith("Error Reported: "));
    EXPECT_EQ(errors[1], "Could not create/goto folder: X:\\BACKUP");
    EXPECT_EQ(errors[2], "");
}

TEST_F(TargetFolders, APreSyncReportNeedsItsFoldersAndLeavesNoneBehind)
{
    // The sender selects the wording: this button logs "Need to Create Folder", SyncButton
    // "Creating Folder".
    EXPECT_TRUE(form->CreateDirectory("D:\\BACKUP\\NEW", form->PreReportButton));
    EXPECT_EQ(logBody(), QStringList{"Need to Create Folder: D:\\BACKUP\\NEW"});
    RemoveCreatedFolders();
    EXPECT_FALSE(exists("D:\\BACKUP\\NEW"));
    EXPECT_TRUE(exists("D:\\BACKUP"));
}

TEST_F(TargetFolders, RemovalTakesEmptyCreatedFoldersNewestFirst)
{
    // The three calls record A, A\B, A\B\C, KEPT, KEPT\EMPTY and KEPT\FILLED. Going backwards,
    // FILLED stays because of its file, EMPTY goes, KEPT stays because it still holds FILLED, then
    // C, B and A go. Oldest first, A would not yet be empty when its turn came.
    form->CreateDirectory("D:\\BACKUP\\A\\B\\C", form->SyncButton);
    form->CreateDirectory("D:\\BACKUP\\KEPT\\EMPTY", form->SyncButton);
    form->CreateDirectory("D:\\BACKUP\\KEPT\\FILLED", form->SyncButton);
    makeFile("D:\\BACKUP\\KEPT\\FILLED\\COPY.TXT", {.size = 10});

    RemoveCreatedFolders();
    // Folders that had to stay are dropped from the list too, so a second call would not try them
    // again.
    EXPECT_TRUE(DirDelList.isEmpty());
    EXPECT_FALSE(exists("D:\\BACKUP\\A"));
    EXPECT_FALSE(exists("D:\\BACKUP\\KEPT\\EMPTY"));
    EXPECT_TRUE(exists("D:\\BACKUP\\KEPT\\FILLED"));
    EXPECT_TRUE(exists("D:\\BACKUP"));
    EXPECT_EQ(form->StatusPanel->text(), "Working.....");
}

TEST_F(TargetFolders, BatchTargetsGetTheSourceFoldersSubFolder)
{
    form->SyncSource->setText("C:\\DOCS");
    // With C:\DOCS as the source, DOCS is appended only if the option is on and the target does
    // not already end in that name, in any case. An empty answer means the target could not be
    // reached.
    const struct
    {
        bool option;
        QString target;
        QString answer;
    } cases[] = {
        {false, "D:\\BACKUP", "D:\\BACKUP"},
        {true, "D:\\BACKUP", "D:\\BACKUP\\DOCS"},
        {true, "D:\\BACKUP\\docs", "D:\\BACKUP\\docs"},
        {true, "X:\\BACKUP", ""},
    };
    for (const auto &c : cases) {
        form->CreateSubFolder->setChecked(c.option);
        EXPECT_EQ(GotoTargetSubFolder(c.target), c.answer) << c.target.toStdString();
    }
    EXPECT_TRUE(exists("D:\\BACKUP\\DOCS"));
    // The answer keeps the caller's lower-case spelling, but no second folder differing only in
    // case may appear beside DOCS.
    EXPECT_FALSE(exists("D:\\BACKUP\\docs"));
}

TEST_F(TargetFolders, SubFoldersAreLoggedAsCreatedInAPreSyncReportToo)
{
    // The trailing backslash must not lead to an empty sub-folder name; DOCS is still the last
    // part.
    form->SyncSource->setText("C:\\DOCS\\");
    form->CreateSubFolder->setChecked(true);
    EXPECT_EQ(GotoTargetSubFolder("D:\\BACKUP"), "D:\\BACKUP\\DOCS");
    EXPECT_EQ(logBody(), QStringList{"Creating Folder: D:\\BACKUP\\DOCS"});
}
