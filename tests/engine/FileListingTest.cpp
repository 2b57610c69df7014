/*
 * Makes files on the test drives, lists them through the form's source and target panes, and
 * compares the listed names, records, labels and report lines with what the filters should let
 * through. A typical test makes its files, sets the filter boxes, and then lists one side, since a
 * listing reads the boxes as they stand at that moment. RunActive and StopLevel are globals that
 * steer the listing and must be set before it, while TargetFreeSpace is one that a target listing
 * leaves behind. Further tests cover unreadable folders, the exclude list, and entries added
 * directly without a folder scan.
 */
#include "PaneFixture.h"

#include "core/engine/EngineState.h"
#include "core/engine/PathRoutines.h"
#include "core/reporting/ReportPages.h"
#include "engine/FileListing.h"
#include "mainwindow/OptionCoupling.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DriveTable.h"
#include "platform/dosfs/LocaleFormats.h"

#include <QDir>

namespace {

using FileListing = PaneFixture;

// The closing backslash matters: records and report lines hold their folder in this form, even
// where the pane or label shows it without one.
const QString kSource = "C:\\SRC\\";
const QString kTarget = "D:\\DST\\";

} // namespace

// A host name that begins with a dot reads as hidden, so the "Hidden" box decides it.
TEST_F(FileListing, DotNamesTakePartByTheHiddenBox)
{
    makeFile("C:\\SRC\\.profile", {.size = 3});
    makeFile("C:\\SRC\\A.TXT", {.size = 3});
    RunActive = true;

    listSource();
    EXPECT_EQ(names(form.SourceFileList), QStringList({"A.TXT"}));
    ASSERT_EQ(lines(rpExcluded).size(), 1);
    EXPECT_EQ(lines(rpExcluded).first().Name, ".profile");
    EXPECT_EQ(lines(rpExcluded).first().Reason, "Hidden File");

    form.CheckHidden->setChecked(true);
    listSource();
    EXPECT_EQ(names(form.SourceFileList), QStringList({".profile", "A.TXT"}));
    // The file was made without naming an attribute, so the "h" comes from the leading dot alone.
    EXPECT_EQ(form.SourceFileList->record(0)->Attr, "ah");
}

TEST_F(FileListing, HiddenTargetFilesAreListedNowhere)
{
    makeFile("D:\\DST\\.hidden", {.size = 3});
    RunActive = true;
    // A hidden source file leaves a line on the excluded page, but a hidden target file is dropped
    // without one, even during a run.
    listTarget();
    EXPECT_TRUE(names(form.TargetFileList).isEmpty());
    EXPECT_TRUE(lines(rpExcluded).isEmpty());
    EXPECT_TRUE(lines(rpUnMatched).isEmpty());
}

TEST_F(FileListing, TwoMasksFindAFileTwiceUnlessTheFindsFollowEachOther)
{
    makeFile("C:\\SRC\\A1.TXT", {.size = 1});
    makeFile("C:\\SRC\\B.TXT", {.size = 1});
    // The first mask finds A1.TXT and B.TXT, then the second finds A1.TXT again. B.TXT stands
    // between the two finds, so the repeat is kept.
    form.IncludeString->setEditText("*.TXT; A*.TXT");
    listSource();
    EXPECT_EQ(names(form.SourceFileList), QStringList({"A1.TXT", "B.TXT", "A1.TXT"}));
    // The box is rewritten without the blank after the semicolon.
    EXPECT_EQ(form.IncludeString->currentText(), "*.TXT;A*.TXT");

    // Here A1.TXT is the last find of the first mask and the first of the second. The two finds
    // are neighbours, so it is listed once.
    form.IncludeString->setEditText("A*.TXT;*1.TXT");
    listSource();
    EXPECT_EQ(names(form.SourceFileList), QStringList({"A1.TXT"}));
}

TEST_F(FileListing, PickingAnIncludeMaskListsBothSidesAgain)
{
    makeFile("C:\\SRC\\A.TXT", {.size = 1});
    makeFile("C:\\SRC\\B.DOC", {.size = 1});
    makeFile("D:\\DST\\C.TXT", {.size = 1});
    form.IncludeString->addItem("*.TXT");
    // Choosing the entry is enough to list both sides, so no listing call follows.
    form.IncludeString->setCurrentIndex(form.IncludeString->count() - 1);
    EXPECT_EQ(names(form.SourceFileList), QStringList({"A.TXT"}));
    EXPECT_EQ(names(form.TargetFileList), QStringList({"C.TXT"}));
}

