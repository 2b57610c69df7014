/*
 * Runs CopyFileToTarget on files of the host and checks what it leaves: the result code, the
 * target's bytes, stamp, attributes and mode, the log, the Messages page and the names in the
 * target folder. A test lays out files under DOS paths, queues the dialog answers it expects, may
 * install a FileCopyFaults hook that makes one step fail or looks in on it, then copies and
 * compares snapshots. The check boxes, StopLevel, TargetFreeSpace and the log are shared state:
 * SetUp prepares the options and opens the log, and reading the log closes it again.
 */
#include "support/FileBuilder.h"
#include "support/OrdinaryUser.h"
#include "support/ScopedHook.h"
#include "support/app/AppWindows.h"

#include "core/engine/EngineState.h"
#include "core/engine/FileCopyFaults.h"
#include "core/engine/FileCopyTemporary.h"
#include "core/reporting/ReportPages.h"
#include "engine/FileCopy.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DeferredClose.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosTime.h"
#include "reporting/LogWriter.h"
#include "reporting/ReportForm1.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Both stamps have an even number of seconds, since DOS times count seconds in steps of two: an
// odd one could not come back unchanged from a file's stamp.
const qint32 kOldStamp = DosFs::dateTimeToDos(QDateTime(QDate(1996, 1, 2), QTime(10, 0)));
const qint32 kNewStamp = DosFs::dateTimeToDos(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 10)));
// Sizes of several MiB make a copy take more than one step, which the tests need that fail, stop
// or look at a copy after its first bytes.
constexpr qint64 kMiB = 1024 * 1024;

// A file as a later check must find it again, byte for byte.
struct Snapshot
{
    // Read through the name, so for a link these are the bytes of the file it leads to, while mode
    // and isLink describe the link itself.
    QByteArray bytes;
    qint32 time = 0;
    int attr = 0;
    mode_t mode = 0;
    bool isLink = false;

    // Compares every field, so an "unchanged" target must keep its stamp, attributes and
    // permission bits as well as its bytes.
    bool operator==(const Snapshot &) const = default;
};

// Bytes that repeat every 251 positions. As 251 is a prime, the period never lines up with a block
// of a power of two: at offset 1 MiB the index is 1048576 % 251 = 149, not 0, so a block that is
// lost, doubled or put in the wrong place changes the result.
QByteArray pattern(qint64 size, char seed)
{
    // The bytes start out undefined, which is fine only because the loop below writes each of
    // them.
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        data[i] = char(seed + i % 251);
    return data;
}

