// Compressing, consolidating and expanding a folder tree from a file pane, and verifying an
// archive from the File menu, through the window's own menu items.
#include "support/FileBuilder.h"
#include "support/app/AppWindows.h"

#include "compression/ArchiveSides.h"
#include "compression/FolderTreeCommands.h"
#include "core/reporting/ReportPages.h"
#include "engine/FileListingEntries.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosTime.h"
#include "platform/ui/ScreenCursor.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/Tag.h"
#include "platform/zipkit/ZipKit.h"
#include "reporting/ReportForm1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The four stamps rise in time, but k2050 lies beyond 2044, where the DOS stamp turns negative as
// a qint32.
const qint32 kOld = DosFs::dateTimeToDos(QDateTime(QDate(1996, 1, 2), QTime(10, 0)));
const qint32 kMid = DosFs::dateTimeToDos(QDateTime(QDate(2020, 3, 4), QTime(5, 6, 8)));
const qint32 kNew = DosFs::dateTimeToDos(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 10)));
const qint32 k2050 = DosFs::dateTimeToDos(QDateTime(QDate(2050, 7, 8), QTime(9, 10, 12)));

// Returns the program's output as lines, without empty ones. The arguments go to the program as a
// list, with no shell between, so special characters in a path need no quoting.
QStringList run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Runs the pane's commands through their menu actions and judges the outcome with the external
// unzip and the host's files, so an error in the kit cannot hide itself by being read back through
// the same kit.
class FolderTreeCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form->DisplayMessages->setChecked(false);
        form->IncludeSubFolderOption->setChecked(false);
        // Hidden and system files are left out unless a test ticks these.
        form->CheckHidden->setChecked(false);
        form->CheckSystem->setChecked(false);
    }

    QString host(const QString &dosPath) { return app.drives().hostPath(dosPath); }
    bool exists(const QString &dosPath) { return QFileInfo::exists(host(dosPath)); }
    QByteArray bytes(const QString &dosPath) { return readHostFile(host(dosPath)); }
    // The entries of an archive as they are stored.
    QStringList entries(const QString &archive) { return run("unzip", {"-Z1", host(archive)}); }
    // Bypasses run, which would decode the output and drop line breaks. unzip tells entry names
    // apart by case, which the test with A.TXT and a.txt relies on.
    QByteArray entryData(const QString &archive, const QString &entry)
    {
        QProcess unzip;
        unzip.start("unzip", {"-p", host(archive), entry});
        unzip.waitForFinished();
        return unzip.readAllStandardOutput();
    }
    // unzip -t reads every entry and checks its CRC; exit code 0 means that no error or warning
    // came up.
    bool soundArchive(const QString &archive)
    {
        int code = -1;
        run("unzip", {"-tq", host(archive)}, &code);
        return code == 0;
    }
    // Stores the files (already made) in the folder's archive, as another session would.
    void archive(const QString &archiveName, const QStringList &files)
    {
        ZipKit maker;
        maker.setZipFileName(archiveName);
        // Entries get the bare file name, such as F1.TXT, which is also how the tests look them
        // up.
        maker.setUsePaths(false);
        maker.setFilesToProcess(files);
        ASSERT_EQ(maker.AddFiles(ZipKit::xpmUpdate), ZipKit::zkOk);
    }

    // Shows the folder in the source pane and starts a command of its pop-up menu.
    void command(QAction *action, const QString &folder, const QString &question)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after a command still run.
        ASSERT_TRUE(form->DirectoryListBox1->setDirectory(folder));
        // The pop-up menu serves more than one pane; its tag says which one the command is for.
        SetTag(form->FilePopUpMenu1, lsSource);
        // The answer has to be queued first, since the question comes up inside trigger().
        app.dialogs().expectMessage(DialogService::idYes, question);
        // Qt ignores trigger() on a disabled action.
        action->setEnabled(true);
        action->trigger();
    }
    void consolidate(const QString &folder)
    {
        command(form->ConsolidateFolder1, folder,
                "Are you sure you want to Consolidate " + folder + "?");
    }

    QStringList pageNames(int page)
    {
        QStringList names;
        const ReportPageModel *model = ReportForm1->pages()->model(page);
        for (qsizetype row = 0; row < model->lineCount(); ++row)
            names << model->line(row).Name;
        return names;
    }
    QStringList messages() { return ReportForm1->pages()->model(rpMessages)->texts(); }

    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

