// Unmatched deletion: target folders collected on the UnMatched page, then everything the
// page names deleted at the end of a run, after the countdown warning.
#include "support/FileBuilder.h"
#include "support/app/AppWindows.h"

#include "core/engine/EngineState.h"
#include "core/reporting/ReportPages.h"
#include "engine/FileDelTimer.h"
#include "engine/FolderTreeDeletionGuard.h"
#include "engine/UnmatchedDeletion.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/Tag.h"
#include "reporting/ReportForm1.h"
#include "reporting/ReportItems.h"
#include "support/QtPrinters.h"

#include <QFileInfo>
#include <QSignalBlocker>

#include <gtest/gtest.h>

namespace {

// Starts each test with the options on that collecting needs, Delete Unmatched on with a delay of
// 0, and the two folder lists showing D:\SRC as source and C:\TGT as target. Tests that want
// another delay or source change it themselves.
class UnmatchedDeletionTest : public ::testing::Test
{
protected:
    UnmatchedDeletionTest()
    {
        for (QCheckBox *box : {MainSyncForm->UseReportForm, MainSyncForm->ListUnMatchedFiles,
                               MainSyncForm->IncludeSubFolderOption}) {
            box->setChecked(true);
        }
        switchDeleteUnmatchedOn(0);
        // The folder has to exist before the list box can be pointed at it; the same goes for the
        // target below.
        makeFolder("D:\\SRC");
        MainSyncForm->DirectoryListBox1->setDirectory("D:\\SRC");
        makeFolder("C:\\TGT");
        MainSyncForm->DirectoryListBox2->setDirectory("C:\\TGT");
        CurrentTargetFolder = "C:\\TGT";
    }
    ~UnmatchedDeletionTest() override
    {
        // These globals do not belong to the fixture, so they are cleared here to keep a protected
        // source or a target from reaching the next test.
        SetProtectedSourceFolder({});
        CurrentTargetFolder.clear();
    }

    // As the settings loader does it: the marker keeps the notice away.
    static void switchDeleteUnmatchedOn(int warningDelay)
    {
        SetTag(MainSyncForm->DeleteUnmatched, -2);
        MainSyncForm->DeleteUnmatched->setChecked(true);
        // The tag serves first as the marker and then as the delay, so the delay may be stored
        // only after the box has been checked.
        SetTag(MainSyncForm->DeleteUnmatched, warningDelay);
    }

    // What the run puts on the page: the target's unmatched files and folders.
    void collect(const QString &target, const QStringList &unmatchedFiles = {})
    {
        RunActive = true;
        for (const QString &path : unmatchedFiles) {
            const qsizetype cut = path.lastIndexOf('\\') + 1;
            AddReportItem(path.mid(cut), path.left(cut), "1", "1/2/96", "UnMatched Files",
                          rpUnMatched);
        }
        CollectUnmatchedFolders(target);
        // Collecting leaves the run switched off, so a test that needs an active run for the
        // deletion sets RunActive again afterwards.
        RunActive = false;
    }

    // Gives one full path per row. A folder row on the deletions page has its whole path in
    // Folder, while the other rows need Name added to it.
    static QStringList pageLines(int page)
    {
        QStringList lines;
        const ReportPageModel *model = ReportForm1->pages()->model(page);
        for (qsizetype row = 0; row < model->lineCount(); ++row) {
            const TReportLine &line = model->line(row);
            lines.append(page == rpDeletions && line.IsFolder ? line.Folder
                                                              : line.Folder + line.Name);
        }
        // Sorted so that expectations do not depend on the order of the page; this helper
        // therefore cannot be used to check that order.
        lines.sort();
        return lines;
    }

    static QStringList messages() { return ReportForm1->pages()->model(rpMessages)->texts(); }

    bool exists(const QString &dosPath)
    {
        return QFileInfo::exists(app.drives().hostPath(dosPath));
    }

    // Constructed before the fixture's constructor body, which uses MainSyncForm, and destroyed
    // after its destructor body.
    AppWindows app;
};

} // namespace

