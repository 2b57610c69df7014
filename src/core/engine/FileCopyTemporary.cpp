#include "core/engine/FileCopyTemporary.h"

#include "core/engine/FileCopyFaults.h"

#include "platform/dosfs/DeferredClose.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosTime.h"
#include "platform/dosfs/FolderNames.h"
#include "platform/dosfs/HostFile.h"

#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral(".~kv");
const QString kSuffix = QStringLiteral(".tmp");
constexpr int kRandomDigits = 12;
constexpr int kAttempts = 16;

constexpr int kKeptInXattr =
    DosFs::faReadOnly | DosFs::faHidden | DosFs::faSystem | DosFs::faArchive;

} // namespace

QString MakeCopyTemporaryName()
{
    const quint64 random = QRandomGenerator::global()->generate64();
    const QString digits = QString::number(random, 16).rightJustified(16, QLatin1Char('0'));
    return kPrefix + digits.right(kRandomDigits) + kSuffix;
}

bool IsCopyTemporaryName(const QString &name)
{
    if (name.size() != kPrefix.size() + kRandomDigits + kSuffix.size())
        return false;
    if (!name.startsWith(kPrefix) || !name.endsWith(kSuffix))
        return false;
    for (QChar c : name.mid(kPrefix.size(), kRandomDigits)) {
        if (!c.isDigit() && (c < QLatin1Char('a') || c > QLatin1Char('f')))
            return false;
    }
    return true;
}

CopyTemporaryFile::~CopyTemporaryFile()
{
    discard();
}

