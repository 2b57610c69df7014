/*
 * Drops source files and folders on the target pane and checks what is asked, what is copied or
 * expanded, and how the form is left. A test makes its files, fills the panes with ShowPanes(),
 * selects lines, queues the dialog answers and calls TargetFileListDragDrop() with the list
 * dragged from. That order is needed: a selection needs filled panes, and the answers must be
 * waiting before the drop asks. Since a drop runs with the form's own options, the tests also look
 * at check boxes, BusyCount and status text afterwards. Drags from outside go in as Qt events
 * instead.
 */
#include "support/FileBuilder.h"
#include "support/ScopedHook.h"
#include "support/app/AppWindows.h"
#include "support/app/PaneLines.h"

#include "compression/ArchiveSides.h"
#include "core/engine/EngineState.h"
#include "core/engine/FileCopyFaults.h"
#include "core/reporting/ReportPages.h"
#include "engine/DropRuns.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosTime.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "reporting/ReportForm1.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QSignalBlocker>
#include <QUrl>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const qint32 kOld = DosFs::dateTimeToDos(QDateTime(QDate(1996, 1, 2), QTime(10, 0)));
// DOS times count in steps of two seconds, so the even 10 seconds survive the conversion. The
// three times rise from kOld to kNewer, which decides whether a target file counts as older.
const qint32 kNew = DosFs::dateTimeToDos(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 10)));
const qint32 kNewer = DosFs::dateTimeToDos(QDateTime(QDate(2025, 1, 1), QTime(9, 0)));

class Drop : public ::testing::Test
{
protected:
    // Both folder options start checked, so a test can tell whether a drop has put them back.
    void SetUp() override
    {
        form->DisplayMessages->setChecked(false);
        form->ReportLogOverwrite->setChecked(true);
        form->CreateSubFolder->setChecked(true);
        form->IncludeSubFolderOption->setChecked(true);
        makeFolder("C:\\SRC");
        makeFolder("D:\\DST");
    }

    // Focus and selection are set apart: NoUpdate moves the current row without selecting it, so a
    // test can focus a file that is not selected. Names must be spelled as the pane shows them,
    // and the pane must already be filled.
    void select(const QStringList &names, const QString &focus)
    {
        form->SourceFileList->clearSelection();
        form->SourceFileList->setCurrentRow(PaneLine(form->SourceFileList, focus),
                                            QItemSelectionModel::NoUpdate);
        for (const QString &name : names)
            form->SourceFileList->setRowSelected(PaneLine(form->SourceFileList, name), true);
    }

    // zip runs inside the folder, so the entry is stored without a path. The loose file is then
    // removed, which leaves the member in the archive alone. A failed ASSERT here ends this
    // helper, not the test that called it.
    void makeArchive(const QString &folder, const QString &archive, const QString &member)
    {
        makeFile(folder + "\\" + member, {.content = "zipped", .time = kOld});
        QProcess zip;
        zip.setWorkingDirectory(app.drives().hostPath(folder));
        zip.start("zip", {"-q", archive, member});
        ASSERT_TRUE(zip.waitForFinished());
        ASSERT_TRUE(QFile::remove(app.drives().hostPath(folder + "\\" + member)));
    }

    QByteArray bytes(const QString &dosPath)
    {
        return readHostFile(app.drives().hostPath(dosPath));
    }

    // This must stay above form: members are initialized in the order of their declaration, and
    // form copies the MainSyncForm pointer once, after AppWindows has been built.
    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

} // namespace