// The effective user is nobody while this lives, so that permissions bind as for a user;
// a process that is no root is left as it is.
class AsUnprivileged
{
public:
    // Root passes over permission bits, so a folder set to read-only would not stop it. The tree
    // is handed to the new user as well, to make its own permission bits the ones that count.
    explicit AsUnprivileged(const QString &hostTree) : m_root(geteuid() == 0)
    {
        if (!m_root)
            return;
        m_tree = hostTree;
        chownTree("65534:65534");
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        EXPECT_EQ(setegid(65534), 0);
        EXPECT_EQ(seteuid(65534), 0);
    }
    ~AsUnprivileged()
    {
        if (!m_root)
            return;
        // The reverse order: root must be back before the group can be set and the tree handed
        // back. This works because only the effective user was changed.
        EXPECT_EQ(seteuid(0), 0);
        EXPECT_EQ(setegid(0), 0);
        chownTree("0:0");
    }

private:
    void chownTree(const char *owner) { QProcess::execute("chown", {"-R", owner, m_tree}); }

    // Kept from the start, because geteuid() no longer gives 0 while the switch lasts and the
    // destructor must know whether to undo it.
    bool m_root;
    QString m_tree;
};

} // namespace

TEST_F(FolderTreeCommands, TreeGivesEachFolderItsOwnArchive)
{
    makeFile("C:\\A\\F1.TXT", {.content = "one"});
    makeFile("C:\\A\\B\\F2.TXT", {.content = "two"});
    makeFile("C:\\A\\C\\F3.TXT", {.content = "three"});
    makeFile("C:\\A\\C\\D\\F4.TXT", {.content = "four"});
    makeFile("C:\\A\\.DOT\\F5.TXT", {.content = "hidden by its name"});
    // The hidden attribute is kept in extended attributes; where the host has none, this part is
    // left out and the check for HID.ZIP holds by itself.
    const bool xattrs = app.drives().supportsXattrs();
    if (xattrs) {
        makeFolder("C:\\A\\HID", DosFs::faHidden);
        makeFile("C:\\A\\HID\\F6.TXT", {.content = "hidden folder"});
    }
    QStringList visited;
    bool lockedThroughout = true;
    // Each folder holds one file to compress, so Adding comes once per folder and visited gives
    // the path of the walk. One moment with the button enabled turns lockedThroughout false for
    // good.
    QObject::connect(form->ZipControl, &ZipKit::Adding, form, [&] {
        visited << form->DirectoryListBox1->directory();
        lockedThroughout = lockedThroughout && !form->SyncButton->isEnabled();
    });
    form->IncludeSubFolderOption->setChecked(true);
    command(form->CompressFolder1, "C:\\A",
            "Are you sure you want to Compress C:\\A and all of the sub-folders?");
    // The lambda refers to local variables, so it goes before they do.
    QObject::disconnect(form->ZipControl, &ZipKit::Adding, form, nullptr);

    // A folder comes before its sub-folders and a branch is finished before the next: C is
    // followed by C\D. The dotted and the hidden folder are not entered.
    EXPECT_EQ(visited, (QStringList{"C:\\A", "C:\\A\\B", "C:\\A\\C", "C:\\A\\C\\D"}));
    EXPECT_TRUE(lockedThroughout);
    const struct
    {
        QString archive;
        QStringList entries;
    } expected[] = {{"C:\\A\\A.ZIP", {"F1.TXT"}},
                    {"C:\\A\\B\\B.ZIP", {"F2.TXT"}},
                    {"C:\\A\\C\\C.ZIP", {"F3.TXT"}},
                    {"C:\\A\\C\\D\\D.ZIP", {"F4.TXT"}}};
    for (const auto &e : expected) {
        EXPECT_EQ(entries(e.archive), e.entries) << e.archive.toStdString();
        EXPECT_TRUE(soundArchive(e.archive)) << e.archive.toStdString();
    }
    EXPECT_FALSE(exists("C:\\A\\.DOT\\.DOT.ZIP"));
    EXPECT_FALSE(exists("C:\\A\\HID\\HID.ZIP"));
    EXPECT_TRUE(exists("C:\\A\\C\\D\\F4.TXT")); // compressing keeps the files

    // The start folder is shown again, as its archive.
    EXPECT_EQ(form->DirectoryListBox1->directory(), "C:\\A");
    EXPECT_TRUE(form->SourceViewCompressed->isChecked());
    EXPECT_TRUE(ArchiveView(form->SourceFileList));
    // The one line is the archive's entry; a listing of the loose files could also hold A.ZIP
    // itself.
    ASSERT_EQ(form->SourceFileList->count(), 1);
    EXPECT_EQ(form->SourceFileList->lineName(0).toUpper(), "F1.TXT");
    EXPECT_TRUE(form->SyncButton->isEnabled());
    EXPECT_EQ(StopLevel, slNone);
    EXPECT_EQ(form->StatusPanel->text(), "Ready");
}

