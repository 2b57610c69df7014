// Copying one file into its target folder.
#include "engine/FileCopy.h"

#include "core/engine/EngineState.h"
#include "core/engine/FileCopyBlocks.h"
#include "core/engine/FileCopyFaults.h"
#include "core/engine/FileCopySpace.h"
#include "core/engine/FileCopyTemporary.h"
#include "core/engine/PathRoutines.h"
#include "core/reporting/ReportPages.h"
#include "engine/MessagePrompt.h"
#include "engine/RunFailures.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosErrors.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosNameFold.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/HostAttributes.h"
#include "reporting/LogWriter.h"
#include "reporting/ReportItems.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalBlocker>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

QString messageLine(const QString &label, const QString &detail)
{
    return label.leftJustified(26) + detail;
}

// A failure that only the log and the Messages page hear of.
void reportFailure(const QString &label, const QString &path)
{
    WriteLog(label.rightJustified(8) + QLatin1Char(' ') + path.leftJustified(10), lcUpdated);
    AddReportItem({}, {}, {}, {}, messageLine(label, path), rpMessages);
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isDiskFull(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

const QString kCouldNotCopy = QStringLiteral("Could Not Copy File:");

// A copy that cannot be made: the Messages page, the sync log (under "File I/O Errors") and
// the error log hear of it, never a dialog for each file; the row is not counted as done.
TCopyResult copyFailed(const QString &label, const QString &path, const QString &why)
{
    ReportRunFailure(messageLine(label, path) + QStringLiteral(" - ") + why);
    return cpFailed;
}

QChar driveLetterOf(const QString &path);

// The target's file system has no room: the free-space prompt decides for the folder.
TCopyResult noRoomFor(const QString &target)
{
    const QString text = QStringLiteral("Target Drive \"") + driveLetterOf(target)
                         + QStringLiteral("\" Does Not Have Enough Available Space!");
    const int answer = ShowErrorMessage(text, ecNoTargetSpace);
    return answer == DialogService::idYes ? cpSkipFolder : cpAbort;
}

// The failure of a write to the target; a full file system asks the free-space prompt after
// the failure is noted, as the next file would not fit either.
TCopyResult targetWriteFailed(const QString &target, int error)
{
    copyFailed(kCouldNotCopy, target, errnoText(error));
    return isDiskFull(error) ? noRoomFor(target) : cpFailed;
}

class UniqueFd
{
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    UniqueFd(UniqueFd &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;
    UniqueFd &operator=(UniqueFd &&other) noexcept
    {
        if (this != &other) {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// What the copy needs to know of an existing target, taken without following a link where
// the link itself is meant.
struct TargetState
{
    bool isFile = false;   // a file, or a link to one
    bool isFolder = false; // a folder itself, no link to one
    bool readOnly = false;
    bool clearable = false; // read-only, and its attributes may be changed: no link, and ours
                            // (or we are root)
    bool dotName = false;   // hidden by its name alone
    bool absent = false;    // nothing at all under the name
    qint64 size = 0;
    QString hostPath;
    DosFs::Host::FileStatus status; // of the file, through a link
};

bool readLinkStatus(const QString &hostPath, struct stat *link)
{
    return !hostPath.isEmpty() && ::lstat(DosFs::Host::encodeName(hostPath).constData(), link) == 0;
}

// `link` is the status of hostPath itself.
TargetState inspectTarget(const QString &hostPath, const struct stat &link)
{
    TargetState state;
    state.isFolder = S_ISDIR(link.st_mode);
    // Only a link needs a second look, at what it leads to.
    const DosFs::Host::FileStatus status =
        S_ISLNK(link.st_mode) ? DosFs::Host::targetStatus(hostPath) : DosFs::Host::statusOf(link);
    if (!status.isRegular)
        return state;
    const int attr = DosFs::Host::statusAttributes(DosFs::Host::fileName(hostPath), status);
    state.isFile = true;
    state.readOnly = (attr & DosFs::faReadOnly) != 0;
    state.dotName = (attr & DosFs::faHidden) != 0;
    // Only a read-only target needs to know whether it may be cleared.
    state.clearable = state.readOnly && !S_ISLNK(link.st_mode)
                      && (::geteuid() == 0 || link.st_uid == ::geteuid());
    state.size = status.size;
    state.hostPath = hostPath;
    state.status = status;
    return state;
}

// Whether a search for files without the hidden and system attributes finds the target: the
// attributes that user.DOSATTRIB keeps are read for this.
bool isPresent(const TargetState &state)
{
    if (!state.isFile || state.dotName)
        return false;
    const int attr = DosFs::Host::dosAttributes(state.hostPath, state.status);
    return (attr & (DosFs::faHidden | DosFs::faSystem)) == 0;
}

// The host path that a write of the target goes to, and what is there now. A target found
// under its exact path is the one resolveForWrite names, as its folder exists as written:
// only a missing one needs its folders looked up.
TargetState locateTarget(const QString &target, QString *targetHost)
{
    const QString exact = DosFs::exactHostPath(target);
    struct stat link;
    if (readLinkStatus(exact, &link)) {
        *targetHost = exact;
        return inspectTarget(exact, link);
    }
    int missing = errno;
    *targetHost = DosFs::resolveForWrite(target);
    if (*targetHost != exact) {
        if (readLinkStatus(*targetHost, &link))
            return inspectTarget(*targetHost, link);
        missing = errno;
    }
    TargetState state;
    state.absent = !targetHost->isEmpty() && missing == ENOENT;
    return state;
}

bool isOwnFile(const QString &fileName)
{
    const QString name = LastPathComponent(fileName);
    const QString programName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    for (const QString &own : {MainSyncForm->LogFileName->text(),
                               MainSyncForm->PreReportFileName->text(), programName}) {
        if (SameDosName(name, own))
            return true;
    }
    return false;
}

// "cleared": "Read Only" is checked and the target's read-only bit could be cleared, so the
// old file counts as writable; it is never changed, only replaced.
int accessTest(const QString &fileName, int mode, bool cleared)
{
    const FileCopyFaults::Faults &faults = FileCopyFaults::installed();
    if (const int error = faults.access ? faults.access(fileName, mode) : 0)
        return error;
    if (cleared)
        return DosFs::deNone;
    const DosFs::OpenMode open = mode == 0 ? DosFs::OpenMode::Read : DosFs::OpenMode::Write;
    return DosFs::openFileTest(fileName, open);
}

TCopyResult askAccess(const QString &fileName)
{
    QAction *displayMessages = MainSyncForm->DisplayMessages;
    const bool wasShown = displayMessages->isChecked();
    {
        // Switched for this one prompt only; nobody else need hear of it.
        const QSignalBlocker blocker(displayMessages);
        if (isOwnFile(fileName))
            displayMessages->setChecked(false);
    }
    const int answer = ShowErrorMessage(messageLine(QStringLiteral("File Access Error:"), fileName),
                                        ecAbortIgnore);
    {
        const QSignalBlocker blocker(displayMessages);
        displayMessages->setChecked(wasShown);
    }

    QString choice;
    TCopyResult result = cpOk;
    if (answer == DialogService::idAbort) {
        choice = QStringLiteral("Abort");
        result = cpAbort;
    } else if (answer == DialogService::idIgnore) {
        choice = QStringLiteral("Ignore");
        result = cpIgnored;
    } else {
        return cpOk;
    }
    const QString line = QStringLiteral("File Access Error: ") + LastPathComponent(fileName)
                         + QStringLiteral(" - ") + choice + QStringLiteral(" was selected.");
    WriteLog(line, lcFileError);
    // A file left uncopied is noted where an unattended run is looked at.
    WriteErrorLog(messageLine(QStringLiteral("File Access Error:"), fileName)
                  + QStringLiteral(" - ") + choice + QStringLiteral(" was selected."));
    return result;
}

TCopyResult checkAccess(const QString &fileName, int mode, bool cleared)
{
    if (accessTest(fileName, mode, cleared) == DosFs::deNone)
        return cpOk;
    return askAccess(fileName);
}

// Whether a present target that its status shows writable opens for reading and writing, at
// the host path already looked at. Such an open passing answers both write tests of the
// target: whatever refuses writing (permissions, a read-only medium, a running program, a
// lease) refuses this open too, and a folder never opens for writing.
bool opensForReadingAndWriting(const QString &targetHost)
{
    if (FileCopyFaults::installed().access)
        return false;
    const int fd = ::open(DosFs::Host::encodeName(targetHost).constData(),
                          O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The access test of the source for reading, without opening it: a regular file (also through
// a link) is there. A FIFO or a device in its place is never opened. *hostPath is where it was
// found; empty when the hook failed the test.
bool sourceLooksReadable(const QString &source, QString *hostPath)
{
    const FileCopyFaults::Faults &faults = FileCopyFaults::installed();
    if (faults.access && faults.access(source, 0) != 0)
        return false;
    return DosFs::Host::statusForRead(source, hostPath).isRegular;
}

// Opens the source that was looked at; *error is the errno of a failure, EINVAL when what is
// there now is no regular file.
UniqueFd openSource(const QString &hostPath, int *error)
{
    if (hostPath.isEmpty()) {
        *error = ENOENT;
        return {};
    }
    // O_NONBLOCK: a FIFO put in the file's place must not hang the program.
    UniqueFd fd(::open(DosFs::Host::encodeName(hostPath).constData(),
                       O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    *error = errno;
    struct stat st;
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd)
            *error = EINVAL;
        return {};
    }
    // Small files are read in one block; the hint pays only for long ones.
    if (st.st_size >= BlockCopier::kernelCopyFrom)
        ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return fd;
}

// The source opened once: the access test looks at it, and a failure to open it is that
// test's failure too. Either asks at the "File Access Error:" prompt (once); a prompt closed
// without a choice lets the copy try to open it again, as the file may have been mended.
UniqueFd openCheckedSource(const QString &source, TCopyResult *result)
{
    *result = cpOk;
    QString hostPath;
    bool asked = false;
    if (!sourceLooksReadable(source, &hostPath)) {
        asked = true;
        if ((*result = askAccess(source)) != cpOk)
            return {};
        hostPath = DosFs::resolveForRead(source);
    }
    int error = 0;
    const FileCopyFaults::Faults &faults = FileCopyFaults::installed();
    UniqueFd input;
    if (!faults.openSource || (error = faults.openSource(source)) == 0) {
        input = openSource(hostPath, &error);
        // EINVAL: what was looked at is no longer a regular file.
        if (!input && error != EINVAL && !asked) {
            if ((*result = askAccess(source)) != cpOk)
                return {};
            input = openSource(DosFs::resolveForRead(source), &error);
        }
    }
    if (!input) {
        *result = copyFailed(QStringLiteral("Could Not Read File:"), source,
                             errnoText(error ? error : EIO));
    }
    return input;
}

QString hostFolderOf(const QString &hostPath)
{
    const qsizetype slash = hostPath.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : hostPath.left(slash);
}

int gaugePercent(qint64 copied, qint64 size)
{
    if (copied <= 0 || size <= 0)
        return 100;
    return int(std::min<qint64>(100, qRound64(double(copied) * 100.0 / double(size))));
}

QChar driveLetterOf(const QString &path)
{
    return path.isEmpty() ? QChar() : path.at(0).toUpper();
}

// Copies the bytes, verifies the size and puts the new file in the target's place.
TCopyResult copyAndReplace(int source, const QString &sourcePath, CopyTemporaryFile &copy,
                           const QString &target, const QString &targetHost, qint64 size,
                           qint32 time, int attr)
{
    QProgressBar *gauge = MainSyncForm->FileGauge;
    gauge->setValue(0);
    BlockCopier copier(source, copy.fd(), size);
    BlockPacer pacer;
    QElapsedTimer clock;
    qint64 copied = 0;
    CopyBlock block;
    for (;;) {
        clock.start();
        block = copier.copy(pacer.next(), copied);
        pacer.record(clock.nsecsElapsed());
        copied += block.bytes;
        if (block.end == CopyBlock::ReadError || block.end == CopyBlock::WriteError)
            break;
        gauge->setValue(gaugePercent(copied, size));
        if (CheckForStop() > 0 && copied != size)
            return cpAbort;
        if (block.end != CopyBlock::More)
            break;
    }

    switch (block.end) {
    case CopyBlock::ReadError:
        return copyFailed(QStringLiteral("Could Not Read File:"), sourcePath,
                          errnoText(block.error));
    case CopyBlock::WriteError:
    case CopyBlock::TargetFull:
        return targetWriteFailed(target, block.error ? block.error : ENOSPC);
    default:
        break;
    }

    struct stat from;
    struct stat to;
    if (::fstat(source, &from) != 0 || ::fstat(copy.fd(), &to) != 0)
        return copyFailed(kCouldNotCopy, target, errnoText(errno));
    // A source that shrank or grew while it was copied gives no true copy of what was listed.
    if (from.st_size != to.st_size || copied != size)
        return copyFailed(kCouldNotCopy, target,
                          QStringLiteral("the source changed while it was copied"));
    copy.setStamp(time);
    copy.setPermissionsAndAttributes(from.st_mode, attr);
    if (!copy.replace(targetHost))
        return copyFailed(kCouldNotCopy, target, errnoText(copy.error()));
    return cpOk;
}

} // namespace

TCopyResult CheckFileAccess(const QString &fileName, int mode)
{
    return checkAccess(fileName, mode, false);
}

TCopyResult CopyFileToTarget(const QString &fileName, const QString &sourceFolder,
                             const QString &targetFolder, qint64 size, qint32 time, int attr,
                             const QString &targetName)
{
    if (StopLevel > 0)
        return cpAbort;
    const QString source = AddBackslash(sourceFolder) + fileName;
    const QString target =
        AddBackslash(targetFolder) + (targetName.isEmpty() ? fileName : targetName);

    TCopyResult opened = cpOk;
    const UniqueFd input = openCheckedSource(source, &opened);
    if (!input)
        return opened;

    // Written under the exact name given, never one that differs only in case.
    QString targetHost;
    const TargetState state = locateTarget(target, &targetHost);
    const bool readOnlyReplaceable = MainSyncForm->CheckReadOnly->isChecked() && state.clearable;
    const bool cleared = state.readOnly && readOnlyReplaceable;

    // A target that opens for reading and writing passes both write tests below at once, and
    // whether it counts as present then decides nothing. Only where it does not open are the
    // tests asked one by one, for a present target, for the prompt and the lines they give.
    const bool writable =
        state.isFile && !state.dotName && !state.readOnly && opensForReadingAndWriting(targetHost);
    const bool present = !writable && isPresent(state);
    if (present) {
        if (const TCopyResult access = checkAccess(target, 1, cleared); access != cpOk)
            return access;
        if (!cleared && DosFs::openFileTest(target, DosFs::OpenMode::ReadWrite) != DosFs::deNone)
            reportFailure(QStringLiteral("Could Not Write File:"), target);
    }

    if (targetHost.isEmpty())
        return copyFailed(kCouldNotCopy, target, QStringLiteral("the name cannot be written"));
    if (NeedsFreeSpacePrompt(size, FreeSpaceForCopy(hostFolderOf(targetHost), size)))
        return noRoomFor(target);

    // Without "Read Only" a read-only target stays, as DOS refused to write over it.
    if (state.isFile && state.readOnly && !readOnlyReplaceable)
        return copyFailed(kCouldNotCopy, target, QStringLiteral("the target is read-only"));
    // A file found there was looked at again by the access tests; the folder test looks again,
    // unless the target just opened for writing, which no folder does.
    if (present ? DosFs::Host::linkStatus(targetHost).isDir : state.isFolder)
        return copyFailed(kCouldNotCopy, target, QStringLiteral("a folder has this name"));
    CopyTemporaryFile copy;
    if (!copy.create(hostFolderOf(targetHost), state.absent))
        return targetWriteFailed(target, errno);
    return copyAndReplace(input.get(), source, copy, target, targetHost, size, time, attr);
}