class FileCopy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With messages on, an access error asks through a dialog; tests of the silent way uncheck
        // this themselves.
        form->DisplayMessages->setChecked(true);
        // Lets an update replace a read-only target. The tests in which such a target must stay
        // turn it off.
        form->CheckReadOnly->setChecked(true);
        form->UseLogFileCheck->setChecked(true);
        form->ReportFileErrorsCheck->setChecked(true);
        form->ReportUpdateFilesCheck->setChecked(true);
        // The loops below open the log again for each case and compare its whole body with the
        // lines of that case, so nothing an earlier case logged may survive the reopening.
        form->ReportLogOverwrite->setChecked(true);
        // Error lines without the size, date and time columns.
        form->ReportFileSizeCheck->setChecked(false);
        form->ReportFileDateCheck->setChecked(false);
        form->ReportFileTimeCheck->setChecked(false);
        // A global that outlives the fixture, which is why TearDown sets it to 0 again.
        TargetFreeSpace = -1;
        // Opened after the report options are set and before any copy, so that the first logBody()
        // of a test finds the lines of that test.
        WriteLog({}, lcOpenLog);
        makeFolder("D:\\DST");
    }

    void TearDown() override
    {
        // After a test that called logBody() this is a second close in a row.
        WriteLog({}, lcCloseLog);
        TargetFreeSpace = 0;
    }

    // Copies C:\SRC\name to D:\DST with the values a listing of the source gives.
    TCopyResult copy(const QString &name, const QString &from = "C:\\SRC",
                     const QString &to = "D:\\DST")
    {
        // Size, stamp and attributes are read at the moment of the call, so they agree with the
        // source. A test that needs a listing gone stale must call CopyFileToTarget itself, as
        // ASourceThatChangedWhileCopiedIsNoCopy does.
        const QString source = from + "\\" + name;
        return CopyFileToTarget(name, from, to, DosFs::fileSize(source), DosFs::fileAge(source),
                                DosFs::fileGetAttr(source));
    }

    QString host(const QString &dosPath) { return app.drives().hostPath(dosPath); }

    // For a name that does not exist the bytes stay empty, the mode 0 and isLink false. Take the
    // snapshot after the attributes and permission bits are set, or a later comparison fails on
    // those rather than on what the copy did.
    Snapshot snapshot(const QString &dosPath)
    {
        Snapshot shot;
        QFile file(host(dosPath));
        if (file.open(QIODevice::ReadOnly))
            shot.bytes = file.readAll();
        shot.time = DosFs::fileAge(dosPath);
        shot.attr = DosFs::fileGetAttr(dosPath);
        struct stat st;
        // lstat and not stat: it describes the name itself, so a link that was followed and one
        // that was replaced can be told apart.
        if (::lstat(QFile::encodeName(host(dosPath)).constData(), &st) == 0) {
            shot.mode = st.st_mode;
            shot.isLink = S_ISLNK(st.st_mode);
        }
        return shot;
    }

    // An old target for an update: older, and with attributes of its own.
    Snapshot makeOldTarget(const QString &name = "A.TXT", int attr = DosFs::faArchive)
    {
        // The snapshot is taken from the finished file and not built from the arguments, so it
        // holds what the host really stored.
        makeFile("D:\\DST\\" + name, {.content = "old contents", .time = kOldStamp, .attr = attr});
        return snapshot("D:\\DST\\" + name);
    }

    // Every entry of D:\\DST, hidden ones too: a temporary file left over would show.
    QStringList targetFolderNames()
    {
        // On Unix the System filter adds FIFOs, sockets and links that lead nowhere, which would
        // otherwise be passed over. The names come sorted, so a list of several can be compared
        // directly.
        return QDir(host("D:\\DST"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // The log's lines between its header and footer.
    QStringList logBody()
    {
        // The log must be closed before it is read, so that its footer is there to be cut off. It
        // stays closed after this call: a further case has to open it again before it copies.
        WriteLog({}, lcCloseLog);
        return app.logBody();
    }

    // Gives all lines the page holds, also those of earlier copies in the same test; loops that
    // compare the whole list for each case clear the model first.
    QStringList messages() { return ReportForm1->pages()->model(rpMessages)->texts(); }

    // Puts a running program in the place of a file, which cannot be opened for writing while
    // it runs; false when no program can be run there.
    bool runProgramAt(const QString &dosPath, QProcess *running)
    {
        // Any program that keeps running will do. When none is found the name is empty, and the
        // test is skipped rather than failed.
        const QString program = QStandardPaths::findExecutable("sleep");
        const QString path = host(dosPath);
        // QFile::copy does not overwrite, so whatever an earlier case left under this name has to
        // go first.
        QFile::remove(path);
        if (program.isEmpty() || !QFile::copy(program, path)
            || ::chmod(QFile::encodeName(path).constData(), 0755) != 0)
            return false;
        // The thirty seconds outlast the copy under test, and a program that nobody kills still
        // ends by itself.
        running->start(path, {"30"});
        // Waits until the program really runs: before that the file could still be opened for
        // writing, and the copy would not find it in use.
        return running->waitForStarted();
    }

    // Queues the press of the button and the "Yes" to the question it raises. Call it before the
    // copy, which runs in the same thread and has to process events for the press to arrive.
    void pressStopAtTheNextPoll()
    {
        // A timer of 0 ms fires only when events are next processed, so the press comes from
        // within the copy and not before it.
        QTimer::singleShot(0, form, [this] { form->StopButtonClick(); });
        app.dialogs().expectMessage(DialogService::idYes, "terminate the current operation");
    }

    // Must be declared before form: members are built in the order of their declaration, and form
    // reads the global MainSyncForm once app has been built.
    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

} // namespace

// Four sets of attributes, each copied over an old target and then under a free name, must give
// the same file both ways.
TEST_F(FileCopy, TheCopyHasTheSourcesBytesStampAttributesAndPermissions)
{
    if (!app.drives().supportsXattrs())
        GTEST_SKIP() << "no extended attributes here";
    const struct
    {
        int attr;
        mode_t sourceMode;
        // The source's bits, less every write bit for a read-only file: 0775 without 0222 is 0555.
        // The others pass unchanged, so 0640 must not be widened to a default such as 0644.
        mode_t copyMode;
    } cases[] = {
        {DosFs::faArchive, 0755, 0755},
        {DosFs::faArchive | DosFs::faHidden | DosFs::faSystem, 0640, 0640},
        {DosFs::faReadOnly, 0775, 0555},
        {0, 0600, 0600},
    };
    // The odd 17 bytes make the last piece a partial one, so a length rounded to whole blocks
    // would show.
    const QByteArray data = pattern(3 * kMiB + 17, 'a');
    for (const auto &c : cases) {
        SCOPED_TRACE(c.attr);
        const QString sourceHost = makeFile("C:\\SRC\\A.TXT", {.content = data, .time = kNewStamp});
        ::chmod(QFile::encodeName(sourceHost).constData(), c.sourceMode);
        // copy() reads the attributes back from the source, so the copy is given what the file
        // holds at that time.
        DosFs::fileSetAttr("C:\\SRC\\A.TXT", c.attr);
        // Over an old target, and under a name that is free.
        for (const bool replacing : {true, false}) {
            // Each case makes or removes the target itself, so nothing depends on what the case
            // before it left there.
            SCOPED_TRACE(replacing);
            if (replacing)
                makeOldTarget();
            else
                QFile::remove(host("D:\\DST\\A.TXT"));

            EXPECT_EQ(copy("A.TXT"), cpOk);
            const Snapshot copied = snapshot("D:\\DST\\A.TXT");
            EXPECT_EQ(copied.bytes, data);
            EXPECT_EQ(copied.time, kNewStamp);
            // The old target had the archive attribute. In the last case the source has none, so a
            // copy that kept attributes of the file it replaced would fail here.
            EXPECT_EQ(copied.attr, c.attr);
            // The mask drops the file type from st_mode and keeps the permission bits with setuid,
            // setgid and sticky.
            EXPECT_EQ(copied.mode & 07777, c.copyMode);
            EXPECT_EQ(form->FileGauge->value(), 100);
            EXPECT_EQ(targetFolderNames(), QStringList{"A.TXT"});
        }
    }
}

TEST_F(FileCopy, TheBufferCopiesWhereTheKernelCannot)
{
    FileCopyFaults::Faults faults;
    // Takes the kernel's own copying out of play, so the read and write loop has to do the whole
    // file, including the partial block of 17 bytes at its end.
    faults.bufferOnly = true;
    // The hook lasts as long as this object, so it needs a name: an unnamed one would be gone
    // before the copy starts.
    const ScopedHook buffered(FileCopyFaults::install, faults);
    const QByteArray data = pattern(3 * kMiB + 17, 'b');
    makeFile("C:\\SRC\\A.TXT", {.content = data, .time = kNewStamp});
    makeOldTarget();
    EXPECT_EQ(copy("A.TXT"), cpOk);
    EXPECT_EQ(snapshot("D:\\DST\\A.TXT").bytes, data);
    EXPECT_EQ(DosFs::fileAge("D:\\DST\\A.TXT"), kNewStamp);
}

TEST_F(FileCopy, AnEmptySourceCopiesWithAFullGauge)
{
    makeFile("C:\\SRC\\EMPTY.TXT", {.size = 0, .time = kNewStamp});
    // Set to a value other than 0 and 100, so the 100 below can only come from this copy. An empty
    // file has no bytes to count, and a percentage taken from its size would divide by zero.
    form->FileGauge->setValue(40);
    EXPECT_EQ(copy("EMPTY.TXT"), cpOk);
    EXPECT_EQ(form->FileGauge->value(), 100);
    EXPECT_EQ(DosFs::fileSize("D:\\DST\\EMPTY.TXT"), 0);
    EXPECT_EQ(DosFs::fileAge("D:\\DST\\EMPTY.TXT"), kNewStamp);
}

TEST_F(FileCopy, AStopRequestedBeforeTheCallCopiesNothing)
{
    makeFile("C:\\SRC\\A.TXT", {.size = 10});
    // Set directly, without the button and its question: the copy has to look at the level before
    // it touches the target folder.
    StopLevel = slConfirmed;
    EXPECT_EQ(copy("A.TXT"), cpAbort);
    EXPECT_TRUE(targetFolderNames().isEmpty());
}

TEST_F(FileCopy, TheAccessTestAsksAbortOrIgnore)
{
    const struct
    {
        int answer;
        TCopyResult result;
        // Abort and Ignore are logged by name; a prompt closed without a choice logs nothing.
        QStringList logged;
    } cases[] = {
        {DialogService::idAbort, cpAbort, {"File Access Error: A.TXT - Abort was selected."}},
        {DialogService::idIgnore, cpIgnored, {"File Access Error: A.TXT - Ignore was selected."}},
        // Closed without a choice: the copy goes on.
        {DialogService::idCancel, cpOk, {}},
    };
    makeFile("C:\\SRC\\A.TXT", {.size = 10});
    // Only the source's test with mode 0 reports an error and the others give 0, so exactly one
    // prompt is due in each case. The hook is handed the DOS path, not the host's.
    const ScopedHook locked(FileCopyFaults::install, {.access = [](const QString &path, int mode) {
                                return path == "C:\\SRC\\A.TXT" && mode == 0 ? 32 : 0;
                            }});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        QFile::remove(host("D:\\DST\\A.TXT"));
        WriteLog({}, lcOpenLog);
        app.dialogs().expectMessage(c.answer, "File Access Error:        C:\\SRC\\A.TXT");
        EXPECT_EQ(copy("A.TXT"), c.result);
        // Cancel is not among the buttons: idCancel stands for closing the prompt.
        EXPECT_EQ(app.dialogs().shown().last().buttons,
                  DialogService::Abort | DialogService::Ignore);
        EXPECT_EQ(logBody(), c.logged);
        // A target may exist only after the third case, in which the copy went on.
        EXPECT_EQ(QFile::exists(host("D:\\DST\\A.TXT")), c.result == cpOk);
    }
    // The test does not clear the page between its cases, yet three copies with the same error
    // leave a single line.
    EXPECT_EQ(messages(), QStringList{"File Access Error:        C:\\SRC\\A.TXT"});
}

TEST_F(FileCopy, WithoutDialogsALockedSourceIsIgnored)
{
    makeFile("C:\\SRC\\A.TXT", {.size = 10});
    // No answer is queued here, as no prompt is expected: without dialogs the copy decides on
    // Ignore by itself and logs it just as if it had been chosen.
    const ScopedHook locked(FileCopyFaults::install, {.access = [](const QString &, int) {
                                return 32;
                            }});
    form->DisplayMessages->setChecked(false);
    EXPECT_EQ(copy("A.TXT"), cpIgnored);
    EXPECT_EQ(logBody(), QStringList{"File Access Error: A.TXT - Ignore was selected."});
}

TEST_F(FileCopy, TheProgramsOwnFilesAreIgnoredWithoutADialog)
{
    // Taken from the running executable, which here is the test program, so renaming that does not
    // break the test.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Each access test fails, so only the file's name can keep the prompt away.
    const ScopedHook locked(FileCopyFaults::install, {.access = [](const QString &, int) {
                                return 32;
                            }});
    for (const QString &name : {QString("koravine.log"), QString("PRESYNC.LOG"), program}) {
        SCOPED_TRACE(name.toStdString());
        makeFile("C:\\SRC\\" + name, {.size = 10});
        EXPECT_EQ(copy(name), cpIgnored);
        // The option must still be on after the copy: had it been unchecked to keep this file
        // quiet, later files would lose their prompts too.
        EXPECT_TRUE(form->DisplayMessages->isChecked());
    }
    EXPECT_TRUE(app.dialogs().shown().isEmpty());
}

TEST_F(FileCopy, ASourceThatCannotBeReadIsNoted)
{
    makeFile("C:\\SRC\\A.TXT", {.size = 10});
    const Snapshot old = makeOldTarget();
    // The access test passes and only the opening fails, so the error is noted without a prompt.
    const ScopedHook unreadable(FileCopyFaults::install, {.openSource = [](const QString &) {
                                    return EIO;
                                }});
    EXPECT_EQ(copy("A.TXT"), cpFailed);
    const QString line = "Could Not Read File:      C:\\SRC\\A.TXT - Input/output error";
    EXPECT_EQ(logBody(), QStringList{line});
    EXPECT_EQ(messages(), QStringList{line});
    // The same line must reach the log, the Messages page and this error log. Only its presence is
    // asked for here, as the file may hold other lines.
    EXPECT_TRUE(app.programFileLines("KVError.LOG").contains(line));
    EXPECT_EQ(snapshot("D:\\DST\\A.TXT"), old);
}

TEST_F(FileCopy, AReadOnlyTargetIsReplacedWithReadOnlyChecked)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "new contents", .time = kNewStamp});
    makeOldTarget("A.TXT", DosFs::faReadOnly | DosFs::faArchive);
    EXPECT_EQ(copy("A.TXT"), cpOk);
    EXPECT_EQ(snapshot("D:\\DST\\A.TXT").bytes, "new contents");
    // The new file takes its attributes from the source, which is not read-only, and not from the
    // file it replaced.
    EXPECT_EQ(DosFs::fileGetAttr("D:\\DST\\A.TXT") & DosFs::faReadOnly, 0);
    EXPECT_TRUE(app.dialogs().shown().isEmpty());
}

