// The option boxes, their mirrors, the Replicate Notice and the locks of "Delete Unmatched"
// and "Replicate Folders", on the real window with scripted dialogs.
#include "support/app/AppWindows.h"

#include "engine/ReplicateForm.h"
#include "engine/RunSequence.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/OptionCoupling.h"
#include "platform/ui/widgets/Tag.h"
#include "support/FileBuilder.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// These are the codes handed to done(). 1 equals QDialog::Accepted, but 2 is not
// QDialog::Rejected, which is 0.
constexpr int kOk = 1;
constexpr int kCancel = 2;

// Gives each test its own set of windows, so options changed in one test do not reach the next.
class OptionCoupling : public ::testing::Test
{
protected:
    // The Replicate Notice comes up and is answered.
    void expectNotice(int answer)
    {
        // The answer has to be queued before the option is switched, because the notice opens
        // inside that call. The lambda copies the answer, since it runs after this helper has
        // returned.
        app.dialogs().expectDialog([answer](QDialog *notice) {
            EXPECT_EQ(notice, ReplicateForm);
            notice->done(answer);
            return answer;
        });
    }

    // Must stay above the form pointer. Members are initialised in the order of declaration, and
    // MainSyncForm is read once the windows exist.
    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

} // namespace

TEST_F(OptionCoupling, MirrorsFollowEachOtherAndEachHandlerRunsOnce)
{
    const struct
    {
        QCheckBox *box;
        QCheckBox *mirror;
    } pairs[] = {
        {form->AddFilesOption, form->SyncOptAdd},
        {form->UpdateFilesOption, form->SyncOptUpdate},
        {form->IncludeSubFolderOption, form->SyncOptIncludeSub},
        {form->UseCompression, form->SyncOptUseCompression},
    };
    for (const auto &p : pairs) {
        // Both sides of a pair are clicked in turn. The second click also brings the pair back to
        // the state it started from.
        for (QCheckBox *clicked : {p.box, p.mirror}) {
            SCOPED_TRACE(clicked->objectName().toStdString());
            // Setting a box to the value it already has emits no toggled signal, and that ends the
            // exchange between box and mirror. A count of 2 would mean that a change had bounced
            // back and the handler had run twice.
            QSignalSpy boxRuns(p.box, &QCheckBox::toggled);
            QSignalSpy mirrorRuns(p.mirror, &QCheckBox::toggled);
            // Disabled by hand, so finding it enabled after the click proves that the change was
            // marked.
            form->UpdateBatchItem->setEnabled(false);
            const bool was = clicked->isChecked();
            clicked->click();
            EXPECT_EQ(p.box->isChecked(), !was);
            EXPECT_EQ(p.mirror->isChecked(), !was);
            EXPECT_EQ(boxRuns.count(), 1);
            EXPECT_EQ(mirrorRuns.count(), 1);
            EXPECT_TRUE(form->UpdateBatchItem->isEnabled());
        }
    }
}

TEST_F(OptionCoupling, AddAndUpdateDecideWhetherARunCanStart)
{
    const struct
    {
        // The steps also cover both options changing at once: from {false, true} to {true, false}
        // the window passes through {true, true}. The last row checks that the run buttons come
        // back after both options were off.
        bool add, update;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}, {true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.add << c.update);
        // Add is set through its mirror and Update through its main box, so the buttons are shown
        // to follow changes from either side.
        form->SyncOptAdd->setChecked(c.add);
        form->UpdateFilesOption->setChecked(c.update);
        EXPECT_EQ(form->SyncButton->isEnabled(), c.add || c.update);
        EXPECT_EQ(form->PreReportButton->isEnabled(), c.add || c.update);
        EXPECT_EQ(form->TotFilesAdded->isEnabled(), c.add);
        EXPECT_EQ(form->TotFilesUpdated->isEnabled(), c.update);
        EXPECT_EQ(form->AddFilesOption->isChecked(), c.add);
    }
}

// A run that starts anyway (the command line, a dropped folder) leaves the buttons as the two
// options say.
TEST_F(OptionCoupling, RunButtonsStayDisabledAfterARunWithNeitherAddNorUpdate)
{
    // This file is missing in the target, so a run with Add Files on would copy it. Its absence at
    // the end shows that the option was obeyed.
    makeFile("C:\\SRC\\A.TXT");
    makeFolder("D:\\DST");
    form->DirectoryListBox1->setDirectory("C:\\SRC");
    form->DirectoryListBox2->setDirectory("D:\\DST");
    form->AddFilesOption->setChecked(false);
    form->UpdateFilesOption->setChecked(false);
    // The handler is called directly, because click() on the disabled button would do nothing.
    form->SyncButtonClick(form);
    // Shows that the run really went to its end. Without this check the buttons might be disabled
    // just because nothing had started.
    EXPECT_EQ(form->StatusPanel->text(), "Done!");
    EXPECT_FALSE(form->SyncButton->isEnabled());
    EXPECT_FALSE(form->PreReportButton->isEnabled());
    EXPECT_FALSE(QFile::exists(app.drives().hostPath("D:\\DST\\A.TXT")));
}

