// Compressing into and expanding out of a folder's archive with the program's settings,
// and the progress the kit's events show meanwhile.
#include "ArchiveWindow.h"

#include "compression/ArchiveListing.h"
#include "compression/ArchiveOperation.h"
#include "core/engine/PathRoutines.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosTime.h"
#include "platform/ui/widgets/Tag.h"
#include "platform/zipkit/ZipKit.h"
#include "support/FileBuilder.h"
#include "support/QtPrinters.h"
#include "support/app/PaneLines.h"

#include <QDateTime>
#include <QFile>

namespace {

const QString kFolder = "C:\\DATA";
const QString kArchive = "C:\\DATA\\DATA.ZIP";
// The two stamps lie a year apart, so their order survives the coarse two-second steps of DOS file
// times.
const qint32 kOlder = DosFs::dateTimeToDos(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
const qint32 kNewer = DosFs::dateTimeToDos(QDateTime(QDate(2002, 2, 3), QTime(4, 5, 6)));

// The window's state as each event's handler left it.
struct Seen
{
    // The fields stand in the order in which note() fills them by position, so both must change
    // together.
    QString status;
    QString message;
    bool messageShown = false;
    QString fileName;
    QString fileNo;
};

// Each test loads the kit with a file list, an archive name or a target folder, then calls
// RunArchiveOperation. While that call runs, the kit's events fire and note() appends a snapshot
// of the window to seen. The list grows across runs, so a test that runs two operations clears it
// in between and can then count from index 0.
class ArchiveOperationTest : public ArchiveWindow
{
protected:
    ArchiveOperationTest()
    {
        // Connected after the window's handlers, so they see what the handlers did.
        for (auto signal : {&ZipKit::Adding, &ZipKit::Updating, &ZipKit::Extracting}) {
            // Qt calls the slots of a signal in the order they were connected, which is why the
            // place of this line after the base class constructor matters. The kit is also the
            // context object, so the connection ends with it.
            QObject::connect(kit, signal, kit, [this] { note(); });
        }
    }

    // Copies the texts during the event, because the next file overwrites the same widgets and
    // only the last state would be left after the run.
    void note()
    {
        // isHidden() looks at the label's own hidden flag. isVisible() would also be false
        // whenever the window around the label is not on screen.
        seen.append({form->StatusPanel->text(), form->CompressionMessage->text(),
                     !form->CompressionMessage->isHidden(), form->CurrentFileName->text(),
                     form->CurrentFileNo->text()});
    }

    // Takes bare names and puts the folder before them, so "A.TXT" goes to the kit as
    // C:\DATA\A.TXT. Nothing else is set here; level, password and the hidden-file rule come from
    // the form when the operation runs.
    TArchiveOutcome compress(const QStringList &names)
    {
        QStringList files;
        for (const QString &name : names)
            files.append(kFolder + "\\" + name);
        kit->setFilesToProcess(files);
        kit->setZipFileName(kArchive);
        // Mode 1 compresses and mode 2 expands; the other modes tried below do nothing.
        return RunArchiveOperation(1);
    }

    QList<Seen> seen;
};

} // namespace

TEST_F(ArchiveOperationTest, CompressingShowsEachFileAndEndsWritingTheArchive)
{
    makeFile(kFolder + "\\A.TXT", {.size = 10});
    makeFile(kFolder + "\\B.TXT", {.size = 2000});
    // Leftovers of an earlier run. The count must start again, so the first snapshot shows "1" and
    // not "8".
    form->CurrentFileNo->setText("7");
    form->FileGauge->setValue(30);
    EXPECT_EQ(compress({"A.TXT", "B.TXT"}), aoOk);

    // One event per file gives two snapshots. The check is an ASSERT because the lines after it
    // index into the list.
    ASSERT_EQ(seen.size(), 2);
    // The files were named in upper case but are shown in lower case, while the archive's name
    // further down keeps its capitals.
    EXPECT_EQ(seen[0].status, "Compressing file: a.txt");
    EXPECT_EQ(seen[0].message, "Compressing");
    EXPECT_TRUE(seen[0].messageShown);
    EXPECT_EQ(seen[0].fileName, "a.txt");
    EXPECT_EQ(seen[0].fileNo, "1");
    EXPECT_EQ(seen[1].status, "Compressing file: b.txt");
    EXPECT_EQ(seen[1].fileNo, "2");

    // The sum of both files: 10 + 2000.
    EXPECT_EQ(ArchiveBytesDone, 2010);
    EXPECT_EQ(form->CurrentFileNo->text(), "2");
    // The last file read through, the kit writes the archive.
    EXPECT_EQ(form->CompressionMessage->text(), "Writing");
    EXPECT_EQ(form->CurrentFileName->text(), "DATA.ZIP");
    EXPECT_EQ(form->ActiveFileSize->text(), "");
    EXPECT_EQ(form->FileGauge->value(), 50);
    // The label is hidden at the end but keeps its last text, so "Writing" can still be read from
    // it after the run.
    EXPECT_TRUE(form->CompressionMessage->isHidden());
    EXPECT_EQ(kit->CountEntries(), 2);
}

TEST_F(ArchiveOperationTest, CompressionSettingsComeFromTheOptions)
{
    makeFile(kFolder + "\\A.TXT", {.size = 10});
    // A leading dot makes a file hidden on every file system.
    makeFile(kFolder + "\\.H.TXT", {.size = 10, .attr = DosFs::faArchive | DosFs::faHidden});
    // Speed items 0, 1 and 2 stand for levels 6, 9 and 1. The last two rows share a speed and
    // differ in the reason the hidden file goes in: first its own option, then "Replicate Folders"
    // alone, with the hidden option off.
    const struct
    {
        int speed;
        bool replicate;
        bool hidden;
        int level;
        int entries;
    } cases[] = {
        {0, false, false, 6, 1},
        {1, false, false, 9, 1},
        {2, false, true, 1, 2},
        {2, true, false, 1, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.speed);
        // Each row needs a new archive. Otherwise the last row would find the two entries of the
        // row before and could pass whatever its own settings did. In the first round there is
        // nothing to remove, and the call just returns false.
        QFile::remove(app.drives().hostPath(kArchive));
        form->CompressionSpeed->setItemIndex(c.speed);
        SetTag(form->DeleteUnmatched, -2); // no notice when "Replicate Folders" comes on
        form->ReplicateFolders->setChecked(c.replicate);
        // The tag goes back to 0 at once, so it covers the toggle above and not the operation that
        // follows.
        SetTag(form->DeleteUnmatched, 0);
        form->CheckHidden->setChecked(c.hidden);
        form->PassWordName->setText("pw");
        // Both values are the opposite of what is expected after the run, so the checks below show
        // that the operation sets them itself and does not merely find them right.
        kit->setUsePaths(true);
        kit->setOverwrite(ZipKit::xowNever);
        // A hidden file named but not taken is said, never passed over in silence.
        EXPECT_EQ(compress({"A.TXT", ".H.TXT"}), c.entries == 2 ? aoOk : aoWarning);
        // In rows with one entry the dotted file was left out, which makes the outcome a warning
        // and puts a line naming the file on the messages page.
        if (c.entries == 1) {
            EXPECT_TRUE(messages().contains(ArchiveFailureLine(1, kFolder + "\\.H.TXT")));
        }
        EXPECT_EQ(kit->Compression(), c.level);
        // Either option is enough to take hidden files.
        EXPECT_EQ(kit->IncludeHiddenFiles(), c.hidden || c.replicate);
        EXPECT_FALSE(kit->UsePaths());
        EXPECT_EQ(kit->Overwrite(), ZipKit::xowAlways);
        EXPECT_EQ(kit->Password(), "pw");
        EXPECT_EQ(kit->CountEntries(), c.entries);
    }
}

TEST_F(ArchiveOperationTest, OlderEntryIsUpdated)
{
    makeFile(kFolder + "\\A.TXT", {.size = 10, .time = kOlder});
    ASSERT_EQ(compress({"A.TXT"}), aoOk);
    // Writes the same file again, a year newer and twice as long. The archive already holds an
    // entry by that name with the older time, so the second run updates it instead of adding it.
    makeFile(kFolder + "\\A.TXT", {.size = 20, .time = kNewer});
    // Drops the snapshot of the first compress, so index 0 below belongs to the update.
    seen.clear();
    EXPECT_EQ(compress({"A.TXT"}), aoOk);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].status, "Updating files: a.txt");
    EXPECT_EQ(seen[0].message, "Updating");
}