TEST_F(FileCopy, AReadOnlyTargetStaysWithoutReadOnly)
{
    const struct
    {
        int answer;
        TCopyResult result;
        // Closing the prompt gives two lines: the write test notes that the target could not be
        // written, then the copy goes on and is refused because the target is read-only. The first
        // line ends in a tab because its size, date and time columns are turned off.
        QStringList logged;
    } cases[] = {
        {DialogService::idAbort, cpAbort, {"File Access Error: A.TXT - Abort was selected."}},
        {DialogService::idIgnore, cpIgnored, {"File Access Error: A.TXT - Ignore was selected."}},
        {DialogService::idCancel,
         cpFailed,
         {"Could Not Write File: D:\\DST\\A.TXT\t",
          "Could Not Copy File:      D:\\DST\\A.TXT - the target is read-only"}},
    };
    form->CheckReadOnly->setChecked(false);
    makeFile("C:\\SRC\\A.TXT", {.content = "new contents", .time = kNewStamp});
    // Made once for the three cases, which is possible because none of them may change it.
    const Snapshot old = makeOldTarget("A.TXT", DosFs::faReadOnly | DosFs::faArchive);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        WriteLog({}, lcOpenLog);
        app.dialogs().expectMessage(c.answer, "File Access Error:        D:\\DST\\A.TXT");
        EXPECT_EQ(copy("A.TXT"), c.result);
        EXPECT_EQ(logBody(), c.logged);
        EXPECT_EQ(snapshot("D:\\DST\\A.TXT"), old);
        EXPECT_EQ(targetFolderNames(), QStringList{"A.TXT"});
    }
    EXPECT_TRUE(messages().contains("Could Not Write File:     D:\\DST\\A.TXT"));
}