TEST_F(UnmatchedDeletionTest, CollectsEveryFolderBelowTheTarget)
{
    makeFile("C:\\TGT\\A\\A1\\F.TXT");
    makeFolder("C:\\TGT\\A\\A2\\X");
    makeFolder("C:\\TGT\\B");
    // Expected to be missing from the page: hidden folders are passed over. FILE.TXT is missing as
    // well, because this step collects folders only.
    makeFolder("C:\\TGT\\HIDDEN", DosFs::faDirectory | DosFs::faHidden);
    makeFile("C:\\TGT\\FILE.TXT");

    collect("C:\\TGT");

    EXPECT_EQ(pageLines(rpUnMatched), QStringList({"C:\\TGT\\A", "C:\\TGT\\A\\A1", "C:\\TGT\\A\\A2",
                                                   "C:\\TGT\\A\\A2\\X", "C:\\TGT\\B"}));
    // Read straight from the model, since pageLines() drops the size, date and reason.
    const TReportLine &line = ReportForm1->pages()->model(rpUnMatched)->line(0);
    EXPECT_EQ(line.Size, 0);
    EXPECT_EQ(line.Date, "Folder-------------");
    EXPECT_EQ(line.Reason, "UnMatched Folder");
    EXPECT_TRUE(line.Folder.endsWith('\\'));
    EXPECT_EQ(MainSyncForm->StatusPanel->text(), "Collecting target data: 0");
}

TEST_F(UnmatchedDeletionTest, CollectsNothingUnlessReportAndListAndSubFoldersAreOn)
{
    makeFolder("C:\\TGT\\A");
    // Each case breaks one condition and leaves the others met. The last has no box to switch off
    // and relies on the stop level alone.
    const struct
    {
        const char *what;
        QCheckBox *off;
        qint16 stopLevel;
    } cases[] = {
        {"Use Report Form", MainSyncForm->UseReportForm, slNone},
        {"List UnMatched Files", MainSyncForm->ListUnMatchedFiles, slNone},
        {"Include Sub-Folders", MainSyncForm->IncludeSubFolderOption, slNone},
        {"a confirmed stop", nullptr, slConfirmed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.off)
            c.off->setChecked(false);
        StopLevel = c.stopLevel;
        collect("C:\\TGT");
        // Put back, like the check box, so that the next case is decided by its own condition and
        // not by this one.
        StopLevel = slNone;
        if (c.off)
            c.off->setChecked(true);
        EXPECT_TRUE(pageLines(rpUnMatched).isEmpty());
    }
}