TEST_F(ArchiveOperationTest, ExpandingWritesMissingAndOlderFilesIntoTheFolder)
{
    makeFile(kFolder + "\\A.TXT", {.content = "new a", .time = kNewer});
    makeFile(kFolder + "\\B.TXT", {.content = "b", .time = kNewer});
    ASSERT_EQ(compress({"A.TXT", "B.TXT"}), aoOk);
    // A.TXT is already in the target with an older time, while B.TXT is not there at all. One run
    // thus covers both replacing and creating.
    makeFile("D:\\OUT\\A.TXT", {.content = "old", .time = kOlder});
    // Only the snapshots of the expanding run are wanted below.
    seen.clear();
    kit->setZipFileName(kArchive);
    kit->setExtractDirectory("D:\\OUT");
    EXPECT_EQ(RunArchiveOperation(2), aoOk);

    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].status, "Expanding file: a.txt");
    EXPECT_EQ(seen[0].message, "Expanding");
    EXPECT_TRUE(seen[0].messageShown);
    EXPECT_EQ(seen[1].fileNo, "2");
    // The sizes tell which content is there: "new a" has 5 bytes and the earlier "old" had 3, so 5
    // means the file was replaced.
    EXPECT_EQ(DosFs::fileSize("D:\\OUT\\A.TXT"), 5);
    EXPECT_EQ(DosFs::fileSize("D:\\OUT\\B.TXT"), 1);
    // Expanding does not use up the archive.
    EXPECT_TRUE(DosFs::fileExists(kArchive));
    EXPECT_TRUE(form->CompressionMessage->isHidden());
}