TEST_F(FileListing, EmptyMaskListMeansEveryFile)
{
    makeFile("C:\\SRC\\README", {.size = 1});
    form.IncludeString->setEditText("");
    listSource();
    EXPECT_EQ(form.IncludeString->currentText(), "*.*");
    // README has no dot, yet "*.*" takes it, as DOS masks do.
    EXPECT_EQ(names(form.SourceFileList), QStringList({"README"}));
}

// A file named "none" was once passed over as the first entry of a listing.
TEST_F(FileListing, AFileNamedNoneIsListed)
{
    makeFile("C:\\SRC\\none", {.size = 1});
    listSource();
    EXPECT_EQ(names(form.SourceFileList), QStringList({"none"}));
}

TEST_F(FileListing, ExcludedSourceFilesGoToTheExcludedPageWithTheirReasons)
{
    // The system and archive bits of the files below depend on the host's extended attributes.
    if (!app.drives().supportsXattrs())
        GTEST_SKIP() << "no extended attributes here";
    const qint32 may = stampOf(2020, 5, 10, 14, 30);
    // Each file but KEEP.TXT fails a single filter, so each reason can be traced to one cause.
    // Attribute 0 keeps the others clear of the unchecked archive box, and only SMALL.TXT, at 5
    // bytes, falls below the minimum of 6.
    makeFile("C:\\SRC\\ARCH.TXT", {.size = 10, .time = may, .attr = faArchive});
    makeFile("C:\\SRC\\SYS.TXT", {.size = 10, .time = may, .attr = DosFs::faSystem});
    makeFile("C:\\SRC\\NOTES.TMP", {.size = 10, .time = may, .attr = 0});
    makeFile("C:\\SRC\\SMALL.TXT", {.size = 5, .time = may, .attr = 0});
    makeFile("C:\\SRC\\KEEP.TXT", {.size = 10, .time = may, .attr = 0});
    form.CheckArchive->setChecked(false);
    form.ExcludeString->setEditText("tmp");
    // Setting the text is followed by this call because the filter works from ExcludeList, not
    // from the box. Case does not count: "tmp" excludes NOTES.TMP, and the reason shows it in
    // capitals.
    form.UpdateExcludeList(form.ExcludeString);
    form.MinFileSize->setText("6");
    RunActive = true;

    listSource();
    EXPECT_EQ(names(form.SourceFileList), QStringList({"KEEP.TXT"}));
    const LocaleFormats &formats = LocaleFormats::current();
    const QDateTime mayTime(QDate(2020, 5, 10), QTime(14, 30));
    struct Expected
    {
        QString name;
        QString reason;
        QString date; // the date alone for an archive file
    };
    // The files are met in name order, so the newest-first page holds them in reverse, from
    // SYS.TXT back to ARCH.TXT.
    const QList<Expected> expected = {
        {"SYS.TXT", "System File", formats.dateTimeToStr(mayTime)},
        {"SMALL.TXT", "Size Exclusion", formats.dateTimeToStr(mayTime)},
        {"NOTES.TMP", "Exclude: \"TMP\"", formats.dateTimeToStr(mayTime)},
        {"ARCH.TXT", "Archive File", formats.dateToStr(mayTime.date())},
    };
    const QList<TReportLine> excluded = lines(rpExcluded); // newest first
    ASSERT_EQ(excluded.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(excluded[i].Name, expected[i].name);
        EXPECT_EQ(excluded[i].Reason, expected[i].reason) << expected[i].name.toStdString();
        EXPECT_EQ(excluded[i].Date, expected[i].date) << expected[i].name.toStdString();
        EXPECT_EQ(excluded[i].Folder, kSource);
        EXPECT_EQ(excluded[i].Size, expected[i].name == "SMALL.TXT" ? 5 : 10);
    }
}