TEST_F(OptionCoupling, ReplicateNoticeFromEveryEntryPoint)
{
    enum Entry { DeleteBox, ReplicateBox, ReplicateMirror };
    const struct
    {
        Entry entry;
        int answer;
        // What the window must show after the answer. Cancel on the delete box is the one row that
        // leaves the mirror disabled, and the filters lock just in the rows where Replicate
        // Folders ends up on.
        bool deleteOn, replicateOn, mirrorEnabled, reportLocked, filtersLocked;
        const char *caption;
    } cases[] = {
        {DeleteBox, kOk, true, false, true, true, false, "Synchronize &Source to Target"},
        {DeleteBox, kCancel, false, false, false, false, false, "Synchronize &Source to Target"},
        {ReplicateBox, kOk, true, true, true, true, true, "Replicate &Source to Target"},
        {ReplicateBox, kCancel, false, false, true, false, false, "Synchronize &Source to Target"},
        {ReplicateMirror, kOk, true, true, true, true, true, "Replicate &Source to Target"},
        {ReplicateMirror, kCancel, false, false, true, false, false,
         "Synchronize &Source to Target"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.entry << " answered " << c.answer);
        // Both report options start off, so finding them on after OK shows that accepting the
        // notice switched them on.
        form->UseReportForm->setChecked(false);
        form->ListUnMatchedFiles->setChecked(false);
        SetTag(form->ReplicateFolders, 10);
        expectNotice(c.answer);
        (c.entry == DeleteBox      ? form->DeleteUnmatched
         : c.entry == ReplicateBox ? form->ReplicateFolders
                                   : form->SyncOptReplicate)
            ->setChecked(true);
        // An empty queue proves that the notice came up. Without this check a box that switched
        // silently could pass the OK rows.
        EXPECT_EQ(app.dialogs().pendingCount(), 0);
        EXPECT_EQ(form->DeleteUnmatched->isChecked(), c.deleteOn);
        EXPECT_EQ(form->ReplicateFolders->isChecked(), c.replicateOn);
        EXPECT_EQ(form->SyncOptReplicate->isChecked(), c.replicateOn);
        EXPECT_EQ(form->SyncOptReplicate->isEnabled(), c.mirrorEnabled);
        EXPECT_EQ(form->UseReportForm->isChecked(), c.deleteOn);
        EXPECT_EQ(form->ListUnMatchedFiles->isChecked(), c.deleteOn);
        EXPECT_EQ(form->UseReportForm->isEnabled(), !c.reportLocked);
        // In these six rows reportLocked and deleteOn are equal, so this box is expected to be
        // disabled throughout: locked on after OK, and unavailable after Cancel, when Use Report
        // Form is off.
        EXPECT_EQ(form->ListUnMatchedFiles->isEnabled(), !c.reportLocked && c.deleteOn);
        for (QWidget *filter : std::initializer_list<QWidget *>{
                 form->CheckArchive, form->IncludeString, form->ExcludeString, form->MinFileSize,
                 form->AddFilesOption, form->SyncOptAdd, form->UseDatesAll})
            EXPECT_EQ(filter->isEnabled(), !c.filtersLocked) << filter->objectName().toStdString();
        // These folder options stay usable even while Replicate Folders locks the filters.
        for (QWidget *kept : std::initializer_list<QWidget *>{
                 form->IncludeSubFolderOption, form->SyncOptIncludeSub, form->CreateSubFolder})
            EXPECT_TRUE(kept->isEnabled()) << kept->objectName().toStdString();
        EXPECT_EQ(form->SyncButton->text(), c.caption);

        // Back to the plain state: "Delete Unmatched" off takes "Replicate Folders" with it.
        form->DeleteUnmatched->setChecked(false);
        EXPECT_FALSE(form->ReplicateFolders->isChecked());
        EXPECT_TRUE(form->UseReportForm->isEnabled());
        EXPECT_TRUE(form->CheckArchive->isEnabled());
        // Cancel on the delete box leaves the mirror disabled. It is enabled by hand so that the
        // next row does not inherit that state.
        form->SyncOptReplicate->setEnabled(true);
    }
}

