/*
 * Carries out DOS file calls on the host: each one turns a DOS path into a host path, checks the
 * rules DOS has and the host lacks, makes the system call and turns errno into a DOS code. Most
 * changes resolve for writing and use the status of a link itself, so that the link and not its
 * target is acted on. Cached folder names are dropped before a name is made, removed or renamed.
 * An empty resolved path ends a call early without setting a code here, so the code is left to the
 * look-up.
 */
#include "platform/dosfs/DosFileOps.h"

#include "platform/dosfs/DeferredClose.h"

#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosErrors.h"
#include "platform/dosfs/DosNameFold.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/DosTime.h"
#include "platform/dosfs/FolderNames.h"
#include "platform/dosfs/HostFile.h"
#include "platform/dosfs/ProgramFolders.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace DosFs {

namespace {

bool fail(int dosError)
{
    setLastError(dosError);
    return false;
}

bool failWithErrno()
{
    return fail(errnoToDosError(errno));
}

bool succeed()
{
    setLastError(deNone);
    return true;
}

// A missing name's code: 3 when its folder is missing too, else 2.
int missingError(const QString &hostPath)
{
    // The slash stays on, so "/a/b" gives "/a/" and "/b" gives "/" and not an empty name.
    const QString folder = hostPath.left(hostPath.lastIndexOf(QLatin1Char('/')) + 1);
    const Host::FileStatus parent =
        Host::targetStatus(folder.isEmpty() ? QStringLiteral("/") : folder);
    return parent.exists && parent.isDir ? int(deFileNotFound) : int(dePathNotFound);
}

bool isDriveRoot(const QString &dosPath)
{
    const DosLocation location = locateDosPath(dosPath);
    return location.isValid() && location.components.isEmpty();
}

// Device and inode must both match, since inode numbers repeat across file systems. lstat compares
// links themselves, not what they lead to.
bool sameFile(const QByteArray &a, const QByteArray &b)
{
    struct stat first;
    struct stat second;
    return ::lstat(a.constData(), &first) == 0 && ::lstat(b.constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool renameWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    // The kernel checks and renames in one step here, so no file made in the meantime is replaced.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Other errors, EEXIST among them, are real answers and go back to the caller in errno.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // The file system cannot refuse to replace by itself.
    struct stat existing;
    // lstat also finds a link whose target is gone, so that too counts as a name in use. errno is
    // set by hand to match what the kernel would have said.
    if (::lstat(to.constData(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

int openFlags(OpenMode mode)
{
    switch (mode) {
    case OpenMode::Read:
        return O_RDONLY;
    case OpenMode::Write:
        return O_WRONLY;
    case OpenMode::ReadWrite:
        return O_RDWR;
    }
    return O_RDONLY;
}

std::optional<QChar> driveLetter(int drive)
{
    // 0 stands for the drive of the program's folder, 1 for A and 3 for C. A program folder
    // without a drive letter gives no drive.
    if (drive == 0) {
        const QString folder = programFolder();
        if (folder.size() < 2 || folder.at(1) != QLatin1Char(':'))
            return std::nullopt;
        return folder.at(0).toUpper();
    }
    if (drive < 1 || drive > 26)
        return std::nullopt;
    return QChar(u'A' + drive - 1);
}

} // namespace

bool fileExists(const QString &dosPath)
{
    QString path;
    return Host::statusForRead(dosPath, &path).isRegular;
}

bool directoryExists(const QString &dosPath)
{
    QString path;
    return Host::statusForRead(dosPath, &path).isDir;
}

bool createDirectory(const QString &dosPath)
{
    const QString path = resolveForWrite(dosPath);
    if (path.isEmpty())
        return false;
    FolderNames::forgetAll();
    // ENOENT from mkdir means that the parent is missing, which is code 3; the general table would
    // say 2.
    if (::mkdir(Host::encodeName(path).constData(), 0777) != 0)
        return errno == ENOENT ? fail(dePathNotFound) : failWithErrno();
    return succeed();
}

bool removeDirectory(const QString &dosPath)
{
    const QString path = resolveForWrite(dosPath);
    if (path.isEmpty())
        return false;
    if (isDriveRoot(dosPath))
        return fail(deAccessDenied);
    FolderNames::forgetAll();
    if (::rmdir(Host::encodeName(path).constData()) != 0)
        return errno == ENOENT ? fail(missingError(path)) : failWithErrno();
    return succeed();
}

bool deleteFile(const QString &dosPath)
{
    return deleteFileAsItIs(dosPath, ReadOnlyFiles::Refuse);
}

bool deleteFileAsItIs(const QString &dosPath, ReadOnlyFiles readOnly)
{
    const QString path = resolveForWrite(dosPath);
    if (path.isEmpty())
        return false;
    const Host::FileStatus status = Host::linkStatus(path);
    // The link itself is looked at, so a link to a folder passes the next test and is deleted as a
    // name.
    if (!status.exists)
        return fail(status.error == ENOENT ? missingError(path) : errnoToDosError(status.error));
    if (status.isDir)
        return fail(deAccessDenied);
    // The host asks for write permission on the folder, not on the file, and would delete a
    // read-only file without complaint. The refusal must therefore come from here.
    if (readOnly == ReadOnlyFiles::Refuse && !status.isLink && !Host::ownerMayWrite(status.mode))
        return fail(deAccessDenied);
    FolderNames::forgetAll();
    if (::unlink(Host::encodeName(path).constData()) != 0)
        return failWithErrno();
    return succeed();
}

bool renameFile(const QString &fromDosPath, const QString &toDosPath)
{
    const QString from = resolveForWrite(fromDosPath);
    if (from.isEmpty())
        return false;
    const QString to = resolveForWrite(toDosPath);
    if (to.isEmpty())
        return false;
    const Host::FileStatus source = Host::linkStatus(from);
    if (!source.exists)
        return fail(source.error == ENOENT ? missingError(from) : errnoToDosError(source.error));
    const QByteArray fromName = Host::encodeName(from);
    const QByteArray toName = Host::encodeName(to);
    // On a file system that ignores case, a change of case names the same file.
    const bool caseChangeOnly = from != to && sameFile(fromName, toName);
    FolderNames::forgetAll();
    const bool renamed = caseChangeOnly ? ::rename(fromName.constData(), toName.constData()) == 0
                                        : renameWithoutReplacing(fromName, toName);
    // The source was found above, so ENOENT is taken to mean that the target's folder is missing.
    if (!renamed)
        return errno == ENOENT ? fail(dePathNotFound) : failWithErrno();
    return succeed();
}

bool directoryExistsBelow(const QString &rootDosPath, const QString &dosPath)
{
    const QString path = resolveBelow(rootDosPath, dosPath);
    return !path.isEmpty() && Host::targetStatus(path).isDir;
}

// Walks down from the root one name at a time, building the host path to test and the DOS path to
// return side by side. The result is empty when there is no link, when a name is missing or when
// the paths do not resolve. The root itself is not tested.
QString firstLinkBelow(const QString &rootDosPath, const QString &dosPath)
{
    const std::optional<QStringList> names = namesBelow(rootDosPath, dosPath);
    QString path = resolveForRead(rootDosPath);
    if (!names || path.isEmpty())
        return {};
    QString dosFolder = rootDosPath;
    // Three characters are a bare root such as "C:\", whose backslash must stay. "C:\A\" becomes
    // "C:\A".
    while (dosFolder.size() > 3 && dosFolder.endsWith(QLatin1Char('\\')))
        dosFolder.chop(1);
    for (const QString &name : *names) {
        path = Host::joinPath(path, name);
        dosFolder =
            (dosFolder.endsWith(QLatin1Char('\\')) ? dosFolder : dosFolder + QLatin1Char('\\'))
            + name;
        const Host::FileStatus status = Host::linkStatus(path);
        if (!status.exists)
            return {};
        if (status.isLink)
            return dosFolder;
    }
    return {};
}

// Finds out without writing: it swaps the case of an existing name and asks whether that name is
// found too. With nothing to judge by, the answer is true.
bool folderKeepsCase(const QString &dosFolder)
{
    QString folder;
    const Host::FolderEntries entries = Host::readFolderOfDosPath(dosFolder, &folder);
    if (folder.isEmpty())
        return true;
    for (const QString &name : entries.names) {
        QString flipped = name;
        for (QChar &c : flipped) {
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = QChar(c.unicode() - 32);
            else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() + 32);
        }
        // A name without ASCII letters, such as "123", proves nothing, so the next one is tried.
        if (flipped == name)
            continue;
        // Two entries that differ only in case can only stand side by side where case counts.
        if (entries.names.contains(flipped))
            return true;
        // The first name with a letter decides. If "rEADmE" also reaches something while just
        // "ReadMe" is listed, the medium ignores case.
        return !Host::linkStatus(Host::joinPath(folder, flipped)).exists;
    }
    return true;
}

std::optional<FileOnDisk> fileAtWritePath(const QString &dosPath)
{
    const QString path = resolveForWrite(dosPath);
    if (path.isEmpty())
        return std::nullopt;
    const Host::FileStatus status = Host::targetStatus(path);
    if (!status.isRegular)
        return std::nullopt;
    FileOnDisk file{Host::fileName(path), status.size, hostTimeToDos(status.mtime)};
    const Host::FolderEntries entries =
        Host::readFolder(path.left(path.lastIndexOf(QLatin1Char('/')) + 1));
    // The status was found under this name, yet the folder does not list it in that spelling.
    if (!entries.names.contains(file.name)) {
        // The medium answered to another case: the name it keeps is the file's.
        for (const QString &name : entries.names) {
            if (SameDosName(name, file.name)) {
                file.name = name;
                break;
            }
        }
    }
    return file;
}

QString nameOnAnyMedium(const QString &name)
{
    // Decomposing first makes a composed "É" and an "E" with a separate accent equal, and folding
    // then removes the case. The result is for comparing, not for opening files.
    return name.normalized(QString::NormalizationForm_KD).toCaseFolded();
}

std::optional<QSet<QString>> folderNamesOnAnyMedium(const QString &dosFolder)
{
    QString hostFolder;
    const Host::FolderEntries entries = Host::readFolderOfDosPath(dosFolder, &hostFolder);
    // A partial set would make a taken name look free, so one unreadable entry voids the whole
    // answer.
    if (hostFolder.isEmpty() || entries.error || !entries.unnamed.isEmpty())
        return std::nullopt;
    QSet<QString> names;
    names.reserve(entries.names.size());
    // Names that fold alike merge, so the set may be smaller than the folder: "A.txt" and "a.TXT"
    // leave one entry.
    for (const QString &name : entries.names)
        names.insert(nameOnAnyMedium(name));
    return names;
}

qint64 fileSize(const QString &dosPath)
{
    QString path;
    const Host::FileStatus status = Host::statusForRead(dosPath, &path);
    if (path.isEmpty())
        return -1;
    if (!status.isRegular) {
        // Something that exists but is no regular file, such as a folder, gives 5; otherwise the
        // status error tells why nothing was found.
        setLastError(status.exists ? int(deAccessDenied) : errnoToDosError(status.error));
        return -1;
    }
    setLastError(deNone);
    return status.size;
}

bool isSymLink(const QString &dosPath)
{
    const QString path = resolveForRead(dosPath);
    return !path.isEmpty() && Host::linkStatus(path).isLink;
}

// Returns the DOS code itself, 0 for success, and stores the same code as the last error. The file
// is opened as a trial and closed at once, with nothing read or written.
int openFileTest(const QString &dosPath, OpenMode mode)
{
    QString path;
    const Host::FileStatus status = mode == OpenMode::Read ? Host::statusForRead(dosPath, &path)
                                                           : Host::statusForWrite(dosPath, &path);
    // Relies on the look-up having stored its reason as the last error.
    if (path.isEmpty())
        return lastError();
    if (!status.exists) {
        const int error =
            status.error == ENOENT ? missingError(path) : errnoToDosError(status.error);
        setLastError(error);
        return error;
    }
    // Opening a FIFO or a device could block or have effects; a folder is no file.
    const bool writing = mode != OpenMode::Read;
    // The mode is tested as well as the open below, because a privileged user could open a
    // read-only file for writing.
    if (!status.isRegular || (writing && !Host::ownerMayWrite(status.mode))) {
        setLastError(deAccessDenied);
        return deAccessDenied;
    }
    // The file may be exchanged after the check above, so the flags keep the open from waiting on
    // a FIFO or taking over a terminal. O_CLOEXEC keeps the descriptor from programs started
    // meanwhile.
    const int fd = ::open(Host::encodeName(path).constData(),
                          openFlags(mode) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errnoToDosError(errno);
        setLastError(error);
        return error;
    }
    ::close(fd);
    setLastError(deNone);
    return deNone;
}

bool copyHostPermissions(const QString &sourceDosPath, const QString &targetDosPath, bool readOnly)
{
    const QString source = resolveForRead(sourceDosPath);
    if (source.isEmpty())
        return false;
    const QString target = resolveForWrite(targetDosPath);
    if (target.isEmpty())
        return false;
    const Host::FileStatus from = Host::targetStatus(source);
    if (!from.exists)
        return fail(errnoToDosError(from.error));
    const Host::FileStatus to = Host::linkStatus(target);
    if (!to.exists)
        return fail(errnoToDosError(to.error));
    // chmod would follow the link and change its target, so a link is left as it is and counts as
    // done.
    if (to.isLink)
        return succeed();
    // Set-ID and sticky bits are not carried over. The caller's readOnly then overrides the
    // source's write bits: 0644 with it becomes 0444, and 0555 without it becomes 0755.
    mode_t mode = from.mode & 0777;
    mode = readOnly ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
    if (::chmod(Host::encodeName(target).constData(), mode) != 0)
        return failWithErrno();
    return succeed();
}

qint64 diskFree(int drive)
{
    const std::optional<QChar> letter = driveLetter(drive);
    const std::optional<DriveInfo> info =
        letter ? DriveTable::current().drive(*letter) : std::nullopt;
    if (!info) {
        setLastError(deInvalidDrive);
        return -1;
    }
    // Replaced files keep their blocks until their descriptors are closed, so reading earlier
    // would show too little space. An invalid drive has already returned without this wait.
    DeferredClose::waitUntilClosed();
    struct statvfs fs;
    if (::statvfs(Host::encodeName(info->hostFolder).constData(), &fs) != 0) {
        setLastError(errnoToDosError(errno));
        return -1;
    }
    setLastError(deNone);
    // f_bavail is counted in f_frsize units; f_bsize stands in where that is zero.
    const unsigned long long blockSize = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    const unsigned long long limit = std::numeric_limits<qint64>::max();
    // Dividing the limit avoids the overflow that multiplying first could cause. Too large a
    // result is reported as the largest qint64, and 1000 blocks of 4096 bytes give 4096000.
    if (blockSize && fs.f_bavail > limit / blockSize)
        return std::numeric_limits<qint64>::max();
    return qint64(fs.f_bavail * blockSize);
}

// Here 0 is A and 25 is Z, while diskFree counts A as 1, so the same number must not be passed to
// both.
DriveType driveType(int drive)
{
    if (drive < 0 || drive > 25)
        return DriveType::NotPresent;
    const std::optional<DriveInfo> info = DriveTable::current().drive(QChar(u'A' + drive));
    return info ? info->type : DriveType::NotPresent;
}

bool isFixedDrive(QChar letter)
{
    // Small letters are refused, not raised: 'c' gives false, while 'C' is looked up as drive 2.
    if (letter < QLatin1Char('A') || letter > QLatin1Char('Z'))
        return false;
    return driveType(letter.unicode() - u'A') == DriveType::Fixed;
}

std::optional<FolderId> folderId(const QString &dosPath)
{
    QString path;
    const Host::FileStatus status = Host::statusForRead(dosPath, &path);
    if (!status.isDir)
        return std::nullopt;
    // Both numbers are needed to tell folders apart; two paths that lead to the same folder give
    // the same pair.
    return FolderId{status.device, status.inode};
}

} // namespace DosFs
