// Copying one file into its target folder.
#include "engine/FileCopy.h"

#include "engine/EngineState.h"
#include "engine/FileCopyBlocks.h"
#include "engine/FileCopyFaults.h"
#include "engine/FileCopyTemporary.h"
#include "engine/MessagePrompt.h"
#include "engine/PathRoutines.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/DosAttributes.h"
#include "platform/DosErrors.h"
#include "platform/DosFileOps.h"
#include "platform/DosNameFold.h"
#include "platform/DosPath.h"
#include "platform/HostAttributes.h"
#include "reporting/LogWriter.h"
#include "reporting/ReportItems.h"
#include "reporting/ReportPages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalBlocker>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

// DOS's own codes for a failing medium, which the host reports as EIO.
constexpr int kWriteFault = 29;
constexpr int kReadFault = 30;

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

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// What the copy needs to know of an existing target, taken without following a link where
// the link itself is meant.
struct TargetState
{
    bool present = false;   // a file a search without hidden and system would find
    bool isFile = false;    // a file, or a link to one
    bool readOnly = false;
    bool clearable = false; // its attributes may be changed: no link, and ours (or we are root)
    qint64 size = 0;
};

TargetState inspectTarget(const QString &hostPath)
{
    TargetState state;
    struct stat link;
    if (hostPath.isEmpty() || ::lstat(DosFs::Host::encodeName(hostPath).constData(), &link) != 0)
        return state;
    const DosFs::Host::FileStatus status = DosFs::Host::targetStatus(hostPath);
    if (!status.isRegular)
        return state;
    const int attr = DosFs::Host::dosAttributes(hostPath, status);
    state.isFile = true;
    state.present = (attr & (DosFs::faHidden | DosFs::faSystem)) == 0;
    state.readOnly = (attr & DosFs::faReadOnly) != 0;
    state.clearable = !S_ISLNK(link.st_mode) && (::geteuid() == 0 || link.st_uid == ::geteuid());
    state.size = status.size;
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
    WriteLog(QStringLiteral("File Access Error: ") + LastPathComponent(fileName)
                 + QStringLiteral(" - ") + choice + QStringLiteral(" was selected."),
             lcFileError);
    return result;
}

TCopyResult checkAccess(const QString &fileName, int mode, bool cleared)
{
    if (accessTest(fileName, mode, cleared) == DosFs::deNone)
        return cpOk;
    return askAccess(fileName);
}