TEST_F(UnmatchedDeletionTest, WithoutAWarningDeletesEveryLineAndListsEachDeletion)
{
    makeFile("C:\\TGT\\OLD.TXT", {.size = 5});
    // Dashes also fill the date text of a folder row, but a file with dashes in its name still has
    // to be deleted as a file.
    makeFile("C:\\TGT\\PLAN---OLD.DOC", {.size = 7});
    // The read-only attribute must not keep a listed file from being deleted.
    makeFile("C:\\TGT\\RO.TXT", {.attr = DosFs::faReadOnly | DosFs::faArchive});
    makeFile("C:\\TGT\\GONE\\IN.TXT");
    makeFile("C:\\TGT\\GONE\\DEEP\\IN2.TXT");
    // Never handed to collect(), so it is not on the page and has to survive.
    makeFile("C:\\TGT\\KEEP.TXT");
    collect("C:\\TGT", {"C:\\TGT\\OLD.TXT", "C:\\TGT\\PLAN---OLD.DOC", "C:\\TGT\\RO.TXT"});
    RunActive = true;

    EXPECT_TRUE(DeleteUnmatchedItems(MainSyncForm->SyncButton));

    EXPECT_TRUE(RunActive);
    for (const char *gone :
         {"C:\\TGT\\OLD.TXT", "C:\\TGT\\PLAN---OLD.DOC", "C:\\TGT\\RO.TXT", "C:\\TGT\\GONE"}) {
        EXPECT_FALSE(exists(gone)) << gone;
    }
    EXPECT_TRUE(exists("C:\\TGT\\KEEP.TXT"));
    // Seven lines come from five rows on the UnMatched page: IN.TXT and IN2.TXT were not listed
    // there, but are reported as the tree of GONE is deleted.
    EXPECT_EQ(pageLines(rpDeletions),
              QStringList({"C:\\TGT\\GONE", "C:\\TGT\\GONE\\DEEP", "C:\\TGT\\GONE\\DEEP\\IN2.TXT",
                           "C:\\TGT\\GONE\\IN.TXT", "C:\\TGT\\OLD.TXT", "C:\\TGT\\PLAN---OLD.DOC",
                           "C:\\TGT\\RO.TXT"}));
    EXPECT_TRUE(pageLines(rpUnMatched).isEmpty());
    EXPECT_EQ(ReportForm1->UnMatchedItemCount->text(), "0");
    EXPECT_EQ(ReportForm1->UnMatchedFileSizeTotal->text(), "0");
    // After a deletion the target list has moved from C:\TGT up to the root; where nothing is
    // deleted it stays put.
    EXPECT_EQ(MainSyncForm->DirectoryListBox2->directory(), "C:\\");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(UnmatchedDeletionTest, DeletesNothingForAPreSyncReportWhenSwitchedOffOrWithNothingListed)
{
    makeFile("C:\\TGT\\OLD\\A.TXT");
    const struct
    {
        const char *what;
        bool deleteUnmatched;
        bool listed;
        QObject *sender;
    } cases[] = {
        {"pre-sync report", true, true, MainSyncForm->PreReportButton},
        {"Delete Unmatched off", false, true, MainSyncForm->SyncButton},
        {"nothing listed", true, false, MainSyncForm->SyncButton},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ClearReport();
        if (c.listed)
            collect("C:\\TGT");
        // A delay is set but no dialog answer is prepared, since each of these cases should return
        // before the warning. The helper also checks the box, so the case's own setting has to
        // follow it.
        switchDeleteUnmatchedOn(10);
        MainSyncForm->DeleteUnmatched->setChecked(c.deleteUnmatched);

        // True does not mean that something was deleted; in these tests false comes from a warning
        // that was turned down.
        EXPECT_TRUE(DeleteUnmatchedItems(c.sender));

        EXPECT_TRUE(exists("C:\\TGT\\OLD\\A.TXT"));
        // The one line is the folder OLD. A.TXT has no line of its own because collect() was given
        // no file names.
        EXPECT_EQ(pageLines(rpUnMatched).size(), c.listed ? 1 : 0);
        EXPECT_EQ(MainSyncForm->DirectoryListBox2->directory(), "C:\\TGT");
    }
}

TEST_F(UnmatchedDeletionTest, TheWarningDecides)
{
    const struct
    {
        const char *what;
        std::function<void(TFileDelTimer *)> answer;
        bool deleted;
    } cases[] = {
        {"Cancel", [](TFileDelTimer *w) { w->Button2->click(); }, false},
        {"Manually Delete From List", [](TFileDelTimer *w) { w->ManualDeleteUnMatched->click(); },
         false},
        {"the count runs out",
         [](TFileDelTimer *w) {
             EXPECT_EQ(w->Label5->text(), "1");
             // The count stands at 1 and the timer handler is called directly, so the test need
             // not wait for real time to pass.
             for (int tick = 0; tick < 2; ++tick)
                 w->Timer1Timer();
         },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ClearReport();
        // Made anew in each pass, so that no case depends on whether the one before it deleted the
        // folder.
        makeFile("C:\\TGT\\OLD\\A.TXT");
        collect("C:\\TGT");
        switchDeleteUnmatchedOn(10);
        SetTag(MainSyncForm->ReplicateFolders, 2);
        // Has to be registered before the deletion call, because the warning opens and is answered
        // inside that call.
        app.dialogs().expectDialog([&c](QDialog *dialog) {
            // The run counts as inactive while the warning is up, although it was active before
            // the call and must be active again after it.
            EXPECT_FALSE(RunActive);
            c.answer(static_cast<TFileDelTimer *>(dialog));
            // A dialog still visible here was not closed by the answer, so 0 is returned in place
            // of its result.
            return dialog->isVisible() ? 0 : dialog->result();
        });
        RunActive = true;

        EXPECT_EQ(DeleteUnmatchedItems(MainSyncForm->SyncButton), c.deleted);

        EXPECT_TRUE(RunActive);
        EXPECT_EQ(exists("C:\\TGT\\OLD"), !c.deleted);
        // A refusal keeps the rows along with the folder, so the list can still be worked through
        // by hand.
        EXPECT_EQ(pageLines(rpUnMatched).isEmpty(), c.deleted);
    }
}

TEST_F(UnmatchedDeletionTest, TheSourceInsideTheTargetIsNeverDeleted)
{
    DriveTable table = app.drives().table();
    // Z: leads to the same host folder as C:, so one source folder has two spellings and comparing
    // path text would not recognise it.
    table.setDrive('Z', app.drives().root('C'), DriveType::Fixed);
    DriveTable::install(table);

    // The source is known from the list box in the first two cases, the second time through Z:. In
    // the third the list shows an unrelated folder and only the run's own source names PROJ, so
    // either one must be enough to protect it.
    const struct
    {
        const char *listShows;
        const char *runSource;
    } cases[] = {
        {"C:\\WORK\\A\\PROJ", ""},
        {"Z:\\WORK\\A\\PROJ", ""},
        {"D:\\SRC", "Z:\\WORK\\A\\PROJ"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.listShows);
        ClearReport();
        makeFile("C:\\WORK\\A\\PROJ\\SRC.TXT");
        makeFile("C:\\WORK\\A\\PROJ\\SUB\\SRC2.TXT");
        makeFile("C:\\WORK\\A\\OLD\\X.TXT");
        makeFile("C:\\WORK\\OLD.TXT");
        // An assertion, because a list box that did not move would leave another folder as the
        // source and make the case meaningless.
        ASSERT_TRUE(MainSyncForm->DirectoryListBox1->setDirectory(c.listShows));
        SetProtectedSourceFolder(c.runSource);
        collect("C:\\WORK", {"C:\\WORK\\OLD.TXT"});
        // Below the source nothing is collected: that is the source's own tree.
        EXPECT_EQ(pageLines(rpUnMatched), QStringList({"C:\\WORK\\A", "C:\\WORK\\A\\OLD",
                                                       "C:\\WORK\\A\\PROJ", "C:\\WORK\\OLD.TXT"}));

        // The result is true even though protected folders were left behind; they are reported as
        // messages.
        EXPECT_TRUE(DeleteUnmatchedItems(MainSyncForm->SyncButton));

        EXPECT_TRUE(exists("C:\\WORK\\A\\PROJ\\SRC.TXT"));
        EXPECT_TRUE(exists("C:\\WORK\\A\\PROJ\\SUB\\SRC2.TXT"));
        EXPECT_FALSE(exists("C:\\WORK\\A\\OLD"));
        EXPECT_FALSE(exists("C:\\WORK\\OLD.TXT"));
        // A stays because the source lies inside it, while its other child OLD is gone. Both kept
        // folders remain listed.
        EXPECT_EQ(pageLines(rpUnMatched), QStringList({"C:\\WORK\\A", "C:\\WORK\\A\\PROJ"}));
        EXPECT_EQ(messages(), QStringList({"Folder Not Deleted:       C:\\WORK\\A",
                                           "Folder Not Deleted:       C:\\WORK\\A\\PROJ"}));
        // No deletion row may even mention PROJ, which also covers the files and the sub-folder
        // inside it.
        EXPECT_FALSE(pageLines(rpDeletions).filter("PROJ").size());
    }
}
