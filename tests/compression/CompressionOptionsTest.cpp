// The compression options: the mirror of "Use Compression", the right-click flip, speed and
// mode reaching the kit, the archive extension, and runs with the "View Compressed" boxes.
#include "support/FileBuilder.h"
#include "support/app/AppWindows.h"

#include "compression/ArchiveOperation.h"
#include "core/compression/FolderArchives.h"
#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosTime.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/zipkit/ZipKit.h"
#include "reporting/ReportForm1.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// DOS stamps count seconds in steps of two, so the even seconds used here survive the conversion.
const qint32 kOld = DosFs::dateTimeToDos(QDateTime(QDate(1996, 1, 2), QTime(10, 0)));
const qint32 kNew = DosFs::dateTimeToDos(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 10)));

// Shows C:\SRC as source and D:\DST as target, with sub-folders off, so that a run involves just
// the files a test makes in those two folders.
class CompressionOptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form->DisplayMessages->setChecked(false);
        form->CreateSubFolder->setChecked(false);
        form->IncludeSubFolderOption->setChecked(false);
        makeFolder("C:\\SRC");
        makeFolder("D:\\DST");
        ASSERT_TRUE(form->DirectoryListBox1->setDirectory("C:\\SRC"));
        ASSERT_TRUE(form->DirectoryListBox2->setDirectory("D:\\DST"));
    }

    QString host(const QString &dosPath) { return app.drives().hostPath(dosPath); }

    void rightClickSyncOption() { QTest::mouseClick(form->SyncOptUseCompression, Qt::RightButton); }

    // The order matters: members are initialized as declared, so app is constructed before form
    // reads the global MainSyncForm.
    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

} // namespace

TEST_F(CompressionOptions, ExtensionFieldSetsTheArchiveExtension)
{
    // A missing dot is put in front, the case is kept, and the result is cut to ten characters
    // with the dot: the eleven letters ABCDEFGHIJK become a dot and nine letters.
    const struct
    {
        QString typed;
        QString extension;
    } cases[] = {{"ZIP", ".ZIP"}, {".LZH", ".LZH"}, {"ABCDEFGHIJK", ".ABCDEFGHI"}, {"zip", ".zip"}};
    for (const auto &c : cases) {
        form->UpdateBatchItem->setEnabled(false);
        // Clearing first makes the next setText a real change even if the field already holds that
        // text; Qt sends no change signal for equal text.
        form->CompressedFileExt->clear();
        form->CompressedFileExt->setText(c.typed);
        EXPECT_EQ(ArchiveExtension, c.extension) << c.typed.toStdString();
        EXPECT_TRUE(form->UpdateBatchItem->isEnabled());
    }
    form->CompressedFileExt->setText("ZIP");
}

TEST_F(CompressionOptions, EnterInTheExtensionFieldLooksForArchivesOfTheNewExtension)
{
    // The content is no archive at all: the box is enabled because a file of the folder's archive
    // name exists, before anything is read from it.
    makeFile("D:\\DST\\DST.LZH", {.content = "not read"});
    form->UseCompression->setChecked(true);
    form->CompressedFileExt->setText("LZH");
    EXPECT_FALSE(form->TargetViewCompressed->isEnabled()); // not yet looked for
    QTest::keyClick(form->CompressedFileExt, Qt::Key_Return);
    EXPECT_TRUE(form->TargetViewCompressed->isEnabled());
    form->CompressedFileExt->setText("ZIP");
    // Key_Enter is the keypad's key and Key_Return the main one; both must start the search. There
    // is no DST.ZIP, so the box goes off again.
    QTest::keyClick(form->CompressedFileExt, Qt::Key_Enter);
    EXPECT_FALSE(form->TargetViewCompressed->isEnabled());
    form->UseCompression->setChecked(false);
}

TEST_F(CompressionOptions, BothUseCompressionBoxesMirrorEachOther)
{
    // These controls have a use only with compression, so they must follow the box whichever of
    // the two was clicked.
    QWidget *const dependents[] = {form->PasswordEncrypt,        form->CompressExpand,
                                   form->CompressionSpeed,       form->CompressedFileExt,
                                   form->CompressedFileExtLabel, form->ChgPassWordButton};
    for (bool on : {true, false}) {
        form->SyncOptUseCompression->setChecked(on);
        EXPECT_EQ(form->UseCompression->isChecked(), on);
        for (QWidget *widget : dependents)
            EXPECT_EQ(widget->isEnabled(), on) << widget->objectName().toStdString();
        // Each pass drives the pair from both ends. With on = true, the first box switches both
        // on, then the second switches both off and on again; the pass with false leaves both
        // unticked.
        form->UseCompression->setChecked(!on);
        EXPECT_EQ(form->SyncOptUseCompression->isChecked(), !on);
        form->UseCompression->setChecked(on);
        EXPECT_EQ(form->SyncOptUseCompression->isChecked(), on);
    }
}