TEST_F(FolderTreeCommands, AnsweringNoChangesNoFile)
{
    makeFile("C:\\N\\F.TXT", {.content = "f"});
    // The left-over 7 shows that the count is cleared even though the answer is No.
    form->TotFilesAdded->setText("7");
    ASSERT_TRUE(form->DirectoryListBox1->setDirectory("C:\\N"));
    SetTag(form->FilePopUpMenu1, lsSource);
    app.dialogs().expectMessage(DialogService::idNo, "Are you sure you want to Compress C:\\N?");
    form->CompressFolder1->trigger();
    EXPECT_FALSE(exists("C:\\N\\N.ZIP"));
    EXPECT_EQ(form->TotFilesAdded->text(), "0");

    app.dialogs().expectMessage(DialogService::idNo,
                                "Are you sure you want to Expand the compressed folder: C:\\N?");
    form->ExpandFolder1->setEnabled(true);
    form->ExpandFolder1->trigger();
    EXPECT_EQ(bytes("C:\\N\\F.TXT"), "f");
}

TEST_F(FolderTreeCommands, ConsolidationDeletesTheVerifiedFilesAndKeepsEveryArchive)
{
    makeFile("C:\\DATA\\X.TXT", {.content = "x", .time = kNew});
    makeFile("C:\\DATA\\Y.TXT", {.content = "yy", .time = kOld});
    // A user's own archive that bears the folder archive's name in other letters.
    makeFile("C:\\DATA\\data.zip", {.content = "mine"});
    // Another name of X.TXT's data: deleting unlinks X.TXT alone and never empties it.
    makeFolder("C:\\OTHER");
    // Both names lead to the same data on the host, so emptying the file before deleting it would
    // show up in X.LNK.
    ASSERT_EQ(::link(QFile::encodeName(host("C:\\DATA\\X.TXT")).constData(),
                     QFile::encodeName(host("C:\\OTHER\\X.LNK")).constData()),
              0);
    consolidate("C:\\DATA");
    EXPECT_EQ(bytes("C:\\OTHER\\X.LNK"), "x");

    EXPECT_EQ(entries("C:\\DATA\\DATA.ZIP"), (QStringList{"X.TXT", "Y.TXT"}))
        << messages().join("\n").toStdString();
    EXPECT_TRUE(soundArchive("C:\\DATA\\DATA.ZIP"));
    EXPECT_FALSE(exists("C:\\DATA\\X.TXT"));
    EXPECT_FALSE(exists("C:\\DATA\\Y.TXT"));
    EXPECT_EQ(bytes("C:\\DATA\\data.zip"), "mine");
    // Sorted because the order of the deletions is not part of the rule tested.
    QStringList deleted = pageNames(rpDeletions);
    deleted.sort();
    EXPECT_EQ(deleted, (QStringList{"X.TXT", "Y.TXT"}));
}