UniqueFd openSource(const QString &source)
{
    const FileCopyFaults::Faults &faults = FileCopyFaults::installed();
    if (faults.openSource && faults.openSource(source))
        return {};
    const QString hostPath = DosFs::resolveForRead(source);
    if (hostPath.isEmpty())
        return {};
    // O_NONBLOCK: a FIFO put in the file's place must not hang the program.
    UniqueFd fd(::open(DosFs::Host::encodeName(hostPath).constData(),
                       O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st;
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return fd;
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

int dosErrorOf(const CopyBlock &block)
{
    if (block.error == EIO)
        return block.end == CopyBlock::ReadError ? kReadFault : kWriteFault;
    return DosFs::errnoToDosError(block.error);
}

QString describeDosError(int code)
{
    switch (code) {
    case DosFs::deFileNotFound:
        return QStringLiteral("File not found");
    case DosFs::dePathNotFound:
        return QStringLiteral("Path not found");
    case DosFs::deTooManyOpenFiles:
        return QStringLiteral("Too many open files");
    case DosFs::deAccessDenied:
        return QStringLiteral("Access denied");
    case DosFs::deNotEnoughMemory:
        return QStringLiteral("Not enough memory");
    case DosFs::deInvalidDrive:
        return QStringLiteral("Invalid drive");
    case DosFs::deWriteProtect:
        return QStringLiteral("Disk is write-protected");
    case kWriteFault:
        return QStringLiteral("Write fault");
    case kReadFault:
        return QStringLiteral("Read fault");
    case DosFs::deSharingViolation:
        return QStringLiteral("Sharing violation");
    case DosFs::deBadNetPath:
        return QStringLiteral("Network path not found");
    case DosFs::deDiskFull:
        return QStringLiteral("Disk full");
    default:
        return QStringLiteral("I/O error %1").arg(code);
    }
}

QChar driveLetterOf(const QString &path)
{
    return path.isEmpty() ? QChar() : path.at(0).toUpper();
}

// Copies the bytes, verifies the size and puts the new file in the target's place.
TCopyResult copyAndReplace(int source, CopyTemporaryFile &copy, const QString &target,
                           const QString &targetHost, qint64 size, qint32 time, int attr)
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

    if (block.end == CopyBlock::ReadError || block.end == CopyBlock::WriteError) {
        const int code = dosErrorOf(block);
        const QString text = describeDosError(code).leftJustified(26) + driveLetterOf(target)
                             + QStringLiteral(" Drive");
        const int answer = ShowErrorMessage(text, code);
        if (answer == DialogService::idCancel)
            return cpAbort;
        if (answer == DialogService::idOk || answer == DialogService::idYes)
            return cpFailed;
        // Any other answer leaves it to the size check.
    }

    struct stat from;
    struct stat to;
    if (::fstat(source, &from) != 0 || ::fstat(copy.fd(), &to) != 0 || from.st_size != to.st_size)
        return cpFailed;
    copy.setStamp(time);
    copy.setPermissionsAndAttributes(from.st_mode, attr);
    return copy.replace(targetHost) ? cpOk : cpFailed;
}

} // namespace

bool NeedsFreeSpacePrompt(qint64 size, qint64 freeSpace, bool targetPresent, qint64 oldSize)
{
    if (freeSpace == -1 || size <= freeSpace)
        return false;
    return !targetPresent || size - oldSize >= freeSpace;
}

TCopyResult CheckFileAccess(const QString &fileName, int mode)
{
    return checkAccess(fileName, mode, false);
}

TCopyResult CopyFileToTarget(const QString &fileName, const QString &sourceFolder,
                             const QString &targetFolder, qint64 size, qint32 time, int attr)
{
    if (StopLevel > 0)
        return cpAbort;
    const QString source = AddBackslash(sourceFolder) + fileName;
    const QString target = AddBackslash(targetFolder) + fileName;

    if (const TCopyResult access = CheckFileAccess(source, 0); access != cpOk)
        return access;
    const UniqueFd input = openSource(source);
    if (!input) {
        reportFailure(QStringLiteral("Could Not Read File:"), source);
        return cpFailed;
    }

    // Written under the exact name given, never one that differs only in case.
    const QString targetHost = DosFs::resolveForWrite(target);
    const TargetState state = inspectTarget(targetHost);
    const bool readOnlyReplaceable = MainSyncForm->CheckReadOnly->isChecked() && state.clearable;
    const bool cleared = state.readOnly && readOnlyReplaceable;

    qint64 oldSize = 0;
    if (state.present) {
        if (const TCopyResult access = checkAccess(target, 1, cleared); access != cpOk)
            return access;
        if (cleared || DosFs::openFileTest(target, DosFs::OpenMode::ReadWrite) == DosFs::deNone)
            oldSize = state.size;
        else
            reportFailure(QStringLiteral("Could Not Write File:"), target);
    }

    if (NeedsFreeSpacePrompt(size, TargetFreeSpace, state.present, oldSize)) {
        const QString text = QStringLiteral("Target Drive \"") + driveLetterOf(target)
                             + QStringLiteral("\" Does Not Have Enough Available Space!");
        const int answer = ShowErrorMessage(text, ecNoTargetSpace);
        return answer == DialogService::idYes ? cpSkipFolder : cpAbort;
    }

    // Without "Read Only" a read-only target stays, as DOS refused to write over it.
    if (state.isFile && state.readOnly && !readOnlyReplaceable)
        return cpFailed;
    CopyTemporaryFile copy;
    if (targetHost.isEmpty() || !copy.create(hostFolderOf(targetHost)))
        return cpFailed;
    return copyAndReplace(input.get(), copy, target, targetHost, size, time, attr);
}