TEST_F(OptionCoupling, ReplicateOffKeepsDeleteUnmatchedAndUnlocks)
{
    // One answer is enough for the two switches below, as switching Replicate Folders off asks
    // nothing.
    expectNotice(kOk);
    form->ReplicateFolders->setChecked(true);
    form->ReplicateFolders->setChecked(false);
    // The dependence goes one way: Delete Unmatched off takes Replicate Folders with it, but
    // Replicate Folders off leaves Delete Unmatched on.
    EXPECT_TRUE(form->DeleteUnmatched->isChecked());
    EXPECT_TRUE(form->CheckArchive->isEnabled());
    EXPECT_TRUE(form->UseReportForm->isEnabled());
    EXPECT_EQ(form->SyncButton->text(), "Synchronize &Source to Target");
    // "Delete Unmatched" still holds the report options on.
    EXPECT_TRUE(form->UseReportForm->isChecked());
}

// -2 only marks a loader's switch; a stored -2 must not keep the notice away afterwards.
TEST(OptionCouplingLoad, StoredMarkerIsAppliedAsNoDelay)
{
    // Negative delays end as 0, whether or not the value is the marker: -2 and -7 both give 0,
    // while 25 stays 25.
    const struct
    {
        const char *delay;
        int tag;
    } cases[] = {{"-2", 0}, {"-7", 0}, {"0", 0}, {"25", 25}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.delay);
        // The stored delay is applied at start-up, so every row needs windows of its own, with the
        // settings file written first.
        AppWindows app([&c](AppWindows &a) {
            a.writeSettingsFile(QByteArray("[File Options]\r\nDeleteUnmatched=1\r\n"
                                           "DeleteUnmatchedWarningDelay=")
                                + c.delay + "\r\n");
        });
        TMainSyncForm *form = MainSyncForm;
        // No answer has been queued at this point: loading a stored Delete Unmatched switches it
        // on and locks the report form without asking.
        EXPECT_TRUE(form->DeleteUnmatched->isChecked());
        EXPECT_EQ(Tag(form->DeleteUnmatched), c.tag);
        EXPECT_TRUE(form->UseReportForm->isChecked());
        EXPECT_FALSE(form->UseReportForm->isEnabled());

        // Switched off first, so that switching it on below is a real change made by hand, and
        // that one must bring up the notice.
        form->DeleteUnmatched->setChecked(false);
        app.dialogs().expectDialog([](QDialog *notice) {
            notice->done(kOk);
            return kOk;
        });
        form->DeleteUnmatched->setChecked(true);
        EXPECT_EQ(app.dialogs().pendingCount(), 0);

        // The marker can also arrive as an argument. The first call switches the box off so that
        // the second is a change, and the tag must then hold 0 and not -2.
        SetDeleteUnmatchedWithoutNotice(false, -2);
        SetDeleteUnmatchedWithoutNotice(true, -2);
        EXPECT_EQ(Tag(form->DeleteUnmatched), 0);
    }
}