namespace {

QByteArray procPathOf(int fd)
{
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
}

int openUnnamed(const QString &hostFolder)
{
    return ::open(DosFs::Host::encodeName(hostFolder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC,
                  0600);
}

// Gives an open file a new name in its folder; false with errno set when that cannot be done.
// A process that may link a descriptor itself (with CAP_DAC_READ_SEARCH, or any on Linux 6.10
// and later) spares resolving /proc/self/fd; any other is refused with ENOENT and links through
// /proc from then on.
bool linkOpenFile(int fd, const QString &hostPath)
{
    static bool descriptorLinksRefused = false;
    const QByteArray target = DosFs::Host::encodeName(hostPath);
    if (!descriptorLinksRefused && !FileCopyFaults::installed().linkThroughProc) {
        if (::linkat(fd, "", AT_FDCWD, target.constData(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != ENOENT)
            return false;
    }
    if (::linkat(AT_FDCWD, procPathOf(fd).constData(), AT_FDCWD, target.constData(),
                 AT_SYMLINK_FOLLOW)
        != 0)
        return false;
    // Had the folder been missing, /proc would have failed alike.
    if (!FileCopyFaults::installed().linkThroughProc)
        descriptorLinksRefused = true;
    return true;
}

// Links an open file under a temporary name of ours in a folder: the path, or empty with errno
// set.
QString linkUnderTemporaryName(int fd, const QString &hostFolder)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString path = DosFs::Host::joinPath(hostFolder, MakeCopyTemporaryName());
        if (linkOpenFile(fd, path))
            return path;
        if (errno != EEXIST)
            break;
    }
    return {};
}

// Whether a file made without a name on the file system of an open one can be given a name
// later: some file systems make such files but refuse to link them, and /proc may be missing.
// Tried once per file system, by naming a probe of its own and removing it again.
bool unnamedFilesLinkOn(int fd, const QString &hostFolder)
{
    static QHash<dev_t, bool> known; // the copy runs on the window thread only
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return false;
    if (const auto found = known.constFind(status.st_dev); found != known.constEnd())
        return found.value();
    bool links = false;
    if (const int probe = openUnnamed(hostFolder); probe >= 0) {
        const QString path = linkUnderTemporaryName(probe, hostFolder);
        links = !path.isEmpty();
        if (links)
            ::unlink(DosFs::Host::encodeName(path).constData());
        ::close(probe);
    }
    known.insert(status.st_dev, links);
    return links;
}

// Whether an open file is on a local file system, where a file held open over a rename that
// replaces it simply goes with its last descriptor. NFS would rename it aside instead.
bool onLocalDisk(int fd)
{
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (fs.f_type) {
    case EXT4_SUPER_MAGIC: // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
        return true;
    default:
        return false;
    }
}

} // namespace

bool CopyTemporaryFile::create(const QString &hostFolder, bool nameIsFree)
{
    discard();
    DosFs::FolderNames::forgetAll();
    if (nameIsFree && createUnnamed(hostFolder))
        return true;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString path = DosFs::Host::joinPath(hostFolder, MakeCopyTemporaryName());
        const int fd = ::open(DosFs::Host::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            // Held while the file is written, so that another run can tell it from one a
            // killed run left behind.
            ::flock(fd, LOCK_EX | LOCK_NB);
            m_fd = fd;
            m_hostPath = path;
            m_onLocalDisk = onLocalDisk(fd);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool CopyTemporaryFile::createUnnamed(const QString &hostFolder)
{
    const int fd = openUnnamed(hostFolder);
    if (fd < 0)
        return false;
    if (!unnamedFilesLinkOn(fd, hostFolder)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_folder = hostFolder;
    return true;
}

void CopyTemporaryFile::setStamp(qint32 dosTime)
{
    const std::optional<qint64> seconds = DosFs::dosToUnixSeconds(dosTime);
    if (m_fd < 0 || !seconds)
        return;
    const struct timespec times[2] = {{time_t(*seconds), 0}, {time_t(*seconds), 0}};
    ::futimens(m_fd, times);
}

void CopyTemporaryFile::setPermissionsAndAttributes(mode_t sourceMode, int dosAttributes)
{
    if (m_fd < 0)
        return;
    const QByteArray value = DosFs::formatDosAttribXattr(dosAttributes & kKeptInXattr);
    ::fsetxattr(m_fd, "user.DOSATTRIB", value.constData(), size_t(value.size()), 0);
    mode_t mode = sourceMode & 0777;
    mode = (dosAttributes & DosFs::faReadOnly) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
    ::fchmod(m_fd, mode);
}

bool CopyTemporaryFile::replace(const QString &targetHostPath)
{
    if (m_hostPath.isEmpty() && m_folder.isEmpty())
        return false;
    DosFs::FolderNames::forgetAll();
    if (!closeKeepingADescriptor())
        return false;
    if (m_hostPath.isEmpty()) {
        if (linkUnder(targetHostPath))
            return true;
        if (m_error != EEXIST) {
            discard();
            return false;
        }
        // Something took the name since it was looked at: it is replaced, as any target is.
        if (!nameInFolder()) {
            discard();
            return false;
        }
    }
    const QByteArray target = DosFs::Host::encodeName(targetHostPath);
    // Held over the rename, so that the old file's blocks are freed by the close threads.
    const int replaced =
        m_onLocalDisk ? ::open(target.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1;
    if (::rename(DosFs::Host::encodeName(m_hostPath).constData(), target.constData()) != 0) {
        m_error = errno;
        if (replaced >= 0)
            ::close(replaced);
        discard();
        return false;
    }
    DosFs::DeferredClose::closeLater(replaced);
    m_hostPath.clear();
    closeFd();
    return true;
}

// Closes the file before it takes the target's place, so that a write-back the file system
// reports only at the close (NFS, a full quota) fails the copy while the old target is still
// there. A second descriptor keeps the file (and the lock of a named one) until then: until
// then the file is never a leftover.
bool CopyTemporaryFile::closeKeepingADescriptor()
{
    if (m_fd < 0)
        return true;
    const int holder = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    const FileCopyFaults::Faults &faults = FileCopyFaults::installed();
    const int closeFault = faults.close ? faults.close() : 0;
    const int closed = ::close(m_fd);
    m_fd = holder;
    if (closed == 0 && closeFault == 0 && holder >= 0)
        return true;
    m_error = closeFault != 0 ? closeFault : errno;
    discard();
    return false;
}

// Links the file without a name under a host path that must be free; m_error tells why not.
bool CopyTemporaryFile::linkUnder(const QString &hostPath)
{
    if (!linkOpenFile(m_fd, hostPath)) {
        m_error = errno;
        return false;
    }
    m_folder.clear();
    closeFd();
    return true;
}

// Names the file without a name as a locked temporary in its folder.
bool CopyTemporaryFile::nameInFolder()
{
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    const QString path = linkUnderTemporaryName(m_fd, m_folder);
    if (path.isEmpty()) {
        m_error = errno;
        return false;
    }
    m_hostPath = path;
    m_folder.clear();
    return true;
}

void CopyTemporaryFile::discard()
{
    if (!m_hostPath.isEmpty()) {
        DosFs::FolderNames::forgetAll();
        ::unlink(DosFs::Host::encodeName(m_hostPath).constData());
    }
    m_hostPath.clear();
    m_folder.clear(); // a file without a name goes with its last descriptor
    m_onLocalDisk = false;
    closeFd();
}

int RemoveLeftCopyTemporaries(const QString &hostFolder, const QStringList &names)
{
    int removed = 0;
    for (const QString &name : names) {
        if (!IsCopyTemporaryName(name))
            continue;
        const QByteArray path = DosFs::Host::encodeName(DosFs::Host::joinPath(hostFolder, name));
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened;
        struct stat named;
        // A copy under way holds its lock; one just made may not have taken it yet.
        const bool left = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
                          && ::flock(fd, LOCK_EX | LOCK_NB) == 0
                          && ::lstat(path.constData(), &named) == 0 && named.st_ino == opened.st_ino
                          && named.st_dev == opened.st_dev
                          && !(opened.st_size == 0 && opened.st_ctime >= ::time(nullptr) - 2);
        if (left) {
            DosFs::FolderNames::forgetAll();
            if (::unlink(path.constData()) == 0)
                ++removed;
        }
        ::close(fd);
    }
    return removed;
}

void CopyTemporaryFile::closeFd()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