TEST_F(ArchiveOperationTest, MissingArchiveToExpandIsAnErrorNamingIt)
{
    form->DisplayMessages->setChecked(true);
    kit->setZipFileName("C:\\NONE\\NONE.ZIP");
    kit->setExtractDirectory(kFolder);
    // The target folder exists, so the missing archive is the one thing that can fail.
    makeFolder(kFolder);
    // Boxes are scripted before the call, because they come up inside it and need their answer
    // ready.
    app.dialogs().expectMessage(
        DialogService::idOk,
        "Could not access the Zip file: C:\\NONE\\NONE.ZIP or one of the files to process.");
    EXPECT_EQ(RunArchiveOperation(2), aoError);
}

TEST_F(ArchiveOperationTest, ArchiveWithoutANameIsNeverOk)
{
    makeFile(kFolder + "\\A.TXT", {.size = 10});
    kit->setFilesToProcess({kFolder + "\\A.TXT"});
    kit->setZipFileName("");
    EXPECT_EQ(RunArchiveOperation(1), aoError);
    // The failure shows in the return value and also as a line on the messages page.
    EXPECT_TRUE(messages().contains("The compressing operation could not be started."));
}

TEST_F(ArchiveOperationTest, OtherModesRunNothing)
{
    makeFile(kFolder + "\\A.TXT", {.size = 10});
    kit->setFilesToProcess({kFolder + "\\A.TXT"});
    kit->setZipFileName(kArchive);
    // Modes 0 and 3 lie on either side of the two working ones. Files and an archive name are set,
    // so a run by mistake would leave an archive behind.
    EXPECT_EQ(RunArchiveOperation(0), aoOk);
    EXPECT_EQ(RunArchiveOperation(3), aoOk);
    EXPECT_FALSE(DosFs::fileExists(kArchive));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ArchiveOperationTest, ConfirmedStopAbortsAndLeavesNoArchive)
{
    makeFile(kFolder + "\\A.TXT", {.size = 10});
    makeFile(kFolder + "\\B.TXT", {.size = 10});
    form->DisplayMessages->setChecked(true);
    form->SetCursor(crHourGlass);
    // The stop is asked for before the run. Its question is scripted only after this click, since
    // it comes up once the operation meets the request and not in the click itself.
    form->StopButtonClick();
    app.dialogs().expectMessage(DialogService::idYes,
                                "Are you sure you want to terminate the current operation?");
    // The second box follows the confirmed question. Answering Yes turns the run into an error,
    // and the caller gets aoError.
    app.dialogs().expectMessage(DialogService::idOk, "The compressing operation was aborted.");
    EXPECT_EQ(compress({"A.TXT", "B.TXT"}), aoError);
    EXPECT_FALSE(DosFs::fileExists(kArchive));
}