TEST_F(FolderTreeCommands, ConsolidationKeepsASystemFileTheKitPassedOver)
{
    // "Hidden" is off, so the kit passes the system file over: the folder keeps its files.
    makeFile("C:\\K\\SYS.TXT", {.content = "system", .attr = DosFs::faSystem | DosFs::faArchive});
    makeFile("C:\\K\\PLAIN.TXT", {.content = "plain"});
    form->CheckSystem->setChecked(true); // listed, so that it is one of the files meant
    consolidate("C:\\K");
    EXPECT_EQ(bytes("C:\\K\\SYS.TXT"), "system");
    // One file missing from the archive is enough to keep them all, so PLAIN.TXT stays whether or
    // not it was stored.
    EXPECT_EQ(bytes("C:\\K\\PLAIN.TXT"), "plain");
    EXPECT_FALSE(entries("C:\\K\\K.ZIP").contains("SYS.TXT"));
    EXPECT_TRUE(pageNames(rpDeletions).isEmpty());
    EXPECT_TRUE(messages().contains("Not Compressed:           C:\\K\\SYS.TXT"))
        << messages().join("\n").toStdString();
}

TEST_F(FolderTreeCommands, FilesDatedFrom2044OnAreNewerThanEntriesBeforeThem)
{
    // The top bit of a DOS stamp is set from 2044 on; the update rule still takes it as newer.
    makeFile("C:\\L\\LATE.TXT", {.content = "2020", .time = kMid});
    archive("C:\\L\\L.ZIP", {"C:\\L\\LATE.TXT"});
    // The year since 1980 fills the top seven bits: 2020 gives 40, while 2050 gives 70, which is
    // over 63 and sets the sign bit. Compared as signed numbers, the 2050 file would seem older
    // than the 2020 entry and would not be stored.
    makeFile("C:\\L\\LATE.TXT", {.content = "2050 data", .time = k2050});
    consolidate("C:\\L");
    EXPECT_EQ(entryData("C:\\L\\L.ZIP", "LATE.TXT"), "2050 data");
    // The file may go only once its entry holds the new data.
    EXPECT_FALSE(exists("C:\\L\\LATE.TXT"));

    // And an entry of 2020 never replaces a file of 2050.
    makeFile("C:\\L\\LATE.TXT", {.content = "mine of 2050", .time = k2050});
    makeFile("C:\\L2\\LATE.TXT", {.content = "2020", .time = kMid});
    archive("C:\\L2\\L2.ZIP", {"C:\\L2\\LATE.TXT"});
    // Written over after archiving, so that the entry is the older of the two and expanding has to
    // leave the file alone.
    makeFile("C:\\L2\\LATE.TXT", {.content = "mine of 2050", .time = k2050});
    command(form->ExpandFolder1, "C:\\L2",
            "Are you sure you want to Expand the compressed folder: C:\\L2?");
    EXPECT_EQ(bytes("C:\\L2\\LATE.TXT"), "mine of 2050");
}

TEST_F(FolderTreeCommands, ConsolidationKeepsAFileChangedAfterItWasCompressed)
{
    makeFile("C:\\M\\A.TXT", {.content = "first", .time = kOld});
    makeFile("C:\\M\\B.TXT", {.content = "b", .time = kOld});
    // Written to once the kit has read it whole, before the deletion.
    QObject::connect(form->ZipControl, &ZipKit::Status, form,
                     [&](const QString &name, qint64, qint64, int, qint32, int percent) {
                         // The kit reports names in lower case, although the file on disk is
                         // A.TXT. At 100 percent its data has been read, so the added text can no
                         // longer reach the entry.
                         if (percent == 100 && name == "a.txt") {
                             QFile file(host("C:\\M\\A.TXT"));
                             ASSERT_TRUE(file.open(QIODevice::Append));
                             file.write(" and more");
                         }
                     });
    consolidate("C:\\M");
    QObject::disconnect(form->ZipControl, &ZipKit::Status, form, nullptr);

    // The entry holds 5 bytes and the file now 14, so deleting the file would lose the added text.
    EXPECT_EQ(bytes("C:\\M\\A.TXT"), "first and more") << messages().join("\n").toStdString();
    EXPECT_EQ(entryData("C:\\M\\M.ZIP", "A.TXT"), "first");
    EXPECT_FALSE(exists("C:\\M\\B.TXT"));
    // Here the decision is made per file: B.TXT is unchanged and goes, while A.TXT stays. A file
    // that the kit passed over, as in the test with SYS.TXT, holds back the whole folder.
    EXPECT_EQ(pageNames(rpDeletions), QStringList{"B.TXT"});
    EXPECT_TRUE(messages().contains("Not Consolidated:         C:\\M\\A.TXT"))
        << messages().join("\n").toStdString();
}