TEST_F(FileListing, ReplicaWithDeleteUnmatchedListsEveryFile)
{
    makeFile("C:\\SRC\\NOTES.TMP", {.size = 50});
    makeFile("C:\\SRC\\A.DOC", {.size = 50});
    // With this setting and ReplicateFolders both on, the filters set below must have no effect.
    // The mask would drop both files, "tmp" would drop one, and 50 bytes is over the maximum of
    // 10. The unreadable date would make the listing fail if it were parsed.
    SetDeleteUnmatchedWithoutNotice(true, 0);
    form.ReplicateFolders->setChecked(true);
    form.IncludeString->setEditText("*.TXT");
    form.ExcludeString->setEditText("tmp");
    form.UpdateExcludeList(form.ExcludeString);
    form.MaxFileSize->setText("10");
    form.UseDatesFromTo->setChecked(true);
    form.DateFromLabel->setText("not a date");
    listSource();
    EXPECT_EQ(names(form.SourceFileList), QStringList({"A.DOC", "NOTES.TMP"}));
}

TEST_F(FileListing, TargetFilesGoToTheUnMatchedPageOnlyDuringARun)
{
    const qint32 stamp = stampOf(2021, 3, 4, 5, 6);
    makeFile("D:\\DST\\A.TXT", {.size = 7, .time = stamp});
    makeFile("D:\\DST\\B.TXT", {.size = 8, .time = stamp});
    // The idle pass goes first, while the page is still empty, so the two lines found afterwards
    // can come only from the run. The list itself is the same in both passes.
    for (const bool run : {false, true}) {
        RunActive = run;
        listTarget();
        EXPECT_EQ(names(form.TargetFileList), QStringList({"A.TXT", "B.TXT"}));
        EXPECT_EQ(lines(rpUnMatched).size(), run ? 2 : 0) << "run " << run;
    }
    // The page's own order puts A.TXT second.
    const TReportLine a = lines(rpUnMatched).at(1);
    EXPECT_EQ(a.Name, "A.TXT");
    EXPECT_EQ(a.Folder, kTarget);
    EXPECT_EQ(a.Size, 7);
    EXPECT_EQ(a.Reason, "UnMatched Files");
    EXPECT_EQ(a.Date,
              LocaleFormats::current().dateTimeToStr(QDateTime(QDate(2021, 3, 4), QTime(5, 6))));
}

// A stamp of 2044 on is negative as a number but names a later day, never one before 1980.
TEST_F(FileListing, StampOf2044IsListedAsItStands)
{
    // A DOS stamp keeps the years since 1980 in its top seven bits. 2044 gives 64, which sets the
    // highest bit and makes the signed 32-bit value negative, so stamps must not be compared with
    // zero to find bad dates.
    const qint32 stamp2044 = stampOf(2044, 6, 1);
    ASSERT_LT(stamp2044, 0);
    makeFile("C:\\SRC\\FUTURE.TXT", {.size = 1, .time = stamp2044});
    listSource();
    ASSERT_EQ(form.SourceFileList->count(), 1);
    EXPECT_EQ(form.SourceFileList->record(0)->Time, stamp2044);
    EXPECT_EQ(reasons(rpMessages), QStringList());
}

TEST_F(FileListing, RecordsAndLabelsOfAListing)
{
    const qint32 stamp = stampOf(2020, 1, 2);
    makeFile("C:\\SRC\\A.TXT", {.size = 1024, .time = stamp, .attr = faArchive | faReadOnly});
    makeFile("C:\\SRC\\B.TXT", {.size = 1024, .time = stamp});
    form.SyncSource->setText("C:\\SRC");
    listSource();

    const TFileData *record = form.SourceFileList->record(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->FileName, "A.TXT");
    EXPECT_EQ(record->Size, 1024);
    EXPECT_EQ(record->Time, stamp);
    EXPECT_EQ(record->Attr, "ar");
    // A plain file has no packed size, which -1 marks, and no ZipName. An archive entry carries a
    // real packed size instead.
    EXPECT_EQ(record->PackedSize, -1);
    EXPECT_EQ(record->Path, kSource);
    EXPECT_EQ(record->ZipName, "");
    EXPECT_EQ(form.SourceFileCount->text(), "2");
    // Two files of 1024 bytes make 2048. This label holds the bare number, while SourceDirSize
    // holds the formatted one.
    EXPECT_EQ(form.SDirSize->text(), "2048");
    EXPECT_EQ(form.SourceDirSize->text(), FormatByteSize(2048));
    EXPECT_EQ(form.SourcePath->text(), "C:\\SRC");
}

