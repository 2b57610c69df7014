/*
 * Checks how lines passed to AddReportItem reach the pages of the report window, with their counts
 * and totals, and how pages show archive state and map to lists. Each test creates AppWindows
 * first, because the forms are then used through globals. An Added line needs RunActive set; an
 * UnMatched line also needs the main window's option.
 */
#include "support/app/AppWindows.h"

#include "core/engine/EngineState.h"
#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "reporting/ReportForm1.h"
#include "reporting/ReportItems.h"

#include <QLabel>
#include <QListView>

#include <gtest/gtest.h>

TEST(ReportItems, LinesFollowTheMainWindowsReportOptions)
{
    AppWindows app;
    MainSyncForm->UseReportForm->setChecked(true);
    MainSyncForm->ListUnMatchedFiles->setChecked(false);

    // No run is active, so this line is dropped.
    AddReportItem("A.TXT", "C:\\DATA\\", "10", "1/2/96", "Add", rpAdded);
    EXPECT_EQ(ReportForm1->AddedItemCount->text(), "0");

    RunActive = true;
    AddReportItem("A.TXT", "C:\\DATA\\", "10", "1/2/96", "Add", rpAdded);
    AddReportItem("B.TXT", "C:\\DATA\\", "10", "1/2/96", "UnMatched Files", rpUnMatched);
    // The option is read as each line is added: B.TXT came too early, so the total is 30, not 40.
    MainSyncForm->ListUnMatchedFiles->setChecked(true);
    AddReportItem("C.TXT", "C:\\DATA\\", "30", "1/2/96", "UnMatched Files", rpUnMatched);
    RunActive = false;

    EXPECT_EQ(ReportForm1->AddedItemCount->text(), "1");
    EXPECT_EQ(ReportForm1->AddedFileSizeTotal->text(), "10");
    EXPECT_EQ(ReportForm1->UnMatchedItemCount->text(), "1");
    EXPECT_EQ(ReportForm1->UnMatchedFileSizeTotal->text(), "30");
    EXPECT_EQ(ReportForm1->MemoAdded->model()->rowCount(), 1);

    ClearReport();
    EXPECT_EQ(ReportForm1->AddedItemCount->text(), "0");
    EXPECT_EQ(ReportForm1->UnMatchedFileSizeTotal->text(), "0");
}

TEST(ReportItems, ArchiveStateShowsRed)
{
    AppWindows app;
    ReportForm1->pages()->setArchiveState(rpUpdated, true);
    EXPECT_EQ(ReportForm1->UpdatedItemCount->palette().color(QPalette::WindowText),
              QColor(Qt::red));
    // Clearing removes lines and totals but keeps the archive state, which goes only when set to
    // false.
    ClearReport();
    EXPECT_EQ(ReportForm1->UpdatedItemCount->palette().color(QPalette::WindowText),
              QColor(Qt::red));
    ReportForm1->pages()->setArchiveState(rpUpdated, false);
    EXPECT_EQ(ReportForm1->UpdatedItemCount->palette().color(QPalette::WindowText),
              QColor(Qt::black));
}

TEST(ReportItems, ActiveListByPageIndex)
{
    AppWindows app;
    EXPECT_EQ(ReportForm1->GetActiveReportList(rpDeletions), ReportForm1->MemoDeletion);
    EXPECT_EQ(ReportForm1->GetActiveReportList(rpMessages), ReportForm1->MemoMessages);
    // An index outside the pages, too high or negative, falls back to the Added list.
    EXPECT_EQ(ReportForm1->GetActiveReportList(9), ReportForm1->MemoAdded);
    EXPECT_EQ(ReportForm1->GetActiveReportList(-1), ReportForm1->MemoAdded);
}
