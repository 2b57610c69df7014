// A run started through the window as a user starts it: drive boxes, folder lists, the
// Synchronize tab and its button.
#include "support/app/AppWindows.h"

#include "core/reporting/ReportPageModel.h"
#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosTime.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/DriveComboBox.h"
#include "reporting/ReportForm1.h"
#include "support/FileBuilder.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The click opens the list as a user would, and the choice is then made by the drive letter stored
// with the item, not by its position or text. The list is closed by hand because setting the index
// leaves it open.
void chooseDrive(TDriveComboBox *box, QChar letter)
{
    QTest::mouseClick(box, Qt::LeftButton);
    box->setCurrentIndex(box->findData(letter));
    box->hidePopup();
}

void doubleClickFolder(TDirectoryListBox *list, const QString &name)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(TDirectoryListBox::NameRole).toString() == name) {
            const QRect rect = list->visualItemRect(list->item(row));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
            // The search ends here because opening a folder can change the rows being looped over.
            return;
        }
    }
    // This failure doesn't stop the test, so the checks after it still run and may fail as a
    // result.
    ADD_FAILURE() << "no folder " << name.toStdString() << " in "
                  << list->directory().toStdString();
}

// A missing file reads as empty, so comparisons need content that isn't empty to prove that a file
// is there.
QByteArray contentOf(const QString &hostPath)
{
    QFile file(hostPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// TOP.TXT is in both folders with the older copy in the target, so it counts as updated;
// SUB\DEEP.TXT is only in the source and counts as added.
TEST(WindowRun, PickedFoldersAndTheSynchronizeButtonRunAsTheCommandLineDoes)
{
    // DOS times count seconds in steps of two, so the even 8 comes back unchanged and the exact
    // comparison below can hold.
    const qint32 stamp = DosFs::dateTimeToDos(QDateTime(QDate(2023, 3, 4), QTime(5, 6, 8)));
    AppWindows app([stamp](AppWindows &) {
        makeFile("C:\\SRC\\TOP.TXT", {.content = "top", .time = stamp});
        makeFile("C:\\SRC\\SUB\\DEEP.TXT", {.content = "deep", .time = stamp});
        // The date is in the upper 16 bits with the day lowest, so taking off 1 << 16 turns 4
        // March into 3 March at the same time of day.
        makeFile("D:\\DST\\TOP.TXT", {.content = "older", .time = stamp - (1 << 16)});
    });
    TMainSyncForm *form = MainSyncForm;
    form->IncludeSubFolderOption->setChecked(true);
    // With this on, the files would land in D:\DST\SRC rather than directly in D:\DST.
    form->CreateSubFolder->setChecked(false);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));

    chooseDrive(form->SourceDriveBox, 'C');
    doubleClickFolder(form->DirectoryListBox1, "SRC");
    chooseDrive(form->TargetDriveBox, 'D');
    doubleClickFolder(form->DirectoryListBox2, "DST");
    EXPECT_EQ(form->SyncSource->text(), "C:\\SRC");
    EXPECT_EQ(form->SyncTarget->text(), "D:\\DST");
    // Only TOP.TXT is counted: DEEP.TXT lies one folder down, and the count covers the folder
    // itself even with sub-folders included.
    EXPECT_EQ(form->SourceFileCount->text(), "1");
    EXPECT_EQ(form->TargetFileCount->text(), "1");

    QTest::mouseClick(form->TabSet1, Qt::LeftButton, {}, form->TabSet1->tabRect(1).center());
    ASSERT_EQ(form->Notebook1->currentWidget(), form->PageSynchronize);
    ASSERT_TRUE(form->SyncButton->isVisible());
    QTest::mouseClick(form->SyncButton, Qt::LeftButton);

    // Nothing waits here, so the whole run has to be over by the time the click returns.
    EXPECT_EQ(contentOf(app.drives().hostPath("D:\\DST\\TOP.TXT")), "top");
    EXPECT_EQ(contentOf(app.drives().hostPath("D:\\DST\\SUB\\DEEP.TXT")), "deep");
    // The copy must carry the modification time of its source, not the time of copying.
    EXPECT_EQ(QFileInfo(app.drives().hostPath("D:\\DST\\SUB\\DEEP.TXT")).lastModified(),
              DosFs::dosToDateTime(stamp));
    const QString log = app.programFileLines("Koravine.Log").join('\n');
    EXPECT_TRUE(log.contains("Synchronization Started: "));
    EXPECT_TRUE(log.contains("Synchronization Completed: "));
    EXPECT_TRUE(log.contains("     1 Files added."));
    EXPECT_TRUE(log.contains("     1 Files updated."));
    EXPECT_EQ(form->StatusPanel->text(), "Done!");
    EXPECT_EQ(form->TotFilesAdded->text(), "1");
}