TEST_F(FileListing, EmptyFolderShowsZeroBytes)
{
    listTarget();
    EXPECT_EQ(form.TargetFileCount->text(), "0");
    EXPECT_EQ(form.TDirSize->text(), "0");
    EXPECT_EQ(form.TargetDirSize->text(), "0");
    // Zero or more is a known amount of free space; a negative value is kept for the unknown case.
    EXPECT_GE(TargetFreeSpace, 0);
    EXPECT_EQ(form.TDriveSpaceValue->text(), FormatByteSize(TargetFreeSpace));
    EXPECT_EQ(form.RemainingTargetSpace->text(), form.TDriveSpaceValue->text());
}

TEST_F(FileListing, NetworkTargetHasUnknownFreeSpace)
{
    // The table is changed as a copy and then installed. That must happen before makeFile, which
    // needs the share to find its host folder.
    DriveTable table = app.drives().table();
    const QString shareFolder = app.drives().root('D') + "/share";
    QDir().mkpath(shareFolder);
    table.setShare("\\\\SERVER\\SHARE", shareFolder);
    DriveTable::install(table);
    makeFile("\\\\SERVER\\SHARE\\A.TXT", {.size = 1});
    SetFolderListDirectory(form.DirectoryListBox2, "\\\\SERVER\\SHARE");

    listTarget();
    EXPECT_EQ(names(form.TargetFileList), QStringList({"A.TXT"}));
    // The labels must test for -1 and say "Unknown" rather than format it as a size.
    EXPECT_EQ(TargetFreeSpace, -1);
    EXPECT_EQ(form.TDriveSpaceValue->text(), "Unknown");
    EXPECT_EQ(form.RemainingTargetSpace->text(), "Unknown");
}

// A folder that cannot be read is no empty folder: its target files would read as missing,
// and its source's targets as unmatched.
TEST_F(FileListing, AFolderThatCannotBeReadFailsTheListing)
{
    makeFile("C:\\SRC\\A.TXT", {.size = 1});
    // This first listing leaves one entry behind, so the zero count at the end shows that a failed
    // listing also clears the old entries.
    listSource();
    makeFolder("C:\\GONE");
    SetFolderListDirectory(form.DirectoryListBox1, "C:\\GONE");
    // The folder goes only after the pane points at it, so the pane still holds a path that no
    // longer exists.
    ASSERT_TRUE(QDir(app.drives().hostPath("C:\\GONE")).removeRecursively());
    QString error;
    EXPECT_FALSE(form.BuildFileListing(form.DirectoryListBox1, &error));
    // The text is 22 characters long and is padded to 26, which puts four blanks before the
    // folder.
    EXPECT_EQ(error, QString("Could Not Read Folder:").leftJustified(26) + "C:\\GONE\\");
    EXPECT_EQ(form.SourceFileList->count(), 0);
    EXPECT_EQ(form.SourceFileCount->text(), "0");
}

TEST_F(FileListing, RefreshShowsAFailureAndReady)
{
    makeFolder("C:\\GONE");
    SetFolderListDirectory(form.DirectoryListBox1, "C:\\GONE");
    ASSERT_TRUE(QDir(app.drives().hostPath("C:\\GONE")).removeRecursively());
    // The failure must reach the message page even with this box unchecked.
    form.DisplayMessages->setChecked(false);
    form.RefreshFileListings();
    EXPECT_TRUE(reasons(rpMessages).first().startsWith("Could Not Read Folder:"));

    makeFile("C:\\SRC\\A.TXT", {.size = 1});
    makeFile("D:\\DST\\B.TXT", {.size = 1});
    // Once the pane points at a readable folder again, the same call lists both sides, with
    // nothing left over from the failure.
    SetFolderListDirectory(form.DirectoryListBox1, "C:\\SRC");
    form.RefreshFileListings();
    EXPECT_EQ(names(form.SourceFileList), QStringList({"A.TXT"}));
    EXPECT_EQ(names(form.TargetFileList), QStringList({"B.TXT"}));
    EXPECT_EQ(form.StatusPanel->text(), "Ready");
}

