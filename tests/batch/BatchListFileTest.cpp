/*
 * Drives the main form's batch list code against real host files, with DOS paths mapped to host
 * paths by the application fixture. The load tests write a list, pass it to RunBatchFile and read
 * the result from the run grid, the check boxes and the report's messages. The save test goes the
 * other way, from the build grid through SaveBatchFileClick to the bytes on disk. File dialogs
 * have to be announced before the click that opens them.
 */
#include "BatchTestSupport.h"
#include "support/app/AppWindows.h"

#include "batch/BatchGrid.h"
#include "batch/BatchGrids.h"
#include "batch/BatchListFile.h"
#include "core/batch/BatchListFormat.h"
#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "reporting/ReportForm1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

class BatchListFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form->DisplayMessages->setChecked(false);
        for (const char *folder : {"C:\\SRC", "D:\\DST"})
            QDir().mkpath(app.drives().hostPath(folder));
    }

    QString host(const QString &dos) { return app.drives().hostPath(dos); }

    // Makes no folders, so the folder has to exist already. A failed ASSERT returns from this
    // helper alone and the calling test goes on. The bytes are flushed when the file object goes
    // out of scope.
    void write(const QString &dos, const QByteArray &bytes)
    {
        QFile file(host(dos));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that cannot be opened gives the same empty result as an empty file.
    QByteArray read(const QString &dos)
    {
        QFile file(host(dos));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Fills columns 0, 1 and 3 and leaves the other cells of the row as earlier steps set them.
    void buildItem(int row, const QString &source, const QString &target)
    {
        SetGridCell(form->BuildBatchGrid, row, 0, QString::number(row));
        SetGridCell(form->BuildBatchGrid, row, 1, source);
        SetGridCell(form->BuildBatchGrid, row, 3, target);
    }

    // Must stay above form: members are initialised in this order, so MainSyncForm is read after
    // AppWindows has been constructed.
    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

TEST_F(BatchListFile, LoadsForRunningAndArms)
{
    QByteArray bytes = "Nightly\r\n";
    for (int i = 1; i <= 5; ++i)
        bytes += BatchItemLine({QString::number(i), "C:\\SRC", "", "D:\\DST"});
    write("C:\\KORAVINE\\X.SNC", bytes);
    EXPECT_EQ(RunBatchFile(form->OpenBatchForSync, "C:\\KORAVINE\\X.SNC"), TBatchLoad::Loaded);
    // Items start at row 1, so five of them fill rows 1 to 5; row 0 and one spare row make seven.
    EXPECT_EQ(GridRowCount(form->BatchSyncGrid), 7);
    EXPECT_EQ(form->CurrentBatchFile->text(), "Nightly");
    EXPECT_TRUE(form->RunBatchList->isChecked());
    EXPECT_TRUE(form->RunBatchList->isEnabled());
    EXPECT_EQ(GridSelectedRow(form->BatchSyncGrid), 1);
    EXPECT_EQ(form->DirectoryListBox1->directory(), "C:\\SRC");
    EXPECT_EQ(form->DirectoryListBox2->directory(), "D:\\DST");
    EXPECT_EQ(form->BatchFileLoadList->itemText(0), "C:\\KORAVINE\\X.SNC");
    EXPECT_TRUE(form->EditBatch->isEnabled());

    // A list holding only a description is armed and at once disarmed.
    write("C:\\KORAVINE\\EMPTY.SNC", "Only a description\r\n");
    EXPECT_EQ(RunBatchFile(form->OpenBatchForSync, "C:\\KORAVINE\\EMPTY.SNC"), TBatchLoad::Loaded);
    EXPECT_FALSE(form->RunBatchList->isChecked());
    EXPECT_FALSE(form->RunBatchList->isEnabled());
}

TEST_F(BatchListFile, AnUnreadableListArmsNothing)
{
    write("C:\\KORAVINE\\X.SNC", "d\r\n" + BatchItemLine({"1", "C:\\SRC", "", "D:\\DST"}));
    EXPECT_EQ(RunBatchFile(form->OpenBatchForSync, "C:\\KORAVINE\\X.SNC"), TBatchLoad::Loaded);
    ASSERT_TRUE(form->RunBatchList->isChecked());
    // Permission bits do not stop root from reading, so mode 0 would not produce the failure. The
    // load above has been checked by then.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads every file; the unreadable case runs as a user in the "
                        "process test";
    }
    ::chmod(host("C:\\KORAVINE\\X.SNC").toLocal8Bit().constData(), 0);
    EXPECT_EQ(RunBatchFile(form->OpenBatchForSync, "C:\\KORAVINE\\X.SNC"), TBatchLoad::Unreadable);
    EXPECT_FALSE(form->RunBatchList->isChecked());
    // The list armed before the failure must be gone from the grid, or a run could still use its
    // rows.
    EXPECT_TRUE(GridCell(form->BatchSyncGrid, 1, 1).isEmpty());
    EXPECT_TRUE(MessageLines().last().startsWith("Batch File Not Accessible:C:\\KORAVINE\\X.SNC"));
}

TEST_F(BatchListFile, AMissingListChangesNothing)
{
    EXPECT_EQ(RunBatchFile(form->OpenBatchForSync, "C:\\KORAVINE\\NONE.SNC"), TBatchLoad::NotFound);
    EXPECT_FALSE(form->RunBatchList->isEnabled());
    // Unlike an unreadable file, a missing one is reported through the return value alone.
    EXPECT_TRUE(MessageLines().isEmpty());
}

TEST_F(BatchListFile, SavesWholeAndRefusesWhatTheFileCannotCarry)
{
    const QString file = "C:\\KORAVINE\\NIGHT.SNC";
    write(file, "old contents\r\n");
    form->OpenBatchFileEdit->setText("night.txt");
    buildItem(1, "C:\\SRC", "D:\\DST");
    // TAB separates the cells of an item line, so a folder name holding one would be read back as
    // two cells.
    buildItem(2, "C:\\A\tB", "D:\\DST");
    app.dialogs().expectSaveFile(host(file));
    SaveBatchFileClick();
    // The extension is replaced and the typed base name keeps its case, even though the save
    // itself is refused.
    EXPECT_EQ(form->OpenBatchFileEdit->text(), "night.SNC");
    EXPECT_EQ(read(file), "old contents\r\n");
    EXPECT_TRUE(MessageLines().last().contains("row 2")) << MessageLines().last().toStdString();

    // A failed write leaves the old file byte for byte.
    buildItem(2, "C:\\B", "D:\\DST");
    QFile::setPermissions(host(file), QFileDevice::ReadOwner);
    app.dialogs().expectSaveFile(host(file));
    SaveBatchFileClick();
    EXPECT_EQ(read(file), "old contents\r\n");
    EXPECT_TRUE(MessageLines().last().startsWith("Output File Not Accessible:NIGHT.SNC"))
        << MessageLines().last().toStdString();
    EXPECT_TRUE(form->OpenBatchFileEdit->text().isEmpty());
    // The next save goes to the same path and needs write access again.
    QFile::setPermissions(host(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A list holding a password is readable by its owner only.
    SetGridCell(form->BuildBatchGrid, 1, kPasswordColumn, "pw");
    app.dialogs().expectSaveFile(host(file));
    SaveBatchFileClick();
    EXPECT_EQ(form->OpenBatchFileEdit->text(), "NIGHT.SNC");
    struct stat status
    {};
    ASSERT_EQ(::stat(host(file).toLocal8Bit().constData(), &status), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // No description was entered in this test, so the first line is the default one. The two TABs
    // after the source enclose the empty column 2.
    EXPECT_TRUE(
        read(file).startsWith("Batch Directory Synchronization\r\n1\tC:\\SRC\t\tD:\\DST\t"));
}

TEST_F(BatchListFile, RecentFilesAreOneEntryOnlyForOneHostFile)
{
    const auto same = [](const QString &a, const QString &b) {
        return a == b;
    };
    QStringList ten;
    for (int i = 1; i <= 10; ++i)
        ten << QStringLiteral("C:\\L%1.SNC").arg(i);
    // The list has ten names and a closing empty entry, eleven in all. A new name pushes out the
    // tenth, L10, while the empty entry stays last, so the size remains eleven.
    ten << QString();
    const QStringList after = RecentBatchFilesAfterRun(ten, "C:\\NEW.SNC", same);
    EXPECT_EQ(after.size(), 11);
    EXPECT_EQ(after.first(), "C:\\NEW.SNC");
    EXPECT_FALSE(after.contains("C:\\L10.SNC"));
    EXPECT_EQ(after.last(), QString());
    EXPECT_EQ(RecentBatchFilesAfterRun(ten, "C:\\L4.SNC", same).first(), "C:\\L4.SNC");

    // b.snc and B.SNC are two files here.
    write("C:\\KORAVINE\\b.snc", "lower\r\n");
    write("C:\\KORAVINE\\B.SNC", "upper\r\n");
    RunBatchFile(form->OpenBatchForSync, "C:\\KORAVINE\\b.snc");
    RunBatchFile(form->OpenBatchForSync, "C:\\KORAVINE\\B.SNC");
    EXPECT_EQ(form->BatchFileLoadList->itemText(0), "C:\\KORAVINE\\B.SNC");
    EXPECT_EQ(form->BatchFileLoadList->itemText(1), "C:\\KORAVINE\\b.snc");
    // Running a remembered file again moves it to the front, and the other spelling drops to
    // second place instead of being merged with it.
    RunBatchFile(form->OpenBatchForSync, "C:\\KORAVINE\\b.snc");
    EXPECT_EQ(form->BatchFileLoadList->itemText(0), "C:\\KORAVINE\\b.snc");
    EXPECT_EQ(form->BatchFileLoadList->itemText(1), "C:\\KORAVINE\\B.SNC");
}

} // namespace