TEST_F(CompressionOptions, RightClickFlipsTheModeOnlyWhileCompressionIsOn)
{
    // With compression off the right click must change neither the mode nor the tick.
    form->UseCompression->setChecked(false);
    form->CompressExpand->setItemIndex(0);
    rightClickSyncOption();
    EXPECT_EQ(form->CompressExpand->itemIndex(), 0);
    EXPECT_FALSE(form->SyncOptUseCompression->isChecked()); // a right click never ticks it

    form->UseCompression->setChecked(true);
    // The button's caption follows the mode, so it is kept here to show that a second flip brings
    // back the same text and not just the same index.
    const QString compressCaption = form->SyncButton->text();
    rightClickSyncOption();
    EXPECT_EQ(form->CompressExpand->itemIndex(), 1);
    EXPECT_TRUE(form->SyncOptUseCompression->isChecked());
    EXPECT_NE(form->SyncButton->text(), compressCaption);
    rightClickSyncOption();
    EXPECT_EQ(form->CompressExpand->itemIndex(), 0);
    EXPECT_EQ(form->SyncButton->text(), compressCaption);
    // A left click is the box's own: it switches compression, never the mode.
    QTest::mouseClick(form->SyncOptUseCompression, Qt::LeftButton);
    EXPECT_FALSE(form->UseCompression->isChecked());
    EXPECT_EQ(form->CompressExpand->itemIndex(), 0);
}

TEST_F(CompressionOptions, SpeedAndPasswordChangesMarkTheBatchItem)
{
    form->UpdateBatchItem->setEnabled(false);
    form->CompressionSpeed->setItemIndex(1);
    EXPECT_TRUE(form->UpdateBatchItem->isEnabled());
    form->UpdateBatchItem->setEnabled(false);
    // Switched off by hand, so that only the typed password can account for its being on below.
    form->SavePassword->setEnabled(false);
    form->PassWordName->setText("x");
    EXPECT_TRUE(form->UpdateBatchItem->isEnabled());
    // Its group is enabled with compression; the button itself is on.
    EXPECT_TRUE(form->SavePassword->isEnabledTo(form->PasswordEncrypt));
    form->PassWordName->clear();
    form->CompressionSpeed->setItemIndex(0);
}

TEST_F(CompressionOptions, SpeedReachesTheKit)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "alpha", .time = kNew});
    // The list's order is not that of the levels: index 0 gives 6, index 1 the strongest, 9, and
    // index 2 the fastest, 1.
    const struct
    {
        int index;
        int level;
    } cases[] = {{0, 6}, {1, 9}, {2, 1}};
    form->UseCompression->setChecked(true);
    for (const auto &c : cases) {
        form->CompressionSpeed->setItemIndex(c.index);
        form->ZipControl->setFilesToProcess({"C:\\SRC\\A.TXT"});
        form->ZipControl->setZipFileName("D:\\DST\\DST.ZIP");
        // Operation 1 compresses. The level is read from the kit after the run, because what is
        // tested is that the run hands the chosen speed on, not the size of the result.
        RunArchiveOperation(1);
        EXPECT_EQ(form->ZipControl->Compression(), c.level) << c.index;
    }
    form->CompressionSpeed->setItemIndex(0);
    form->UseCompression->setChecked(false);
}

// A run with compression shows an archive in a pane through the "View Compressed" box; its
// counts and UnMatched lines must be the run's own, listed once.
TEST_F(CompressionOptions, CompressRunsCountAndReportEachFileOnce)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "alpha", .time = kNew});
    makeFile("C:\\SRC\\B.TXT", {.content = "beta", .time = kNew});
    makeFile("D:\\DST\\OLD.TXT", {.content = "old", .time = kOld});
    {
        // A kit of its own stores OLD.TXT, so the form's kit starts the first run without any
        // trace of this archive.
        ZipKit maker;
        maker.setZipFileName("D:\\DST\\DST.ZIP");
        maker.setUsePaths(false);
        maker.setFilesToProcess({"D:\\DST\\OLD.TXT"});
        ASSERT_EQ(maker.AddFiles(ZipKit::xpmUpdate), ZipKit::zkOk);
    }
    // From here OLD.TXT exists only as an entry. It has no partner in C:\SRC, so it is the one
    // UnMatched line each run should give.
    ASSERT_TRUE(QFile::remove(host("D:\\DST\\OLD.TXT")));
    form->ListUnMatchedFiles->setChecked(true);
    form->UseCompression->setChecked(true);
    form->CompressExpand->setItemIndex(0);
    // The first run adds A.TXT and B.TXT to the archive, so the later two meet entries that are
    // already there. Going to the archive view and back shows that neither direction adds the
    // run's files or the unmatched line a second time.
    for (bool viewed : {false, true, false}) {
        form->TargetViewCompressed->setChecked(viewed);
        form->SyncButton->click();
        EXPECT_EQ(form->TotalFileCount->text(), "2") << viewed;
        const ReportPageModel *unmatched = ReportForm1->pages()->model(rpUnMatched);
        QStringList names;
        for (qsizetype row = 0; row < unmatched->lineCount(); ++row)
            names << unmatched->line(row).Name;
        // Names on the report page are in lower case, although the archive stores them in
        // capitals, as the check with unzip below shows.
        EXPECT_EQ(names, QStringList{"old.txt"}) << viewed;
    }
    QProcess unzip;
    unzip.start("unzip", {"-Z1", host("D:\\DST\\DST.ZIP")});
    ASSERT_TRUE(unzip.waitForFinished());
    // unzip -Z1 prints one name per line in stored order. OLD.TXT was there first, and three runs
    // must leave one entry per file.
    EXPECT_EQ(QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"OLD.TXT", "A.TXT", "B.TXT"}));
    form->UseCompression->setChecked(false);
}