TEST_F(FileListing, AConfirmedStopListsNothing)
{
    makeFile("C:\\SRC\\A.TXT", {.size = 1});
    // A.TXT is there to be found, so the empty list can come only from the stop.
    StopLevel = slConfirmed;
    listSource();
    EXPECT_EQ(form.SourceFileList->count(), 0);
}

TEST_F(FileListing, NamesAndFoldersAreHeldWhole)
{
    // Three levels of 120 letters bring the folder to 369 characters, beyond the classic Windows
    // path limit of 260. Each single name stays under 255, the usual limit of host file systems,
    // so the files can still be made.
    QString folder = "D:\\DST";
    for (int level = 0; level < 3; ++level)
        folder += "\\" + QString(120, QChar('a' + level));
    const QString name = QString(200, 'n') + ".TXT";
    makeFile(folder + "\\" + name, {.size = 1});
    SetFolderListDirectory(form.DirectoryListBox2, folder);
    RunActive = true;

    listTarget();
    ASSERT_EQ(form.TargetFileList->count(), 1);
    const TFileData *record = form.TargetFileList->record(0);
    EXPECT_EQ(record->FileName, name);
    EXPECT_EQ(record->Path, folder + "\\");
    ASSERT_EQ(lines(rpUnMatched).size(), 1);
    EXPECT_EQ(lines(rpUnMatched).first().Name, name);
    EXPECT_EQ(lines(rpUnMatched).first().Folder, folder + "\\");
}

TEST_F(FileListing, UpdateExcludeListFromTheBox)
{
    // The parts are trimmed and repeats are dropped without regard to case, keeping the first
    // spelling. "TMP" therefore falls to "tmp", and the two empty parts at the end become one
    // empty entry.
    form.ExcludeString->setEditText(" tmp; bak ;TMP;;");
    form.UpdateExcludeList(form.ExcludeString);
    EXPECT_EQ(form.ExcludeList, QStringList({"tmp", "bak", ""}));
    EXPECT_TRUE(form.UpdateBatchItem->isEnabled());
    EXPECT_EQ(form.StatusPanel->text(), "Ready");

    // A box of blanks gives an empty list, not a list with one empty entry.
    form.ExcludeString->setEditText("  ");
    form.UpdateExcludeList(form.ExcludeString);
    EXPECT_TRUE(form.ExcludeList.isEmpty());
    EXPECT_EQ(form.StatusPanel->text(), "Update File Listings");
}

TEST_F(FileListing, AddFileEntryFiltersArchiveEntries)
{
    const qint32 stamp = stampOf(2020, 1, 2);
    form.CheckSystem->setChecked(false);
    RunActive = true;
    // Entries can be added without a folder scan and pass the same filters. The 40 is the packed
    // size, which ends up in the record. The result is true for a listed entry and false for one
    // filtered out.
    EXPECT_TRUE(AddFileEntry("IN.TXT", kSource, lsSource, 100, stamp, faArchive, 40));
    EXPECT_FALSE(AddFileEntry("SYS.TXT", kSource, lsSource, 100, stamp, faSystem, 40));
    EXPECT_EQ(names(form.SourceFileList), QStringList({"IN.TXT"}));
    EXPECT_EQ(form.SourceFileList->record(0)->PackedSize, 40);
    EXPECT_EQ(reasons(rpExcluded), QStringList({"System File"}));

    // A stamp that forms no date fails where a date must be read.
    form.UseDatesFromTo->setChecked(true);
    // Both bounds are valid dates in the locale's own format, so the failure below can come only
    // from the stamp.
    form.DateFromLabel->setText(LocaleFormats::current().dateToStr(QDate(2020, 1, 1)));
    form.DateToLabel->setText(LocaleFormats::current().dateToStr(QDate(2020, 12, 31)));
    QString error;
    // Stamp 0 has month 0 and day 0, which form no date. False comes back here as it does for a
    // filtered entry, so the error text is what gives the cause.
    EXPECT_FALSE(AddFileEntry("BAD.TXT", kSource, lsSource, 1, 0, faArchive, 1, &error));
    EXPECT_EQ(error, "Invalid argument to date encode");
}
