// Archive views of the file panes: the entries of a folder's archive, through the include
// masks and the listing's filter, in red.
#include "ArchiveWindow.h"

#include "compression/ArchiveListing.h"
#include "compression/ArchiveSides.h"
#include "core/compression/FolderArchives.h"
#include "core/engine/EngineState.h"
#include "core/engine/PathRoutines.h"
#include "engine/FileListing.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosMask.h"
#include "platform/ui/widgets/Tag.h"
#include "platform/zipkit/ZipKit.h"
#include "support/FileBuilder.h"
#include "support/QtPrinters.h"
#include "support/app/PaneLines.h"

#include <QFile>

#include <stdexcept>

namespace {

// The archives that makeArchive builds from kNames hold entries of 100, 200 and 300 bytes, 600
// together; the size checks below rest on these numbers.
const QString kFolder = "D:\\DATA";
const QStringList kNames = {"a.txt", "b.doc", "c.wks"};

QColor textColour(const QWidget *widget, QPalette::ColorRole role)
{
    return widget->palette().color(role);
}

// Builds on ArchiveWindow, whose entry handler records what it is given in handed and rejects
// entries larger than sizeLimit. The masks start at "*.*", so a test sees each entry unless it
// narrows the field or the limit itself.
class ArchiveListingTest : public ArchiveWindow
{
protected:
    ArchiveListingTest() { form->IncludeString->setCurrentText("*.*"); }
};

} // namespace

TEST_F(ArchiveListingTest, EitherSideListsItsFoldersArchiveInRed)
{
    const QString archive = makeArchive(kFolder, kNames);
    for (const TListSide side : {lsSource, lsTarget}) {
        SCOPED_TRACE(side);
        // The record grows across listings, so the second pass would otherwise count six entries.
        handed.clear();
        showFolder(side, kFolder);
        // The sides are 1 and 2, so 3 - side is the opposite one.
        showFolder(3 - side, "C:\\");
        // In the second pass the source pane is still in archive view from the first, which would
        // break the check on the other pane below.
        SetArchiveView(3 - side, false);
        // A stale line shows that the listing empties the pane before it fills it.
        AddNamedLine(SideFileList(side), "left over");
        ShowArchiveListing(side);

        EXPECT_EQ(kit->ZipFileName(), archive);
        EXPECT_EQ(kit->Tag(), side);
        EXPECT_EQ(listed(SideFileList(side)), kNames);
        EXPECT_TRUE(ArchiveView(SideFileList(side)));
        EXPECT_EQ(SideCountLabel(side)->text(), "3");
        EXPECT_EQ(SideSizeLabel(side)->text(), FormatByteSize(600));
        EXPECT_EQ(textColour(SideCountLabel(side), QPalette::WindowText), QColor(Qt::red));
        EXPECT_EQ(textColour(SideSizeLabel(side), QPalette::WindowText), QColor(Qt::red));
        EXPECT_FALSE(ArchiveView(SideFileList(3 - side)));
        EXPECT_EQ(form->StatusPanel->text(), "Ready");

        ASSERT_EQ(handed.size(), 3);
        for (const HandedEntry &entry : handed) {
            EXPECT_EQ(entry.folder, "D:\\DATA\\");
            EXPECT_EQ(entry.side, side);
            // No bit outside 0x27 (read-only, hidden, system, archive) may reach the handler.
            EXPECT_EQ(entry.attr & ~0x27, 0);
            EXPECT_GT(entry.packedSize, 0);
            EXPECT_NE(entry.time, 0);
        }
        EXPECT_EQ(handed[2].size, 300);
    }
}

TEST_F(ArchiveListingTest, EntriesTheFilterRejectsAreNeitherListedNorCounted)
{
    makeArchive(kFolder, kNames);
    showFolder(2, kFolder);
    // The 300 byte entry is over the limit. The two that remain add up to 100 + 200 = 300 bytes,
    // so the totals cover accepted entries alone.
    sizeLimit = 200;
    ShowArchiveListing(lsTarget);
    EXPECT_EQ(listed(form->TargetFileList), QStringList({"a.txt", "b.doc"}));
    EXPECT_EQ(ArchiveBytesListed, 300);
    EXPECT_EQ(form->TargetFileCount->text(), "2");
    EXPECT_EQ(form->TargetDirSize->text(), FormatByteSize(300));
}