// A target that is a running program cannot be opened for writing: it is in use, and the
// access test asks. A prompt closed without a choice lets the copy go on, which notes that
// the target could not be opened and then replaces it beside the running program.
TEST_F(FileCopy, ATargetInUseAsksAtTheAccessTest)
{
    const struct
    {
        int answer;
        TCopyResult result;
        QStringList logged;
        // Whether the new contents must stand in the target's place afterwards; true only for the
        // prompt closed without a choice.
        bool replaced;
    } cases[] = {
        {DialogService::idAbort,
         cpAbort,
         {"File Access Error: A.TXT - Abort was selected."},
         false},
        {DialogService::idIgnore,
         cpIgnored,
         {"File Access Error: A.TXT - Ignore was selected."},
         false},
        {DialogService::idCancel, cpOk, {"Could Not Write File: D:\\DST\\A.TXT\t"}, true},
    };
    makeFile("C:\\SRC\\A.TXT", {.content = "new contents", .time = kNewStamp});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        // A process for each case, as the copy of the case before may have replaced the program's
        // file.
        QProcess running;
        if (!runProgramAt("D:\\DST\\A.TXT", &running))
            GTEST_SKIP() << "cannot run a program in the target folder";
        // Taken while the program runs, so it holds the program's bytes and the mode 0755 that
        // runProgramAt() gave it.
        const Snapshot old = snapshot("D:\\DST\\A.TXT");
        WriteLog({}, lcOpenLog);
        app.dialogs().expectMessage(c.answer, "File Access Error:        D:\\DST\\A.TXT");
        EXPECT_EQ(copy("A.TXT"), c.result);
        // Ended only after the copy, so the target was in use for the whole of it.
        running.kill();
        running.waitForFinished();
        // Shows that the queued prompt was really raised; without this a copy that never asked
        // could pass unnoticed in the third case.
        EXPECT_EQ(app.dialogs().pendingCount(), 0);
        EXPECT_EQ(logBody(), c.logged);
        if (c.replaced)
            EXPECT_EQ(snapshot("D:\\DST\\A.TXT").bytes, "new contents");
        else
            EXPECT_EQ(snapshot("D:\\DST\\A.TXT"), old);
        EXPECT_EQ(targetFolderNames(), QStringList{"A.TXT"});
    }
}

// A target that a search without hidden and system passes over is not present: it has no
// write tests, so one in use or read-only gets no prompt. In use it is replaced; read-only,
// without "Read Only", it stays.
TEST_F(FileCopy, AHiddenOrSystemTargetHasNoWriteTests)
{
    const struct
    {
        const char *name;
        int attr;
        // Chooses what stands in the target's place: a running program, or an ordinary old file
        // made with the attributes.
        bool inUse;
        TCopyResult result;
        QStringList logged;
    } cases[] = {
        {"A.TXT", DosFs::faArchive | DosFs::faHidden, true, cpOk, {}},
        {"A.TXT", DosFs::faArchive | DosFs::faSystem, true, cpOk, {}},
        {".A.TXT", DosFs::faArchive, true, cpOk, {}},
        {"A.TXT",
         DosFs::faHidden | DosFs::faReadOnly,
         false,
         cpFailed,
         {"Could Not Copy File:      D:\\DST\\A.TXT - the target is read-only"}},
    };
    // With "Read Only" checked the read-only target of the last case would be replaced instead of
    // staying.
    form->CheckReadOnly->setChecked(false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name + QString::number(c.attr).toStdString());
        const QString name = c.name;
        const QString target = "D:\\DST\\" + name;
        makeFile("C:\\SRC\\" + name, {.content = "new contents", .time = kNewStamp});
        QProcess running;
        if (!c.inUse)
            makeOldTarget(name, c.attr);
        else if (!runProgramAt(target, &running))
            GTEST_SKIP() << "cannot run a program in the target folder";
        // Comes after the program was put in place, as that file is a fresh copy without these
        // attributes. The name with a leading dot counts as hidden by its name alone, so its case
        // sets only the archive attribute.
        if (!DosFs::fileSetAttr(target, c.attr))
            GTEST_SKIP() << "no extended attributes here";
        const Snapshot old = snapshot(target);
        WriteLog({}, lcOpenLog);
        EXPECT_EQ(copy(name), c.result);
        // Does nothing in the read-only case, where no program was started.
        running.kill();
        running.waitForFinished();
        EXPECT_EQ(logBody(), c.logged);
        if (c.result == cpOk)
            EXPECT_EQ(snapshot(target).bytes, "new contents");
        else
            EXPECT_EQ(snapshot(target), old);
        EXPECT_EQ(targetFolderNames(), QStringList{name});
        // The name differs between cases, and the comparison above allows just one entry in the
        // folder, so both files are taken away.
        QFile::remove(host(target));
        QFile::remove(host("C:\\SRC\\" + name));
    }
    EXPECT_TRUE(app.dialogs().shown().isEmpty());
}

