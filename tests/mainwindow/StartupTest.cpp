/*
 * Starts the application through AppWindows and checks what its windows show at first: captions,
 * tabs, sizes, help path, work folder and opening folders. Further tests minimize and restore the
 * main window or ask for help. The globals MainSyncForm and ReportForm1 are set up by AppWindows,
 * so each test creates that object before using them. Paths come in two forms: DOS paths as the
 * program sees them, and host paths from programFolderHost() and drives().root() for work on the
 * real disk.
 */
#include "support/HookRecorders.h"
#include "support/app/AppWindows.h"

#include "core/engine/PathRoutines.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StartupState.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/ProgramFolders.h"
#include "platform/ui/ApplicationObject.h"
#include "platform/ui/HelpEngine.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/DriveComboBox.h"
#include "reporting/ReportForm1.h"

#include <QDir>
#include <QFileInfo>
#include <QTabBar>

#include <gtest/gtest.h>

TEST(Startup, MainWindowComesUpReady)
{
    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Koravine Version 3.4 for Win3.x");
    EXPECT_EQ(ApplicationObject::title(), "Koravine Version 3.4 for Win3.x");
    EXPECT_EQ(form->StatusPanel->text(), "Ready");
    EXPECT_FALSE(form->StopButton->isEnabled());
    EXPECT_FALSE(form->UpdateBatchItem->isEnabled());

    const QStringList topTabs = {"Folder Selection", "Synchronize", "Build Batch Lists"};
    const QStringList bottomTabs = {"File Options", "Compression", "Reporting", "Run Batch Lists"};
    ASSERT_EQ(form->TabSet1->count(), topTabs.size());
    for (int i = 0; i < topTabs.size(); ++i)
        EXPECT_EQ(form->TabSet1->tabText(i), topTabs[i]);
    ASSERT_EQ(form->TabSet2->count(), bottomTabs.size());
    for (int i = 0; i < bottomTabs.size(); ++i)
        EXPECT_EQ(form->TabSet2->tabText(i), bottomTabs[i]);
}

TEST(Startup, WindowSizesComeFromTheLayout)
{
    AppWindows app;
    EXPECT_EQ(FormWidth, 529);
    EXPECT_EQ(CompactHeight, 264);
    EXPECT_EQ(ExpandedHeight, 427);
    EXPECT_EQ(MainSyncForm->width(), 529);
}

TEST(Startup, HelpFileLiesBesideTheProgram)
{
    AppWindows app;
    EXPECT_EQ(ApplicationObject::helpFile(), "C:\\KORAVINE\\KVHelp16.HLP");
}

TEST(Startup, WorkFolderIsMadeInTheProgramFolder)
{
    AppWindows app;
    EXPECT_EQ(TempFolder, "C:\\KORAVINE\\KVTEMP00");
    EXPECT_TRUE(QFileInfo(app.programFolderHost() + "/KVTEMP00").isDir());
}

TEST(Startup, ReportWindowStartsEmptyWithItsCaption)
{
    AppWindows app;
    ASSERT_NE(ReportForm1, nullptr);
    EXPECT_EQ(ReportForm1->windowTitle(), "Koravine - Expanded Reporting Screen");
    EXPECT_EQ(ReportForm1->TabbedNotebook1->currentIndex(), 0);
    EXPECT_EQ(ReportForm1->AddedItemCount->text(), "0");
    EXPECT_EQ(ReportForm1->MessagesItemCount->text(), "0");
    EXPECT_EQ(ReportForm1->pos(), QPoint(0, 0));
}

TEST(Startup, MinimizeAndRestoreTrackTheTitle)
{
    AppWindows app;
    MainSyncForm->show();
    MainSyncForm->FormMinimized();
    EXPECT_TRUE(AppMinimized);
    // Plays the part of a message put in the title while the window is minimized. FormRestored()
    // has to bring the standard caption back, or the message would stay in the title.
    ApplicationObject::setTitle("5 files copied");
    MainSyncForm->FormRestored();
    EXPECT_FALSE(AppMinimized);
    EXPECT_EQ(ApplicationObject::title(), "Koravine Version 3.4 for Win3.x");
    EXPECT_EQ(MainSyncForm->windowTitle(), "Koravine Version 3.4 for Win3.x");
}

TEST(Startup, HelpMenuAsksForTheContentsPage)
{
    AppWindows app;
    // Has to exist before the action is triggered, since it collects the request that the trigger
    // makes.
    HelpEngine::Recorder recorder;
    MainSyncForm->KVHelpMnu2->trigger();
    ASSERT_EQ(recorder.requests().size(), 1);
    EXPECT_EQ(recorder.requests()[0].page, "contents");
    EXPECT_TRUE(recorder.requests()[0].helpFile.endsWith("/KORAVINE/KVHelp16.HLP"))
        << recorder.requests()[0].helpFile.toStdString();
    EXPECT_EQ(MainSyncForm->KVHelpMnu2->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST(Startup, FolderListsOpenOnTheCurrentFolder)
{
    AppWindows app;
    const QString saved = QDir::currentPath();
    QDir::setCurrent(app.drives().root('D'));
    // A second main window is built beside the running one, so the global pointer is remembered
    // here and put back once that window is gone.
    TMainSyncForm *started = MainSyncForm;
    {
        TMainSyncForm window;
        QDir::setCurrent(saved);
        // These are EXPECT checks because they go on after a failure; an ASSERT would leave the
        // test before MainSyncForm is put back.
        EXPECT_EQ(window.DirectoryListBox1->directory(), "D:\\");
        EXPECT_EQ(window.DirectoryListBox2->directory(), "D:\\");
        EXPECT_EQ(window.SyncSource->text(), "D:\\");
        EXPECT_EQ(window.SourceDriveBox->drive(), QChar('D'));
    }
    MainSyncForm = started;
}

// A minimized window lists neither its folder lists nor its panes; both are read when it
// comes back, so a run that stays minimized lists nothing before its first pair.
TEST(Startup, AMinimizedWindowListsItsFoldersWhenItComesBack)
{
    AppWindows app;
    const QString data = app.drives().root('C') + QStringLiteral("/DATA");
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/SUB")));
    QFile file(data + QStringLiteral("/A.TXT"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    TMainSyncForm *form = MainSyncForm;
    form->show();
    form->setWindowState(form->windowState() | Qt::WindowMinimized);
    ASSERT_TRUE(form->isMinimized());
    // The lists keep showing what they showed before.
    const int folderRows = form->DirectoryListBox1->model()->rowCount();
    // Both counts are taken after minimizing and before the folder changes, as the baseline for
    // rows that must not move.
    const int paneRows = form->SourceFileList->model()->rowCount();
    ASSERT_TRUE(form->DirectoryListBox1->setDirectory("C:\\DATA"));
    // The chosen folder changes at once; it is the reading of the lists that waits for the
    // restore.
    EXPECT_EQ(form->SyncSource->text(), "C:\\DATA");
    EXPECT_EQ(form->DirectoryListBox1->model()->rowCount(), folderRows);
    EXPECT_EQ(form->SourceFileList->model()->rowCount(), paneRows);

    form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
    ASSERT_FALSE(form->isMinimized());
    EXPECT_EQ(form->DirectoryListBox1->model()->rowCount(), 3); // C:\, DATA, SUB
    // The pane counts A.TXT but not the subfolder SUB.
    EXPECT_EQ(form->SourceFileList->model()->rowCount(), 1);
}