TEST_F(Drop, RefusalsChangeNothing)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "a", .time = kNew});
    ShowPanes();
    select({"A.TXT"}, "A.TXT");

    // A run or a long operation under way: not even a message.
    form->SyncButton->setEnabled(false);
    // The disabled button is what tells the drop that a run is under way. No answer is queued,
    // since no message may come.
    form->TargetFileListDragDrop(form->SourceFileList);
    form->SyncButton->setEnabled(true);

    {
        // With signals blocked the box changes without starting its own handler, so the message
        // that follows comes from the drop's check of the box.
        const QSignalBlocker blocker(form->DeleteUnmatched);
        form->DeleteUnmatched->setChecked(true);
    }
    app.dialogs().expectMessage(DialogService::idOk, "\"Delete Unmatched\" feature");
    form->TargetFileListDragDrop(form->SourceFileList);
    {
        const QSignalBlocker blocker(form->DeleteUnmatched);
        form->DeleteUnmatched->setChecked(false);
    }

    SetArchiveView(1, true);
    SetArchiveView(2, true);
    app.dialogs().expectMessage(DialogService::idOk, "compressed data to compressed data");
    form->TargetFileListDragDrop(form->SourceFileList);
    SetArchiveView(1, false);
    SetArchiveView(2, false);

    // One look at the end covers all three refusals, as a file copied by any of them would still
    // be there.
    EXPECT_FALSE(QFileInfo::exists(app.drives().hostPath("D:\\DST\\A.TXT")));
    EXPECT_FALSE(form->UseCompression->isChecked());
    EXPECT_EQ(app.dialogs().pendingCount(), 0);
}

TEST_F(Drop, EachActionAnsweredNoPutsTheOptionsBack)
{
    // The first fields set up the form, the question is what the drop must ask, and the last two
    // are the view boxes expected after the answer No. An empty question means that no dialog may
    // appear.
    struct Case
    {
        const char *name;
        bool sourceArchive, targetArchive, compression;
        int mode;
        bool boxesDisabled; // as in folders without archives
        QString question;
        bool sourceBoxAfter, targetBoxAfter;
    };
    // Compression and mode return to their old values in each row, but the view boxes need not: in
    // both "no archives" rows one box ends checked although it started unchecked. In the "archives
    // not viewed" row compression is on, yet with both boxes enabled and unchecked the drop asks
    // about a plain copy.
    const Case cases[] = {
        {"source archive", true, false, false, 0, false,
         "Are you sure you want to EXPAND Source file: A.TXT?", true, false},
        {"target archive", false, true, false, 0, false,
         "Are you sure you want to COMPRESS Source file: A.TXT?", false, true},
        {"compress, no archives", false, false, true, 0, true,
         "Are you sure you want to COMPRESS Source file: A.TXT?", false, true},
        // The source pane turns to its (missing) archive: nothing is left selected to ask about.
        {"expand, no archives", false, false, true, 1, true, "", true, false},
        {"compression, archives not viewed", false, false, true, 1, false,
         "Are you sure you want to Synchronize Source file: A.TXT?", false, false},
        {"plain", false, false, false, 1, false,
         "Are you sure you want to Synchronize Source file: A.TXT?", false, false},
    };
    makeFile("C:\\SRC\\A.TXT", {.content = "a", .time = kNew});
    makeArchive("C:\\SRC", "SRC.ZIP", "Z.TXT");
    makeArchive("D:\\DST", "DST.ZIP", "Y.TXT");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form->SourceViewCompressed->setChecked(false);
        form->TargetViewCompressed->setChecked(false);
        form->UseCompression->setChecked(c.compression);
        form->CompressExpand->setItemIndex(c.mode);
        ShowPanes();
        if (c.sourceArchive)
            form->SourceViewCompressed->setChecked(true);
        if (c.targetArchive)
            form->TargetViewCompressed->setChecked(true);
        // Both archives exist on disk throughout the loop, so a folder without one is imitated by
        // disabling the boxes.
        if (c.boxesDisabled) {
            form->SourceViewCompressed->setEnabled(false);
            form->TargetViewCompressed->setEnabled(false);
        }
        form->SourceFileList->clearSelection();
        if (!c.sourceArchive)
            select({"A.TXT"}, "A.TXT");
        else
            select({"z.txt"}, "z.txt");
        // The member zipped as Z.TXT is listed as z.txt in the archive view, so the expected
        // question is adapted to that name.
        const QString question =
            c.sourceArchive ? QString(c.question).replace("A.TXT", "z.txt") : c.question;
        const qsizetype shownBefore = app.dialogs().shown().size();
        if (!question.isEmpty())
            app.dialogs().expectMessage(DialogService::idNo, question);

        form->TargetFileListDragDrop(form->SourceFileList);

        // Asserted, not just expected, so that last() below cannot read an empty list or the
        // question of an earlier row. The whole text is compared there because expectMessage()
        // also accepts a part of it.
        ASSERT_EQ(app.dialogs().shown().size(), shownBefore + (question.isEmpty() ? 0 : 1));
        if (!question.isEmpty()) {
            EXPECT_EQ(app.dialogs().shown().last().text, question);
        }
        EXPECT_EQ(form->UseCompression->isChecked(), c.compression);
        EXPECT_EQ(form->CompressExpand->itemIndex(), c.mode);
        EXPECT_EQ(form->SourceViewCompressed->isChecked(), c.sourceBoxAfter);
        EXPECT_EQ(form->TargetViewCompressed->isChecked(), c.targetBoxAfter);
        EXPECT_FALSE(QFileInfo::exists(app.drives().hostPath("D:\\DST\\A.TXT")));
        EXPECT_EQ(form->StatusPanel->text(), "Ready");
    }
    form->SourceViewCompressed->setChecked(false);
    form->TargetViewCompressed->setChecked(false);
    form->UseCompression->setChecked(false);
}