// A target folder named in another case than the folder has is that folder: the copy adds
// or replaces the file there, and makes no second folder.
TEST_F(FileCopy, ATargetFolderNamedInAnotherCaseIsThatFolder)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "new contents", .time = kNewStamp});
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present);
        QFile::remove(host("D:\\DST\\A.TXT"));
        if (present)
            makeOldTarget();
        // Only the target folder's case differs from that on the host. On a host that tells cases
        // apart, a path taken literally would lead to a second folder.
        EXPECT_EQ(copy("A.TXT", "C:\\SRC", "D:\\dst"), cpOk);
        EXPECT_EQ(snapshot("D:\\DST\\A.TXT").bytes, "new contents");
        EXPECT_EQ(snapshot("D:\\DST\\A.TXT").time, kNewStamp);
        EXPECT_EQ(targetFolderNames(), QStringList{"A.TXT"});
        // Looks one level up, where a new "dst" beside "DST" would show; the target folder's own
        // listing could not reveal it.
        EXPECT_EQ(QDir(host("D:\\")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                  QStringList{"DST"});
    }
    EXPECT_TRUE(app.dialogs().shown().isEmpty());
}

TEST_F(FileCopy, FreeSpacePromptAndItsAnswers)
{
    const struct
    {
        bool batch;
        int answer;
        TCopyResult result;
        // A part of the dialog's text is enough: the second case gives only its beginning.
        QString text;
        DialogService::Buttons buttons;
    } cases[] = {
        {false, DialogService::idOk, cpAbort,
         "Target Drive \"D\" Does Not Have Enough Available Space!", DialogService::Ok},
        {false, DialogService::idCancel, cpAbort, "Target Drive \"D\"", DialogService::Ok},
        {true, DialogService::idYes, cpSkipFolder,
         "Disk full error, drive: Target Drive \"D\" Does Not Have Enough Available Space!\r"
         "Do you want to continue batch processing?",
         DialogService::Yes | DialogService::Cancel},
        {true, DialogService::idCancel, cpAbort, "Do you want to continue batch processing?",
         DialogService::Yes | DialogService::Cancel},
    };
    // 10000 bytes against the 9000 that the hook reports as free, so the check fails before
    // anything is written.
    makeFile("C:\\SRC\\A.TXT", {.size = 10000});
    form->BatchSyncGrid->setRowCount(3);
    form->BatchSyncGrid->setColumnCount(4);
    form->BatchSyncGrid->setCurrentCell(1, 0);
    const ScopedHook nineThousand(FileCopyFaults::install, {.freeSpace = [](const QString &) {
                                      return 9000;
                                  }});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        form->RunBatchList->setChecked(c.batch);
        WriteLog({}, lcOpenLog);
        app.dialogs().expectMessage(c.answer, c.text);
        EXPECT_EQ(copy("A.TXT"), c.result);
        EXPECT_EQ(app.dialogs().shown().last().buttons, c.buttons);
        // The log has the same line with and without a batch, without the dialog's question about
        // going on.
        EXPECT_EQ(logBody(), QStringList{"Disk Full Error: Target Drive \"D\" Does Not Have "
                                         "Enough Available Space!"});
        EXPECT_TRUE(targetFolderNames().isEmpty());
    }
}

// The new file is written whole beside the old one: it needs room for all of it, on the file
// system of the target folder itself.
TEST_F(FileCopy, AReplacedFileNeedsRoomForTheWholeNewFile)
{
    makeFile("C:\\SRC\\A.TXT", {.size = 10500});
    const Snapshot old = makeOldTarget();
    // Records which folder the copy asks about, so the test can tell the target folder from the
    // drive's root.
    QString measured;
    const auto nineThousand = [&measured](const QString &folder) {
        // Here the hook is handed a host path, unlike the access hook, which gets a DOS path.
        measured = folder;
        return 9000;
    };
    const ScopedHook measuring(FileCopyFaults::install, {.freeSpace = nineThousand});
    app.dialogs().expectMessage(DialogService::idOk, "Does Not Have Enough Available Space!");
    EXPECT_EQ(copy("A.TXT"), cpAbort);
    EXPECT_EQ(snapshot("D:\\DST\\A.TXT"), old);
    // The root of the drive would be the wrong place to measure, as another file system may be
    // mounted on the folder.
    EXPECT_EQ(measured, host("D:\\DST"));
}

TEST_F(FileCopy, AStopDuringAnUpdateLeavesTheOldTarget)
{
    makeFile("C:\\SRC\\A.TXT", {.content = pattern(4 * kMiB, 'n'), .time = kNewStamp});
    // Read-only on purpose: the snapshot compares attributes and mode, so an update that made the
    // old file writable before it was stopped would be found out.
    const Snapshot old = makeOldTarget("A.TXT", DosFs::faArchive | DosFs::faReadOnly);
    pressStopAtTheNextPoll();
    EXPECT_EQ(copy("A.TXT"), cpAbort);
    EXPECT_EQ(snapshot("D:\\DST\\A.TXT"), old);
    EXPECT_EQ(targetFolderNames(), QStringList{"A.TXT"});
}

TEST_F(FileCopy, AStopDuringTheLastBlockLetsTheFileFinish)
{
    // Five bytes fit in one block, so by the time the stop is seen no block is left to hold back.
    // The file is finished rather than thrown away.
    makeFile("C:\\SRC\\A.TXT", {.content = "small", .time = kNewStamp});
    pressStopAtTheNextPoll();
    EXPECT_EQ(copy("A.TXT"), cpOk);
    EXPECT_EQ(snapshot("D:\\DST\\A.TXT").bytes, "small");
    // The stop is not used up by the finished file, so the next copy would return cpAbort at once.
    EXPECT_EQ(StopLevel, slConfirmed);
}