TEST_F(FolderTreeCommands, ConsolidationAfterAFailedCompressionKeepsTheFiles)
{
    makeFile("C:\\RO\\F.TXT", {.content = "f"});
    // Mode 0555 allows reading and entering the folder but not creating anything in it, so the
    // archive cannot be written.
    ASSERT_EQ(chmod(QFile::encodeName(host("C:\\RO")).constData(), 0555), 0);
    {
        // The block ends the switch of user before the permissions are put back below.
        const AsUnprivileged user(QFileInfo(app.drives().root('C')).absolutePath());
        consolidate("C:\\RO");
    }
    // Makes the folder writable again, or its contents could not be removed by an ordinary user.
    chmod(QFile::encodeName(host("C:\\RO")).constData(), 0755);
    EXPECT_EQ(bytes("C:\\RO\\F.TXT"), "f");
    EXPECT_FALSE(exists("C:\\RO\\RO.ZIP"));
    EXPECT_TRUE(pageNames(rpDeletions).isEmpty());
    // Only that something was reported is checked; the wording depends on where the write fails.
    EXPECT_FALSE(messages().isEmpty());
}

TEST_F(FolderTreeCommands, ACaseTwinNeverTakesOverAnEntry)
{
    makeFile("C:\\T\\A.TXT", {.content = "upper", .time = kOld});
    archive("C:\\T\\T.ZIP", {"C:\\T\\A.TXT"});
    // Leaves A.TXT only in the archive. The newer a.txt would replace that entry if names were
    // compared without regard to case, and the data "upper" would then have no other copy.
    ASSERT_TRUE(QFile::remove(host("C:\\T\\A.TXT")));
    makeFile("C:\\T\\a.txt", {.content = "lower and newer", .time = kNew});
    consolidate("C:\\T");

    // A.TXT keeps its name and its data; a.txt went only because its own entry holds it.
    EXPECT_EQ(entryData("C:\\T\\T.ZIP", "A.TXT"), "upper");
    EXPECT_EQ(entryData("C:\\T\\T.ZIP", "a.txt"), "lower and newer");
    EXPECT_FALSE(exists("C:\\T\\a.txt"));
}

TEST_F(FolderTreeCommands, StopDuringCompressionConsolidatesNothing)
{
    makeFile("C:\\S\\F.TXT", {.content = "f"});
    makeFile("C:\\S\\SUB\\G.TXT", {.content = "g"});
    form->IncludeSubFolderOption->setChecked(true);
    QObject::connect(form->ZipControl, &ZipKit::Adding, form, [&] {
        // Adding can come again before the run has ended; the test on StopLevel and the button
        // keeps the click, and the one queued answer, to a single time.
        if (StopLevel == slNone && form->StopButton->isEnabled()) {
            app.dialogs().expectMessage(DialogService::idYes);
            form->StopButton->click();
        }
    });
    command(form->ConsolidateFolder1, "C:\\S",
            "Are you sure you want to Consolidate C:\\S and all of the sub-folders?");
    QObject::disconnect(form->ZipControl, &ZipKit::Adding, form, nullptr);
    EXPECT_EQ(bytes("C:\\S\\F.TXT"), "f");
    EXPECT_EQ(bytes("C:\\S\\SUB\\G.TXT"), "g");
    // The stop falls in the first folder, so the walk must not go on to SUB, and F.TXT must stay
    // even though its compression had begun.
    EXPECT_FALSE(exists("C:\\S\\SUB\\SUB.ZIP"));
    EXPECT_TRUE(pageNames(rpDeletions).isEmpty());
    // The stop has been used up, so the next run does not begin stopped.
    EXPECT_EQ(StopLevel, slNone);
    EXPECT_TRUE(form->SyncButton->isEnabled());
}