// A folder without an archive is an ordinary case: the pane is emptied and marked as an archive
// view, and no message is written.
TEST_F(ArchiveListingTest, FolderWithoutArchiveShowsAnEmptyRedPane)
{
    makeFolder(kFolder);
    showFolder(2, kFolder);
    AddNamedLine(form->TargetFileList, "left over");
    ShowArchiveListing(lsTarget);
    EXPECT_EQ(form->TargetFileList->count(), 0);
    EXPECT_EQ(form->TargetFileCount->text(), "0");
    EXPECT_EQ(form->TargetDirSize->text(), "0");
    EXPECT_TRUE(ArchiveView(form->TargetFileList));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ArchiveListingTest, ArchiveViewEndsInBlack)
{
    // Switched on first, because a pane that was never red would pass the colour checks anyway.
    SetArchiveView(1, true);
    SetArchiveView(1, false);
    EXPECT_FALSE(ArchiveView(form->SourceFileList));
    EXPECT_EQ(textColour(form->SourceFileList, QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(textColour(form->SourceFileCount, QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(textColour(form->SourceDirSize, QPalette::WindowText), QColor(Qt::black));
}

TEST_F(ArchiveListingTest, FolderArchiveNameFollowsTheSideAndTheExtensionInUse)
{
    showFolder(1, "C:\\SRC\\PROJ");
    showFolder(2, "D:\\");
    // The archive is named after the last folder of the path. A root has no such name, so ROOT_
    // and the drive letter are used.
    EXPECT_EQ(FolderArchiveName(1), "C:\\SRC\\PROJ\\PROJ.ZIP");
    EXPECT_EQ(FolderArchiveName(2), "D:\\ROOT_D.ZIP");
    // The name is worked out on each call, so a new extension takes effect without showing the
    // folders again.
    ArchiveExtension = ArchiveExtensionFromText("LZH");
    EXPECT_EQ(FolderArchiveName(1), "C:\\SRC\\PROJ\\PROJ.LZH");
    EXPECT_EQ(FolderArchiveName(2), "D:\\ROOT_D.LZH");
}

TEST_F(ArchiveListingTest, IncludeMasksAreTheDiskListingsAndAreClosedInTheField)
{
    makeArchive(kFolder, kNames);
    showFolder(2, kFolder);
    // BuildArchiveListing is called directly here, so the side and file name that
    // ShowArchiveListing would leave in the kit have to be set by hand.
    kit->setTag(2);
    kit->setZipFileName(FolderArchiveName(2));
    // A mask list longer than 100 characters is taken whole.
    QString longList;
    // Twenty masks of six characters, *.X00; to *.X19;, make 120. None of them matches an entry,
    // so c.wks appears only if the *.WKS after them is still read.
    for (int i = 0; i < 20; ++i)
        longList += QString("*.X%1;").arg(i, 2, 10, QLatin1Char('0'));
    const struct
    {
        QString typed;
        // With ReplicateFolders on, the masks are left in the field but do not limit the listing:
        // *.DOC; still gives all three names.
        bool replicate;
        // The field after the listing: blanks between masks are removed, a closing semicolon is
        // added, and an empty field becomes "*.*;".
        QString shown;
        QStringList entries;
    } cases[] = {
        {"*.DOC;*.WKS", false, "*.DOC;*.WKS;", {"b.doc", "c.wks"}},
        {"A.*;", false, "A.*;", {"a.txt"}},
        {"", false, "*.*;", kNames},
        {"*.TXT; *.DOC;", false, "*.TXT;*.DOC;", {"a.txt", "b.doc"}},
        {longList + "*.WKS;", false, longList + "*.WKS;", {"c.wks"}},
        {"*.DOC;", true, "*.DOC;", kNames},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        SetTag(form->DeleteUnmatched, -2); // switched as a loader does: no notice
        form->ReplicateFolders->setChecked(c.replicate);
        SetTag(form->DeleteUnmatched, 0);
        form->IncludeString->setCurrentText(c.typed);
        EXPECT_EQ(BuildArchiveListing(form->TargetFileList), c.entries.size());
        EXPECT_EQ(form->IncludeString->currentText(), c.shown);
        EXPECT_EQ(listed(form->TargetFileList), c.entries);
        // The disk listing of the same field takes the same masks.
        QStringList fromDisk;
        // Goes mask by mask, so names come out in mask order, and a name that matches two masks is
        // added once. The expected entries must be written in that order.
        for (const QString &mask : ListingIncludeMasks(*form))
            for (const QString &name : kNames)
                if (DosFs::matchesMask(name, mask) && !fromDisk.contains(name))
                    fromDisk.append(name);
        EXPECT_EQ(fromDisk, c.entries);
    }
    form->ReplicateFolders->setChecked(false);
}

TEST_F(ArchiveListingTest, StatusNamesTheEntryCountOnlyAboveOneHundred)
{
    // The two sides of the limit: 100 entries leave the status text alone, 101 replace it.
    for (int count : {100, 101}) {
        const QString folder = "D:\\N" + QString::number(count);
        QStringList names;
        for (int i = 0; i < count; ++i)
            names.append(QString("f%1.txt").arg(i, 3, 10, QLatin1Char('0')));
        makeArchive(folder, names);
        showFolder(2, folder);
        kit->setTag(2);
        kit->setZipFileName(FolderArchiveName(2));
        // A known text beforehand makes it visible that the smaller listing did not touch the
        // panel.
        form->StatusMsg("Working.....");
        EXPECT_EQ(BuildArchiveListing(form->TargetFileList), count);
        EXPECT_EQ(form->StatusPanel->text(), count > 100 ? "Listing 101 files..." : "Working.....");
    }
}

TEST_F(ArchiveListingTest, RunCountsEverySourceEntryEvenThoseTheFilterLeavesOut)
{
    makeArchive(kFolder, kNames);
    form->TotalFileCount->setText("5");
    sizeLimit = 100;
    RunActive = true;
    // Target first, then source: if the target listing counted as well, the total would end at 11
    // instead of 8.
    for (const TListSide side : {lsTarget, lsSource}) {
        showFolder(side, kFolder);
        ShowArchiveListing(side);
    }
    // Only the source listing counts: 5 + 3, though one entry passed the filter.
    EXPECT_EQ(form->TotalFileCount->text(), "8");
    EXPECT_EQ(form->SourceFileCount->text(), "1");
}

TEST_F(ArchiveListingTest, DamagedArchiveIsAnErrorWithItsMessage)
{
    // The file has the name the listing looks for, but 2000 equal bytes are no ZIP structure, so
    // it is found and then fails to open as an archive.
    makeFile(kFolder + "\\DATA.ZIP", {.content = QByteArray(2000, 'x')});
    showFolder(2, kFolder);
    form->DisplayMessages->setChecked(true);
    // With DisplayMessages on, the error also opens a message box, which has to be expected before
    // the listing starts.
    app.dialogs().expectMessage(DialogService::idOk, "Test failed - Errors in the archive.");
    ShowArchiveListing(lsTarget);
    EXPECT_EQ(form->TargetFileList->count(), 0);
    EXPECT_EQ(form->TargetFileCount->text(), "0");
    EXPECT_TRUE(messages().contains("Test failed - Errors in the archive."));
}

TEST_F(ArchiveListingTest, ForeignEntryNamesNeverLeaveTheFolder)
{
    makeFolder(kFolder);
    // Names are cut after their last slash or backslash. A colon is no separator, so d:drive.txt
    // stays whole, while "sub/.." and "sub/" leave no usable file name and are dropped.
    writeForeignArchive(app.drives().hostPath(kFolder + "\\DATA.ZIP"),
                        {"../evil.txt", "sub/dir/x.txt", "C:/abs.txt", "/etc/passwd",
                         "..\\back.txt", "sub/..", "d:drive.txt", "sub/"});
    showFolder(2, kFolder);
    ShowArchiveListing(lsTarget);
    EXPECT_EQ(listed(form->TargetFileList),
              QStringList({"evil.txt", "x.txt", "abs.txt", "passwd", "back.txt", "d:drive.txt"}));
    // The folder given to the handler comes from the pane and not from the entry's stored path.
    for (const HandedEntry &entry : handed)
        EXPECT_EQ(entry.folder, "D:\\DATA\\");
}

TEST_F(ArchiveListingTest, FilterFailureEndsTheListingWithoutCrossingTheKit)
{
    makeArchive(kFolder, kNames);
    showFolder(2, kFolder);
    // Replaces the fixture's handler, so handed is not filled in this test. Returning true accepts
    // the entry.
    SetArchiveEntryHandler([this](const QString &name, const QString &, int side, qint64, qint32,
                                  int, qint64) -> bool {
        // Thrown on the second entry: a.txt is already in the pane and stays there, and c.wks is
        // never reached.
        if (name == "b.doc")
            throw std::runtime_error("Invalid date");
        AddNamedLine(SideFileList(side), name);
        return true;
    });
    form->DisplayMessages->setChecked(true);
    app.dialogs().expectMessage(DialogService::idOk, "Invalid date");
    ShowArchiveListing(lsTarget);
    EXPECT_EQ(listed(form->TargetFileList), QStringList({"a.txt"}));
    // The kit's abort that ends the listing is quiet; the failure itself was shown.
    EXPECT_TRUE(messages().contains("The reading archive contents operation was aborted."));
}

// A pane in "View Compressed" that is listed again keeps the size of its archive's entries.
TEST_F(ArchiveListingTest, RelistingAnArchiveViewKeepsItsSizeLabel)
{
    makeArchive(kFolder, kNames);
    for (int side : {1, 2}) {
        SCOPED_TRACE(side);
        showFolder(side, kFolder);
        showFolder(3 - side, "C:\\");
        QCheckBox *view = side == 1 ? form->SourceViewCompressed : form->TargetViewCompressed;
        // The box is enabled by hand before it is checked, so the test does not depend on what
        // showFolder does to it.
        view->setEnabled(true);
        view->setChecked(true);
        // This is the general listing routine, called with the directory box of the side; it has
        // to take the archive route because the view box is checked.
        ASSERT_TRUE(
            form->BuildFileListing(side == 1 ? form->DirectoryListBox1 : form->DirectoryListBox2));
        EXPECT_TRUE(ArchiveView(SideFileList(side)));
        EXPECT_EQ(SideCountLabel(side)->text(), "3");
        EXPECT_EQ(SideSizeLabel(side)->text(), FormatByteSize(600));
        // Ends the archive view of this side before the next pass uses its pane as the opposite
        // one.
        view->setChecked(false);
    }
}