TEST_F(Drop, FilesDroppedAreTheSelectedOnesAndTheLogCountsTheDropAlone)
{
    makeFile("C:\\SRC\\a.txt", {.content = "new a", .time = kNew});
    makeFile("C:\\SRC\\b.txt", {.content = "new b", .time = kNew});
    makeFile("C:\\SRC\\c.txt", {.content = "new c", .time = kNew});
    makeFile("D:\\DST\\b.txt", {.content = "old b", .time = kOld});
    makeFile("D:\\DST\\c.txt", {.content = "newer c", .time = kNewer});
    ShowPanes();
    // What the last run left must not show in the drop's block.
    form->TotFilesAdded->setText("7");
    // If the counts ran on from these values, the log would show 8 added and 6 updated instead of
    // 1 and 1.
    form->TotFilesUpdated->setText("5");
    form->TotalFilesCheckedValue->setText("12");
    // c.txt has the focus but is not selected, so it must be neither counted in the question nor
    // copied.
    select({"a.txt", "b.txt"}, "c.txt");
    app.dialogs().expectMessage(
        DialogService::idYes, "Are you sure you want to Synchronize the 2 selected Source files?");

    form->TargetFileListDragDrop(form->SourceFileList);

    EXPECT_EQ(bytes("D:\\DST\\a.txt"), "new a");
    EXPECT_EQ(bytes("D:\\DST\\b.txt"), "new b");
    EXPECT_EQ(bytes("D:\\DST\\c.txt"), "newer c");
    EXPECT_TRUE(form->CreateSubFolder->isChecked());
    EXPECT_TRUE(form->IncludeSubFolderOption->isChecked());
    EXPECT_FALSE(form->UseCompression->isChecked());
    EXPECT_TRUE(form->SyncButton->isEnabled());
    EXPECT_TRUE(form->DirectoryListBox1->isEnabled());
    // The count must be back at zero, or the form would still pass for busy after the drop.
    EXPECT_EQ(BusyCount, 0);
    EXPECT_FALSE(form->StopButton->isEnabled());
    EXPECT_EQ(form->StatusPanel->text(), "Ready");
    // No report page but Messages hears of a drop.
    EXPECT_EQ(ReportForm1->pages()->model(rpAdded)->lineCount(), 0);
    const QStringList log = app.logBody();
    ASSERT_GE(log.size(), 4);
    // a.txt is the file added and b.txt the one updated. The size is asserted first because mid()
    // starts four lines before the end.
    EXPECT_EQ(log.mid(log.size() - 4),
              (QStringList{QString(55, '-'), "     1 Files updated.", "     1 Files added.",
                           "     0 Files checked."}));
}