TEST_F(OptionCoupling, UpdateBatchItemFollowsExactlyTheOptionsABatchItemCarries)
{
    // The rows share one window and run in order, so each change has to differ from the state left
    // by the rows before it. Toggles do that by nature, and "1 - itemIndex" swaps between the two
    // compression modes, 0 and 1.
    const struct
    {
        const char *what;
        std::function<void()> change;
        // True where the change must enable Update Batch Item, false where it must leave it
        // disabled.
        bool marks;
    } cases[] = {
        {"Add Files", [this] { form->AddFilesOption->toggle(); }, true},
        {"Update Files", [this] { form->SyncOptUpdate->toggle(); }, true},
        {"Include Sub-Folders", [this] { form->IncludeSubFolderOption->toggle(); }, true},
        {"Create Sub-Folder", [this] { form->CreateSubFolder->toggle(); }, true},
        {"Archive", [this] { form->CheckArchive->toggle(); }, true},
        {"Read-only", [this] { form->CheckReadOnly->toggle(); }, true},
        {"System", [this] { form->CheckSystem->toggle(); }, true},
        {"Hidden", [this] { form->CheckHidden->toggle(); }, true},
        {"Use Compression", [this] { form->UseCompression->toggle(); }, true},
        {"compression mode",
         [this] { form->CompressExpand->setItemIndex(1 - form->CompressExpand->itemIndex()); },
         true},
        {"minimum size", [this] { form->MinFileSize->setText("5"); }, true},
        {"maximum size", [this] { form->MaxFileSize->setText("9"); }, true},
        {"Delete Unmatched",
         [this] { SetDeleteUnmatchedWithoutNotice(!form->DeleteUnmatched->isChecked(), 0); }, true},
        {"exclusion text", [this] { form->ExcludeString->setEditText("BAK"); }, true},
        {"date mode", [this] { form->UseDatesFromTo->setChecked(true); }, true},
        {"from date", [this] { form->UseDateFrom->setText(form->UseDateTo->text()); }, true},
        {"days", [this] { form->PastDaysCount->setText("9"); }, true},
        {"Use Log File", [this] { form->UseLogFileCheck->toggle(); }, true},
        {"log overwrite", [this] { form->ReportLogOverwrite->toggle(); }, true},
        {"log name", [this] { form->LogFileName->setText("OTHER.LOG"); }, true},
        {"include masks", [this] { form->IncludeString->setEditText("*.DOC"); }, false},
        {"Use Report Form", [this] { form->UseReportForm->toggle(); }, false},
        {"List UnMatched", [this] { form->ListUnMatchedFiles->toggle(); }, false},
        {"log content", [this] { form->ReportFileDateCheck->toggle(); }, false},
        {"Sort File Lists", [this] { form->SortFileLists1->trigger(); }, false},
        {"Show Hints", [this] { form->ShowHints1->trigger(); }, false},
        {"Save Settings On Exit", [this] { form->SaveSettingsOnExit1->trigger(); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        form->UpdateBatchItem->setEnabled(false);
        c.change();
        // Compared with the flag and not just tested for true, so an option that marks the batch
        // item without being part of it fails as well.
        EXPECT_EQ(form->UpdateBatchItem->isEnabled(), c.marks);
    }
}

TEST_F(OptionCoupling, CompressionLooksFollowTheMode)
{
    form->UseCompression->setChecked(true);
    // Mode 0 compresses the target and mode 1 expands the source. The run button and the mirror's
    // text both have to follow the choice.
    form->CompressExpand->setItemIndex(0);
    EXPECT_EQ(form->SyncButton->text(), "Compress &Source to Target");
    EXPECT_EQ(form->SyncOptUseCompression->text(), "Compress Target");
    EXPECT_TRUE(form->CompressionSpeed->isEnabled());
    form->CompressExpand->setItemIndex(1);
    EXPECT_EQ(form->SyncButton->text(), "Expand &Source to Target");
    EXPECT_EQ(form->SyncOptUseCompression->text(), "Expand Source");
    // Switched off through the mirror while the mode is still 1. The captions must go back to the
    // plain ones, whatever mode remains selected.
    form->SyncOptUseCompression->setChecked(false);
    EXPECT_FALSE(form->UseCompression->isChecked());
    EXPECT_EQ(form->SyncButton->text(), "Synchronize &Source to Target");
    EXPECT_EQ(form->SyncOptUseCompression->text(), form->UseCompression->text());
    EXPECT_FALSE(form->CompressionSpeed->isEnabled());
}

// Arming a loaded batch locks the per-run options; the Build Batch Lists tab disarms it, which
// switches "Delete Unmatched" off, and the next caption refresh unlocks.
TEST_F(OptionCoupling, ArmingLocksAndTheBuildTabDisarms)
{
    makeFolder("C:\\SRC");
    makeFolder("D:\\DST");
    // Makes sure that row 0 exists without shrinking a longer grid. An item set outside the rows
    // would not be stored.
    form->BatchSyncGrid->setRowCount(std::max(1, form->BatchSyncGrid->rowCount()));
    // Column 1 takes the source and column 3 the target. The grid owns the items from here on.
    form->BatchSyncGrid->setItem(0, 1, new QTableWidgetItem("C:\\SRC"));
    form->BatchSyncGrid->setItem(0, 3, new QTableWidgetItem("D:\\DST"));
    // Delete Unmatched has to be on before arming, or its being off after the tab change would
    // prove nothing.
    SetDeleteUnmatchedWithoutNotice(true, 0);
    form->RunBatchList->setEnabled(true);
    form->RunBatchList->setChecked(true);
    EXPECT_EQ(form->SyncButton->text(), "&Synchronize Batch List");
    for (QWidget *locked : std::initializer_list<QWidget *>{
             form->DeleteUnmatched, form->ReplicateFolders, form->SyncOptReplicate,
             form->CheckArchive, form->AddFilesOption, form->IncludeSubFolderOption})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();

    // Index 2 is the Build Batch Lists tab. Selecting it does all that is checked below; the test
    // itself touches neither the batch switch nor the options again.
    form->TabSet1->setCurrentIndex(2);
    EXPECT_FALSE(form->RunBatchList->isChecked());
    EXPECT_FALSE(form->DeleteUnmatched->isChecked());
    EXPECT_EQ(form->SyncButton->text(), "Synchronize &Source to Target");
    for (QWidget *unlocked : std::initializer_list<QWidget *>{
             form->DeleteUnmatched, form->ReplicateFolders, form->SyncOptReplicate,
             form->CheckArchive, form->AddFilesOption})
        EXPECT_TRUE(unlocked->isEnabled()) << unlocked->objectName().toStdString();
}