// A copy that cannot be made asks nothing: the Messages page, the sync log and the error log
// hear of it, and the old target stays as it was.
TEST_F(FileCopy, AnIoErrorDuringAnUpdateLeavesTheOldTarget)
{
    const struct
    {
        // Chooses the hook that fails. A read error names the source in its message, a write error
        // the target.
        bool reading;
        int error;
        QString text;
    } cases[] = {
        {false, EIO, "Could Not Copy File:      D:\\DST\\A.TXT - Input/output error"},
        {true, EIO, "Could Not Read File:      C:\\SRC\\A.TXT - Input/output error"},
        {true, EACCES, "Could Not Read File:      C:\\SRC\\A.TXT - Permission denied"},
        {false, EFBIG, "Could Not Copy File:      D:\\DST\\A.TXT - File too large"},
    };
    makeFile("C:\\SRC\\A.TXT", {.content = pattern(4 * kMiB, 'n'), .time = kNewStamp});
    // A hidden target has no write tests, so no prompt can come between the copy and the error.
    const Snapshot old = makeOldTarget("A.TXT", DosFs::faArchive | DosFs::faHidden);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Lets the first block through and fails once bytes have been copied, so a partly written
        // copy exists that has to be cleared away. The error is captured by value, as the hook
        // keeps its own copy of the lambda.
        const auto fault = [error = c.error](qint64 copied) {
            return copied > 0 ? error : 0;
        };
        FileCopyFaults::Faults faults;
        (c.reading ? faults.read : faults.write) = fault;
        // Installed anew for each case and removed at the end of the pass, so the faults of two
        // cases never add up.
        const ScopedHook failing(FileCopyFaults::install, faults);
        ReportForm1->pages()->model(rpMessages)->clear();
        WriteLog({}, lcOpenLog);
        EXPECT_EQ(copy("A.TXT"), cpFailed);
        EXPECT_EQ(messages(), QStringList{c.text});
        EXPECT_EQ(logBody(), QStringList{c.text});
        EXPECT_TRUE(app.programFileLines("KVError.LOG").contains(c.text));
        EXPECT_EQ(snapshot("D:\\DST\\A.TXT"), old);
        EXPECT_EQ(targetFolderNames(), QStringList{"A.TXT"});
    }
    EXPECT_TRUE(app.dialogs().shown().isEmpty());
}

// A source that shrank or grew after it was listed gives no copy of what was listed.
TEST_F(FileCopy, ASourceThatChangedWhileCopiedIsNoCopy)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "now shorter", .time = kNewStamp});
    const Snapshot old = makeOldTarget();
    // The source holds 11 bytes. Listed with 4000 it seems to have shrunk, listed with 3 to have
    // grown; both must be refused with the same message.
    for (const qint64 listed : {qint64(4000), qint64(3)}) {
        ReportForm1->pages()->model(rpMessages)->clear();
        EXPECT_EQ(
            CopyFileToTarget("A.TXT", "C:\\SRC", "D:\\DST", listed, kNewStamp, DosFs::faArchive),
            cpFailed);
        EXPECT_EQ(messages(), QStringList{"Could Not Copy File:      D:\\DST\\A.TXT - the source "
                                          "changed while it was copied"});
        EXPECT_EQ(snapshot("D:\\DST\\A.TXT"), old);
        EXPECT_EQ(targetFolderNames(), QStringList{"A.TXT"});
    }
}

// A full file system fails the copy and then asks the free-space prompt for the folder.
TEST_F(FileCopy, AFullDiskFailsTheCopyAndAsksForTheFolder)
{
    makeFile("C:\\SRC\\A.TXT", {.content = pattern(4 * kMiB, 'n'), .time = kNewStamp});
    const Snapshot old = makeOldTarget();
    // A used-up quota counts as a full disk here: both errors must lead to the prompt and not just
    // to a noted failure.
    for (const int error : {ENOSPC, EDQUOT}) {
        // Free space itself is not faked, so the check before the copy passes and the prompt can
        // only come from the failed write.
        const ScopedHook full(FileCopyFaults::install, {.write = [error](qint64 copied) {
                                  return copied > 0 ? error : 0;
                              }});
        app.dialogs().expectMessage(DialogService::idOk, "Does Not Have Enough Available Space!");
        EXPECT_EQ(copy("A.TXT"), cpAbort);
        EXPECT_EQ(snapshot("D:\\DST\\A.TXT"), old);
        EXPECT_EQ(targetFolderNames(), QStringList{"A.TXT"});
    }
}

// A write-back that fails only when the copy is closed (NFS, a quota) fails the copy before
// the old target is replaced.
TEST_F(FileCopy, AFailedCloseLeavesTheOldTarget)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "new contents", .time = kNewStamp});
    const Snapshot old = makeOldTarget();
    // At the close even EDQUOT gives cpFailed and no prompt, unlike the same error during a write.
    for (const int error : {EIO, EDQUOT}) {
        ReportForm1->pages()->model(rpMessages)->clear();
        const ScopedHook failing(FileCopyFaults::install, {.close = [error] {
                                     return error;
                                 }});
        EXPECT_EQ(copy("A.TXT"), cpFailed);
        ASSERT_EQ(messages().size(), 1);
        // Only the start is compared; the reason after the dash depends on the error.
        EXPECT_TRUE(messages().first().startsWith("Could Not Copy File:      D:\\DST\\A.TXT - "))
            << messages().first().toStdString();
        EXPECT_EQ(snapshot("D:\\DST\\A.TXT"), old);
        EXPECT_EQ(targetFolderNames(), QStringList{"A.TXT"});
    }
    // The hook ended with the loop, so the same copy now succeeds: the failures left nothing
    // behind that blocks it.
    EXPECT_EQ(copy("A.TXT"), cpOk);
    EXPECT_EQ(snapshot("D:\\DST\\A.TXT").bytes, "new contents");
}