// The saved date window and exclusion hold from start-up on: a run through the window copies
// what they pass and lists the rest on the Excluded page.
TEST(WindowRun, SavedPastDaysAndExclusionGovernTheFirstRun)
{
    // Taken once, so all the files are dated from the same day even if midnight passes while they
    // are made.
    const QDateTime now = QDateTime::currentDateTime();
    const auto daysAgo = [now](int days) {
        return DosFs::dateTimeToDos(QDateTime(now.date().addDays(-days), QTime(12, 0)));
    };
    AppWindows app([&](AppWindows &windows) {
        // The settings have to be on disk before the form takes them up, hence the callback handed
        // to the constructor.
        windows.writeSettingsFile("[File Options]\r\nUseDatesAll=0\r\nUseDatesNoDays=1\r\n"
                                  "PastDaysCount=7\r\nCreateSubFolderOption=0\r\n"
                                  "[Exclude File List]\r\n0=tmp\r\n1=_BLANK_\r\n");
        // Six and eight days lie clearly on either side of the seven-day window, so nothing hangs
        // on how its edge is counted.
        makeFile("C:\\SRC\\SIX.TXT", {.content = "6", .time = daysAgo(6)});
        makeFile("C:\\SRC\\EIGHT.TXT", {.content = "8", .time = daysAgo(8)});
        // One day old, so only the exclusion can keep this file out. The entry "tmp" has to match
        // the extension whatever its case.
        makeFile("C:\\SRC\\NOTES.TMP", {.content = "n", .time = daysAgo(1)});
        makeFolder("D:\\DST");
    });
    TMainSyncForm *form = MainSyncForm;
    EXPECT_TRUE(form->UseDatesNoDays->isChecked());
    EXPECT_EQ(form->ExcludeString->currentText(), "tmp");
    form->DirectoryListBox1->setDirectory("C:\\SRC");
    form->DirectoryListBox2->setDirectory("D:\\DST");
    // Of the three source files only SIX.TXT passes both filters, so the filters already apply to
    // the count.
    EXPECT_EQ(form->SourceFileCount->text(), "1");
    form->TabSet1->setCurrentIndex(1);
    form->SyncButton->click();

    EXPECT_TRUE(QFile::exists(app.drives().hostPath("D:\\DST\\SIX.TXT")));
    EXPECT_FALSE(QFile::exists(app.drives().hostPath("D:\\DST\\EIGHT.TXT")));
    EXPECT_FALSE(QFile::exists(app.drives().hostPath("D:\\DST\\NOTES.TMP")));
    QStringList excluded;
    const ReportPageModel *page = ReportForm1->pages()->model(rpExcluded);
    for (qsizetype row = 0; row < page->lineCount(); ++row)
        excluded.append(page->line(row).Name);
    // Sorted because the test cares which files were left out, for either reason, and not in what
    // order they were listed.
    excluded.sort();
    EXPECT_EQ(excluded, QStringList({"EIGHT.TXT", "NOTES.TMP"}));
    EXPECT_EQ(form->StatusPanel->text(), "Done!");
}