TEST_F(Drop, OneSelectedFileIsTheOneNamed)
{
    makeFile("C:\\SRC\\REPORT.TXT", {.content = "r", .time = kNew});
    makeFile("C:\\SRC\\BUDGET.XLS", {.content = "b", .time = kNew});
    ShowPanes();
    // The focus is on the other file, so a drop that went by the current row would ask about
    // REPORT.TXT and copy it.
    select({"BUDGET.XLS"}, "REPORT.TXT");
    app.dialogs().expectMessage(DialogService::idYes,
                                "Are you sure you want to Synchronize Source file: BUDGET.XLS?");
    form->TargetFileListDragDrop(form->SourceFileList);
    EXPECT_EQ(bytes("D:\\DST\\BUDGET.XLS"), "b");
    EXPECT_FALSE(QFileInfo::exists(app.drives().hostPath("D:\\DST\\REPORT.TXT")));
}

TEST_F(Drop, AFolderDropRunsTheConfirmedFolderOrNothing)
{
    makeFile("C:\\SRC\\SUB\\S.TXT", {.content = "s", .time = kNew});
    makeFile("C:\\SRC\\T.TXT", {.content = "t", .time = kNew});
    // With this option off the files of SUB land in D:\DST itself, where S.TXT is looked for
    // below. T.TXT lies in the parent folder and would turn up there if the drop ran the parent
    // instead of the highlighted folder.
    form->CreateSubFolder->setChecked(false);
    ShowPanes();
    // Finds the row by its stored path, not by its caption, and returns false when the folder is
    // not listed, which stops the test at the ASSERT.
    auto highlight = [&](const QString &path) {
        TDirectoryListBox *list = form->DirectoryListBox1;
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(TDirectoryListBox::PathRole).toString() == path) {
                list->setCurrentRow(row);
                return true;
            }
        }
        return false;
    };

    // The folder goes before the answer: no run, and the options are as they were.
    ASSERT_TRUE(highlight("C:\\SRC\\SUB"));
    form->UseCompression->setChecked(true);
    form->CompressExpand->setItemIndex(1);
    form->SourceViewCompressed->setEnabled(false);
    // The folder is removed after its row was highlighted, so the list still offers it. The
    // question is answered Yes first, and only then does the drop find the folder gone.
    QDir(app.drives().hostPath("C:\\SRC\\SUB")).removeRecursively();
    app.dialogs().expectMessage(DialogService::idYes,
                                "Are you sure you want to EXPAND folder C:\\SRC\\SUB To D:\\DST?");
    app.dialogs().expectMessage(DialogService::idOk, "cannot be reached");
    form->TargetFileListDragDrop(form->DirectoryListBox1);
    EXPECT_TRUE(form->UseCompression->isChecked());
    EXPECT_EQ(form->CompressExpand->itemIndex(), 1);
    EXPECT_FALSE(QFileInfo::exists(app.drives().hostPath("D:\\DST\\T.TXT")));
    // An empty log shows that no run was begun, not even one that copied nothing.
    EXPECT_TRUE(app.logBody().isEmpty());
    // Both boxes are cleared so that the second drop asks to synchronize and not to expand.
    form->SourceViewCompressed->setChecked(false);
    form->UseCompression->setChecked(false);

    // A folder that is there runs as an ordinary run.
    makeFile("C:\\SRC\\SUB\\S.TXT", {.content = "s", .time = kNew});
    ShowPanes();
    ASSERT_TRUE(highlight("C:\\SRC\\SUB"));
    app.dialogs().expectMessage(
        DialogService::idYes,
        "Are you sure you want to Synchronize folder C:\\SRC\\SUB To D:\\DST?");
    form->TargetFileListDragDrop(form->DirectoryListBox1);
    EXPECT_EQ(bytes("D:\\DST\\S.TXT"), "s");
    EXPECT_FALSE(QFileInfo::exists(app.drives().hostPath("D:\\DST\\T.TXT")));
    EXPECT_EQ(form->StatusPanel->text(), "Ready");
}

