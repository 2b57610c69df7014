#include "core/engine/FileCopyTemporary.h"

#include "core/engine/FileCopyFaults.h"

#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosTime.h"
#include "platform/dosfs/FolderNames.h"
#include "platform/dosfs/HostFile.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

bool CopyTemporaryFile::create(const QString &hostFolder)
{
    discard();
    DosFs::FolderNames::forgetAll();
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
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void CopyTemporaryFile::setStamp(qint32 dosTime)
{
    const QDateTime dateTime = DosFs::dosToDateTime(dosTime);
    if (m_fd < 0 || !dateTime.isValid())
        return;
    const time_t seconds = time_t(dateTime.toSecsSinceEpoch());
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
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
    if (m_hostPath.isEmpty())
        return false;
    DosFs::FolderNames::forgetAll();
    // Closed before the rename, so that a write-back the file system reports only at the
    // close (NFS, a full quota) fails the copy while the old target is still there. A second
    // descriptor keeps the lock until the rename: until then the file is never a leftover.
    const int lockHolder = m_fd >= 0 ? ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0) : -1;
    if (m_fd >= 0) {
        const FileCopyFaults::Faults &faults = FileCopyFaults::installed();
        const int closeFault = faults.close ? faults.close() : 0;
        const int closed = ::close(m_fd);
        m_fd = lockHolder;
        if (closed != 0 || closeFault != 0 || lockHolder < 0) {
            m_error = closeFault != 0 ? closeFault : errno;
            discard();
            return false;
        }
    }
    if (::rename(DosFs::Host::encodeName(m_hostPath).constData(),
                 DosFs::Host::encodeName(targetHostPath).constData())
        != 0) {
        m_error = errno;
        discard();
        return false;
    }
    m_hostPath.clear();
    closeFd();
    return true;
}

void CopyTemporaryFile::discard()
{
    if (!m_hostPath.isEmpty()) {
        DosFs::FolderNames::forgetAll();
        ::unlink(DosFs::Host::encodeName(m_hostPath).constData());
    }
    m_hostPath.clear();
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