// A copy under a free name is written without a name of its own: a run killed while it
// writes leaves nothing behind. Over an old target it is written beside it, under a name of
// ours that no listing shows.
TEST_F(FileCopy, ACopyShowsUnderNoOtherNameWhileItIsWritten)
{
    makeFile("C:\\SRC\\A.TXT", {.content = pattern(3 * kMiB, 'n'), .time = kNewStamp});
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing);
        QFile::remove(host("D:\\DST\\A.TXT"));
        if (replacing)
            makeOldTarget();
        // Filled from within the write hook, the only moment at which the test can see the folder
        // while the copy is under way.
        QStringList whileWritten;
        const ScopedHook watching(FileCopyFaults::install, {.write = [&](qint64 copied) {
                                      if (copied > 0 && whileWritten.isEmpty())
                                          whileWritten = targetFolderNames();
                                      return 0;
                                  }});
        EXPECT_EQ(copy("A.TXT"), cpOk);
        if (replacing) {
            // The old target and the one file being written beside it. Its name is not checked,
            // only that there is exactly one.
            ASSERT_EQ(whileWritten.size(), 2);
            EXPECT_TRUE(whileWritten.contains("A.TXT"));
        } else {
            // The copy has no name at all yet, so the folder must look empty although bytes have
            // been written.
            EXPECT_EQ(whileWritten, QStringList{}) << whileWritten.join(' ').toStdString();
        }
        EXPECT_EQ(targetFolderNames(), QStringList{"A.TXT"});
        EXPECT_EQ(snapshot("D:\\DST\\A.TXT").bytes, pattern(3 * kMiB, 'n'));
    }
}

// Whether this process holds a descriptor of the file with this device and inode.
static bool heldOpen(dev_t device, ino_t inode)
{
    // Tries descriptor numbers one by one; fstat simply fails for those not open. Device and inode
    // identify a file even after its name is gone, which is the state of a replaced target that is
    // still held.
    for (int fd = 0; fd < 4096; ++fd) {
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_dev == device && st.st_ino == inode)
            return true;
    }
    return false;
}

// The file an update replaces is let go on a thread of its own, and always before free space
// is read: the space it took shows as free.
TEST_F(FileCopy, AReplacedTargetIsLetGoBeforeFreeSpaceIsRead)
{
    constexpr qint64 kNewSize = 100 * 1024;
    makeFile("C:\\SRC\\A.TXT", {.content = pattern(kNewSize, 'r'), .time = kNewStamp});
    makeFile("D:\\DST\\A.TXT", {.content = pattern(4 * kMiB, 'o'), .time = kOldStamp});
    const QByteArray target = QFile::encodeName(host("D:\\DST\\A.TXT"));
    struct stat old;
    // Must be read before the copy, as the name leads to another inode afterwards.
    ASSERT_EQ(::stat(target.constData(), &old), 0);

    // Keeps the replaced file from being let go, so that the next check finds it still open;
    // without the hold its closing might already be over by then.
    DosFs::DeferredClose::holdForTest(true);
    EXPECT_EQ(copy("A.TXT"), cpOk);
    EXPECT_TRUE(heldOpen(old.st_dev, old.st_ino));
    std::atomic<bool> released = false;
    // Ends the hold from a second thread, because the main thread is to be waiting inside
    // diskFree() by then.
    std::thread releasing([&released] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Set before the hold ends. The other way round, diskFree() could return before the flag
        // is set, and the check below would fail now and then.
        released = true;
        DosFs::DeferredClose::holdForTest(false);
    });
    // Drives count from A as 1, so 4 is D. The call has to wait for the held file, and the flag
    // afterwards shows that it did not return early.
    EXPECT_GT(DosFs::diskFree(4), 0);
    EXPECT_TRUE(released);
    EXPECT_FALSE(heldOpen(old.st_dev, old.st_ino));
    // Must be reached on every path: destroying a thread that was not joined ends the program.
    // That is why the checks since its start are EXPECT and not ASSERT, which would return from
    // the test.
    releasing.join();
    EXPECT_EQ(snapshot("D:\\DST\\A.TXT").bytes, pattern(kNewSize, 'r'));
}

// Whatever takes a free name while the copy is written is replaced as an old target would
// be: a file, or a link, which is replaced itself and never followed.
TEST_F(FileCopy, WhatTakesAFreeNameDuringTheCopyIsReplaced)
{
    makeFile("C:\\SRC\\A.TXT", {.content = pattern(3 * kMiB, 't'), .time = kNewStamp});
    makeFile("D:\\ELSEWHERE\\REAL.TXT", {.content = "not ours", .time = kOldStamp});
    const Snapshot real = snapshot("D:\\ELSEWHERE\\REAL.TXT");
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link);
        QFile::remove(host("D:\\DST\\A.TXT"));
        // At 0 copied bytes the copy has already begun with the name free, so what appears now was
        // not there for its earlier checks.
        const ScopedHook taking(FileCopyFaults::install, {.write = [&](qint64 copied) {
                                    if (copied == 0 && link)
                                        QFile::link(host("D:\\ELSEWHERE\\REAL.TXT"),
                                                    host("D:\\DST\\A.TXT"));
                                    else if (copied == 0)
                                        makeFile("D:\\DST\\A.TXT", {.content = "someone's"});
                                    return 0;
                                }});
        EXPECT_EQ(copy("A.TXT"), cpOk);
        const Snapshot copied = snapshot("D:\\DST\\A.TXT");
        // Together with the untouched REAL.TXT below this shows that the link itself gave way. Had
        // it been followed, the new bytes would be in the other folder.
        EXPECT_FALSE(copied.isLink);
        EXPECT_EQ(copied.bytes, pattern(3 * kMiB, 't'));
        EXPECT_EQ(copied.time, kNewStamp);
        EXPECT_EQ(targetFolderNames(), QStringList{"A.TXT"});
        EXPECT_EQ(snapshot("D:\\ELSEWHERE\\REAL.TXT"), real);
    }
}