TEST_F(ArchiveOperationTest, WrongPasswordIsAnErrorThatNeverShowsThePassword)
{
    makeFile(kFolder + "\\A.TXT", {.size = 10});
    form->PassWordName->setText("Secret-1");
    ASSERT_EQ(compress({"A.TXT"}), aoOk);
    // The archive is locked with the first password. The operation reads this field when it runs,
    // so changing the text is enough to expand with another one.
    form->PassWordName->setText("Wrong-2");
    kit->setZipFileName(kArchive);
    kit->setExtractDirectory("D:\\OUT");
    makeFolder("D:\\OUT");
    EXPECT_EQ(RunArchiveOperation(2), aoError);
    // A failed decryption must not leave a partly written or garbled file in the target.
    EXPECT_FALSE(DosFs::fileExists("D:\\OUT\\A.TXT"));
    // With no lines the loop below would pass without checking anything.
    ASSERT_FALSE(messages().isEmpty());
    for (const QString &line : messages()) {
        EXPECT_FALSE(line.contains("Secret-1")) << line.toStdString();
        EXPECT_FALSE(line.contains("Wrong-2")) << line.toStdString();
    }
}

// While the kit works, a control that would list a pane (View Compressed, the include field)
// changes neither the pane nor the running operation: a compress that fails still fails.
TEST_F(ArchiveOperationTest, NothingRelistsAPaneWhileTheKitWorks)
{
    makeFile(kFolder + "\\A.TXT", {.size = 10});
    makeFile("D:\\OTHER\\OTHER.ZIP", {.size = 10});
    showFolder(2, "D:\\OTHER");
    // A marker that matches no file in the folder, so a fresh listing of the pane would drop it
    // and show up in the comparison below.
    AddNamedLine(form->TargetFileList, "kept");
    const QStringList before = listed(form->TargetFileList);
    // The connection made with this context ends when the test body does, although the kit belongs
    // to the fixture and lives longer.
    QObject context;
    // Runs inside RunArchiveOperation, at the point where a user's click could reach these
    // controls while events are handled.
    QObject::connect(kit, &ZipKit::Adding, &context, [this] {
        ShowArchiveListing(lsTarget);
        form->BuildFileListing(form->DirectoryListBox2);
    });
    // The first file exists, so the Adding event fires and the handler gets its turn. The second
    // is missing, so the run has to end in an error that the handler must not wipe out.
    kit->setFilesToProcess({kFolder + "\\A.TXT", kFolder + "\\MISSING.TXT"});
    kit->setZipFileName(kArchive);
    int code = 0;
    EXPECT_EQ(RunArchiveOperation(1, &code), aoError);
    EXPECT_EQ(code, ZipKit::zkNoAccess);
    EXPECT_EQ(listed(form->TargetFileList), before);
    // The kit still points at the archive being made and still names the failed file, so the calls
    // in the handler replaced none of its state.
    EXPECT_EQ(kit->ZipFileName(), kArchive);
    EXPECT_EQ(kit->FailedItems(), QStringList{kFolder + "\\MISSING.TXT"});
}
