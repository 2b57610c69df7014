/*
 * Checks how a loaded and armed batch list is moved, unloaded, reloaded or disarmed by the
 * commands around it. The fixture loads a list with one item before each test, so the tests start
 * with an armed batch and that item's include mask in the form. They then call a command's handler
 * directly and compare the run grid, the check boxes and the option fields with that starting
 * state.
 */
#include "BatchTestSupport.h"
#include "support/app/AppWindows.h"

#include "batch/BatchGrid.h"
#include "batch/BatchListFile.h"
#include "batch/BatchSelection.h"
#include "core/batch/BatchListFormat.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/SettingsFile.h"
#include "mainwindow/StartupState.h"
#include "platform/ui/widgets/DirectoryListBox.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class BatchPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form->DisplayMessages->setChecked(false);
        for (const char *folder : {"C:\\SRC", "D:\\DST"})
            QDir().mkpath(app.drives().hostPath(folder));
        QFile file(app.drives().hostPath("C:\\KORAVINE\\RUN.SNC"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The mask stands in column 13, counted from 0, so the empty cells before it must keep
        // their number.
        file.write("Run list\r\n"
                   + BatchItemLine({"1", "C:\\SRC", "", "D:\\DST", "", "", "", "", "", "", "", "",
                                    "", "*.DOC"}));
        // Closed here because the object is still in scope when RunBatchFile opens the same path;
        // buffered bytes might not be on disk yet.
        file.close();
        ASSERT_EQ(RunBatchFile(form->OpenBatchForSync, "C:\\KORAVINE\\RUN.SNC"),
                  TBatchLoad::Loaded);
        ASSERT_TRUE(BatchArmed());
        // Shows that loading applied the item's options to the form, which the clear test relies
        // on to see them replaced.
        ASSERT_EQ(form->IncludeString->currentText(), "*.DOC");
    }

    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

TEST_F(BatchPages, EditMovesTheListToTheBuildPage)
{
    EditBatchClick();
    EXPECT_EQ(form->TabSet1->currentIndex(), 2);
    EXPECT_EQ(GridCell(form->BuildBatchGrid, 1, 1), "C:\\SRC");
    EXPECT_EQ(form->OpenBatchFileEdit->text(), "RUN.SNC");
    EXPECT_EQ(form->DescriptionEdit->text(), "Run list");
    // The rows are moved, not copied: the run grid has to be empty once the build page holds them.
    EXPECT_TRUE(GridCell(form->BatchSyncGrid, 1, 1).isEmpty());
    EXPECT_FALSE(form->RunBatchList->isChecked());
    EXPECT_FALSE(form->RunBatchList->isEnabled());
    EXPECT_FALSE(form->EditBatch->isEnabled());
    EXPECT_TRUE(form->IncludeString->isEnabled());
    EXPECT_TRUE(form->DeleteUnmatched->isEnabled());
}

TEST_F(BatchPages, ClearUnloadsAndReloadsTheSavedOptions)
{
    ClearCurrentBatchClick();
    EXPECT_TRUE(GridCell(form->BatchSyncGrid, 1, 1).isEmpty());
    EXPECT_FALSE(form->RunBatchList->isChecked());
    EXPECT_EQ(form->CurrentBatchFile->text(), "None");
    // No settings file: the loader's defaults are back.
    EXPECT_EQ(form->IncludeString->currentText(), "*.*");
}

TEST_F(BatchPages, LoadingDefaultSettingsReloadsTheLastBatch)
{
    // Saved while the batch is loaded, so the settings carry its file name for the reload below.
    ASSERT_TRUE(SaveSettings());
    form->IncludeString->setCurrentText("*.XYZ");
    // The loading state is set around LoadSettings by the caller and has to be put back to 0
    // afterwards.
    SetSettingsLoading(2);
    LoadSettings(form->LoadDefaultSettings1);
    SetSettingsLoading(0);
    EXPECT_EQ(GridCell(form->BatchSyncGrid, 1, 1), "C:\\SRC");
    EXPECT_EQ(form->BatchFileLoadList->currentText(), "C:\\KORAVINE\\RUN.SNC");
    EXPECT_EQ(form->DirectoryListBox1->directory(), "C:\\SRC");
}

TEST_F(BatchPages, TheDeleteKeyInTheRecentListUnloads)
{
    // The key acts on the current entry, which after the load is the list just run.
    ASSERT_EQ(form->BatchFileLoadList->currentIndex(), 0);
    BatchFileLoadListKeyDown(Qt::Key_Delete);
    EXPECT_EQ(form->BatchFileLoadList->findText("C:\\KORAVINE\\RUN.SNC"), -1);
    EXPECT_TRUE(GridCell(form->BatchSyncGrid, 1, 1).isEmpty());
    EXPECT_FALSE(form->RunBatchList->isChecked());
}

TEST_F(BatchPages, ClicksAndCommandsThatDisarm)
{
    // Each entry is one user action that must clear the armed state; the index in a failure
    // message is its position here.
    const std::function<void()> disarming[] = {
        [&] { form->SourceFileList->clicked(form->SourceFileList->model()->index(0, 0)); },
        [&] { form->TargetFileList->clicked(form->TargetFileList->model()->index(0, 0)); },
        [&] { form->DirectoryListBox1Click(); },
        [&] { form->DirectoryListBox2Click(); },
        [&] { form->SwapSourceandTarget1Click(); },
        [&] { form->TabSet1->setCurrentIndex(2); },
    };
    for (size_t i = 0; i < std::size(disarming); ++i) {
        // Starting from page 0 makes the last case a real change to page 2.
        form->TabSet1->setCurrentIndex(0);
        // The previous case has disarmed the batch, so it is armed again; without this the later
        // cases would pass without testing anything.
        form->RunBatchList->setChecked(true);
        ASSERT_TRUE(BatchArmed());
        disarming[i]();
        EXPECT_FALSE(form->RunBatchList->isChecked()) << "case " << i;
    }
}

} // namespace