// Before Linux 6.10 an ordinary user may not link a descriptor itself (that needed
// CAP_DAC_READ_SEARCH): the copy under a free name is linked through /proc then.
TEST_F(FileCopy, AnOrdinaryUserCopiesUnderAFreeName)
{
    // Makes C:\SRC before the drives are handed over, so that the folder goes to the ordinary user
    // as well.
    makeFile("C:\\SRC\\A.TXT", {.content = "new contents", .time = kNewStamp});
    QString why;
    if (!OrdinaryUser::handOver(app.drives().root('C'), &why)
        || !OrdinaryUser::handOver(app.drives().root('D'), &why))
        GTEST_SKIP() << why.toStdString();
    // Comes after the handing over, as giving files to another owner takes rights that an ordinary
    // user lacks. It stays in force to the end of the test, so the source files in the loop are
    // made by that user too.
    const OrdinaryUser user;
    if (!user.unavailable().isEmpty())
        GTEST_SKIP() << user.unavailable().toStdString();
    for (const char *name : {"A.TXT", "B.TXT"}) {
        SCOPED_TRACE(name);
        FileCopyFaults::Faults faults;
        // A.TXT is linked in whichever way the kernel allows, B.TXT is made to go through /proc,
        // so that way is also tried on a kernel that does not need it.
        faults.linkThroughProc = QByteArray(name) == "B.TXT";
        const ScopedHook linking(FileCopyFaults::install, faults);
        makeFile(QStringLiteral("C:\\SRC\\") + name,
                 {.content = "new contents", .time = kNewStamp});
        EXPECT_EQ(copy(name), cpOk);
        const Snapshot copied = snapshot(QStringLiteral("D:\\DST\\") + name);
        EXPECT_EQ(copied.bytes, "new contents");
        EXPECT_EQ(copied.time, kNewStamp);
    }
    // The inner parentheses are needed: the macro would take the comma between the names for one
    // between its own arguments.
    EXPECT_EQ(targetFolderNames(), (QStringList{"A.TXT", "B.TXT"}));
}

// A write-back that fails at the close fails a copy under a free name too, and leaves no file.
TEST_F(FileCopy, AFailedCloseOfACopyUnderAFreeNameLeavesNothing)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "new contents", .time = kNewStamp});
    // Each step up to the close succeeds, so the whole copy is written when the error comes. It
    // must still not appear under the target's name.
    const ScopedHook failing(FileCopyFaults::install, {.close = [] {
                                 return EIO;
                             }});
    EXPECT_EQ(copy("A.TXT"), cpFailed);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith("Could Not Copy File:      D:\\DST\\A.TXT - "))
        << messages().first().toStdString();
    EXPECT_EQ(targetFolderNames(), QStringList{});
}

TEST_F(FileCopy, ALinkInTheTargetsPlaceIsReplacedItselfNeverFollowed)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "new contents", .time = kNewStamp});
    makeFile("D:\\ELSEWHERE\\REAL.TXT", {.content = "not ours", .time = kOldStamp});
    const Snapshot real = snapshot("D:\\ELSEWHERE\\REAL.TXT");
    ASSERT_EQ(::symlink(QFile::encodeName(host("D:\\ELSEWHERE\\REAL.TXT")).constData(),
                        QFile::encodeName(host("D:\\DST\\A.TXT")).constData()),
              0);

    // The stop is meant for BIG.TXT, whose 4 MiB leave blocks to be held back when it comes; a
    // stopped copy must leave the link in place.
    pressStopAtTheNextPoll();
    makeFile("C:\\SRC\\BIG.TXT", {.content = pattern(4 * kMiB, 'b')});
    ASSERT_EQ(::symlink(QFile::encodeName(host("D:\\ELSEWHERE\\REAL.TXT")).constData(),
                        QFile::encodeName(host("D:\\DST\\BIG.TXT")).constData()),
              0);
    EXPECT_EQ(copy("BIG.TXT"), cpAbort);
    EXPECT_TRUE(snapshot("D:\\DST\\BIG.TXT").isLink);
    // Without this the next copy would return cpAbort at once, as a confirmed stop stays in force.
    StopLevel = slNone;

    EXPECT_EQ(copy("A.TXT"), cpOk);
    const Snapshot copied = snapshot("D:\\DST\\A.TXT");
    EXPECT_FALSE(copied.isLink);
    EXPECT_EQ(copied.bytes, "new contents");
    // Neither the stopped copy nor the finished one may have written through its link, as both
    // lead to this file.
    EXPECT_EQ(snapshot("D:\\ELSEWHERE\\REAL.TXT"), real);
}

TEST_F(FileCopy, LongNamesAndPathsAreKeptWhole)
{
    QString folder = "C:\\SRC";
    QString target = "D:\\DST";
    // Four levels of 81 characters each bring the folder to 6 + 324 = 330. With the separator and
    // a name of 204 the path has 535 characters, well past the 260 of the classic Windows limit,
    // while each name stays under the 255 bytes a Linux file system usually allows.
    for (int level = 0; level < 4; ++level) {
        folder += "\\" + QString(80, QChar('a' + level));
        target += "\\" + QString(80, QChar('A' + level));
    }
    const QString name = QString(200, 'n') + ".TXT";
    makeFile(folder + "\\" + name, {.content = "deep"});
    makeFolder(target);
    EXPECT_EQ(copy(name, folder, target), cpOk);
    EXPECT_EQ(snapshot(target + "\\" + name).bytes, "deep");
}

TEST_F(FileCopy, AFileCopiedOntoItselfIsKept)
{
    makeFile("D:\\DST\\A.TXT", {.content = pattern(2 * kMiB, 's'), .time = kNewStamp});
    // Source and target are the same file, so emptying the target before the source has been read
    // would lose the contents. The copy reports cpOk, and all 2 MiB must still be there.
    EXPECT_EQ(copy("A.TXT", "D:\\DST", "D:\\DST"), cpOk);
    EXPECT_EQ(snapshot("D:\\DST\\A.TXT").bytes, pattern(2 * kMiB, 's'));
}