TEST_F(Drop, AnErrorInsideTheDropIsReportedAndTheFrameEnds)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "a", .time = kNew});
    ShowPanes();
    select({"A.TXT"}, "A.TXT");
    form->UseCompression->setChecked(false);
    // The hook throws from the file access check, in the middle of the drop and after the question
    // was answered. The exception must not leave TargetFileListDragDrop(), or the checks below
    // would not be reached.
    ScopedHook faults(FileCopyFaults::install, {.access = [](const QString &, int) -> int {
                          throw std::runtime_error("disk went away");
                      }});
    app.dialogs().expectMessage(DialogService::idYes, "Source file: A.TXT?");
    form->TargetFileListDragDrop(form->SourceFileList);

    // The error text may stand in either column of the Messages page, so both are searched.
    const ReportPageModel *messages = ReportForm1->pages()->model(rpMessages);
    bool reported = false;
    for (qsizetype row = 0; row < messages->lineCount(); ++row)
        reported = reported || messages->line(row).Name.contains("disk went away")
                   || messages->line(row).Reason.contains("disk went away");
    EXPECT_TRUE(reported);
    EXPECT_EQ(BusyCount, 0);
    EXPECT_TRUE(form->SyncButton->isEnabled());
    EXPECT_TRUE(form->CreateSubFolder->isChecked());
    EXPECT_TRUE(form->IncludeSubFolderOption->isChecked());
    const QStringList log = app.programFileLines("Koravine.Log");
    ASSERT_FALSE(log.isEmpty());
    // Exactly one such line means that the closing block was written in spite of the error, and
    // not a second time by the error path.
    EXPECT_TRUE(log.filter("Files checked.").size() == 1) << log.join('\n').toStdString();
}

TEST_F(Drop, DragsFromOutsideTheProgramAreRefused)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "a", .time = kNew});
    ShowPanes();
    QMimeData outside;
    outside.setUrls({QUrl::fromLocalFile(app.drives().hostPath("C:\\SRC\\A.TXT"))});
    // Item views receive drag and drop events on their viewport, not on the list widget itself.
    QWidget *viewport = form->TargetFileList->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &outside, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &outside, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    EXPECT_FALSE(drop.isAccepted());
    // A drop may be carried out later through the event queue, so the queue is emptied before the
    // test looks for the file.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(app.drives().hostPath("D:\\DST\\A.TXT")));
    EXPECT_EQ(form->TargetFileList->count(), 0);

    // Even our own data type counts for nothing without one of our lists behind it.
    QMimeData forged;
    // The data type and list name are those of a real drag, but no drag of this program is
    // running, so the event has no source widget.
    forged.setData(kListDragType, "SourceFileList");
    QDropEvent forgedDrop(QPointF(5, 5), Qt::CopyAction, &forged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &forgedDrop);
    EXPECT_FALSE(forgedDrop.isAccepted());
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(app.drives().hostPath("D:\\DST\\A.TXT")));
}

TEST_F(Drop, ExpandingADroppedEntryTakesThatEntryAlone)
{
    for (const QString name : {"data?.csv", "data1.csv", "a.txt"})
        makeFile("C:\\SRC\\" + name, {.content = name.toUtf8(), .time = kNew});
    QProcess zip;
    zip.setWorkingDirectory(app.drives().hostPath("C:\\SRC"));
    // The -m option moves the files into the archive, so no loose copies remain in the source
    // folder.
    zip.start("zip", {"-q", "-m", "SRC.ZIP", "data?.csv", "data1.csv", "a.txt"});
    ASSERT_TRUE(zip.waitForFinished());
    ShowPanes();
    form->SourceViewCompressed->setChecked(true);
    // Taken as a mask, data?.csv would match data1.csv as well. That entry is not selected, so
    // finding it in D:\DST would show that the name had been used as a pattern.
    select({"data?.csv", "a.txt"}, "a.txt");
    app.dialogs().expectMessage(DialogService::idYes, "EXPAND the 2 selected Source files?");
    form->TargetFileListDragDrop(form->SourceFileList);
    QStringList written = QDir(app.drives().hostPath("D:\\DST")).entryList(QDir::Files);
    written.sort();
    EXPECT_EQ(written, (QStringList{"a.txt", "data?.csv"}));
    // The drop needed compression to expand the entries and must switch it off again after a
    // successful run too.
    EXPECT_FALSE(form->UseCompression->isChecked());
    form->SourceViewCompressed->setChecked(false);
}