TEST_F(FolderTreeCommands, ExpandWritesMissingAndOlderFilesAndKeepsTheArchive)
{
    makeFile("C:\\E\\OLD.TXT", {.content = "archived", .time = kNew});
    makeFile("C:\\E\\MINE.TXT", {.content = "archived", .time = kOld});
    makeFile("C:\\E\\GONE.TXT", {.content = "archived", .time = kOld});
    // Together with the files written next this gives three cases: OLD.TXT has a newer entry and
    // is replaced, MINE.TXT has an older entry and stays, and GONE.TXT is missing and is written
    // whatever its date.
    archive("C:\\E\\E.ZIP", {"C:\\E\\OLD.TXT", "C:\\E\\MINE.TXT", "C:\\E\\GONE.TXT"});
    makeFile("C:\\E\\OLD.TXT", {.content = "old", .time = kOld});
    makeFile("C:\\E\\MINE.TXT", {.content = "mine", .time = kNew});
    ASSERT_TRUE(QFile::remove(host("C:\\E\\GONE.TXT")));
    makeFile("C:\\E\\SUB\\S.TXT", {.content = "sub", .time = kOld});
    archive("C:\\E\\SUB\\SUB.ZIP", {"C:\\E\\SUB\\S.TXT"});
    // Only SUB.ZIP can bring S.TXT back, which proves that the sub-folder's own archive was
    // expanded.
    ASSERT_TRUE(QFile::remove(host("C:\\E\\SUB\\S.TXT")));
    form->IncludeSubFolderOption->setChecked(true);
    command(form->ExpandFolder1, "C:\\E",
            "Are you sure you want to Expand the compressed folder: C:\\E and all of the "
            "sub-folders?");

    EXPECT_EQ(bytes("C:\\E\\OLD.TXT"), "archived");
    EXPECT_EQ(bytes("C:\\E\\MINE.TXT"), "mine");
    EXPECT_EQ(bytes("C:\\E\\GONE.TXT"), "archived");
    EXPECT_EQ(bytes("C:\\E\\SUB\\S.TXT"), "sub");
    EXPECT_TRUE(soundArchive("C:\\E\\E.ZIP"));
    EXPECT_TRUE(exists("C:\\E\\SUB\\SUB.ZIP"));
    EXPECT_EQ(form->DirectoryListBox1->directory(), "C:\\E");
    // After expanding, the pane shows the loose files, whereas compressing leaves it on the
    // archive.
    EXPECT_FALSE(form->SourceViewCompressed->isChecked());
    EXPECT_FALSE(ArchiveView(form->SourceFileList));
    EXPECT_TRUE(form->SyncButton->isEnabled());
}

TEST_F(FolderTreeCommands, VerifyFromTheFileMenuLocksTheRunControlsButNeverOffersStop)
{
    makeFile("C:\\V\\A.TXT", {.content = "a"});
    archive("C:\\V\\V.ZIP", {"C:\\V\\A.TXT"});
    bool locked = false;
    bool stopOffered = false;
    // The state is noted while an entry is being verified, because by the time trigger() returns
    // the controls are already enabled again.
    QObject::connect(form->ZipControl, &ZipKit::Fixing, form, [&] {
        locked = !form->SyncButton->isEnabled();
        stopOffered = form->StopButton->isEnabled();
    });
    // The file dialog gives a host path, not a DOS one, and the command has to cope with that.
    app.dialogs().expectOpenFile(host("C:\\V\\V.ZIP"));
    app.dialogs().expectMessage(DialogService::idOk, "is fine.");
    form->FileFix1->trigger();
    QObject::disconnect(form->ZipControl, &ZipKit::Fixing, form, nullptr);
    EXPECT_TRUE(locked);
    EXPECT_FALSE(stopOffered);
    EXPECT_TRUE(form->SyncButton->isEnabled());
    EXPECT_EQ(ScreenCursor::current(), crDefault);
    EXPECT_EQ(form->StatusPanel->text(), "Ready");
}
