/*
 * Builds a copy under a hidden random name and puts it in place of the target with one rename, so
 * an existing target stays whole until the new file is complete. The object owns the descriptor
 * and the path from create() on; replace() gives the path up on success, and otherwise discard()
 * or the destructor deletes the file. The time, permissions and attributes go through the open
 * descriptor, so they must be set before replace() closes it.
 */
#include "engine/FileCopyTemporary.h"

#include "engine/FileCopy.h"
#include "platform/DosAttributes.h"
#include "platform/DosTime.h"
#include "platform/HostFile.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral(".~kv");
const QString kSuffix = QStringLiteral(".tmp");
constexpr int kRandomDigits = 12;
constexpr int kAttempts = 16;

constexpr int kKeptInXattr = DosFs::faReadOnly | DosFs::faHidden | DosFs::faSystem
                             | DosFs::faArchive;

} // namespace

// Pads the number to 16 hex digits and keeps the last 12, so a small random value still gives a
// name of full length: 4 + 12 + 4 = 20 characters. IsCopyTemporaryName relies on that fixed
// length.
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

// O_EXCL makes the open fail on a name already taken, so no existing file is ever opened; just
// that failure draws a new name, up to 16 times.
bool CopyTemporaryFile::create(const QString &hostFolder)
{
    discard();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString path = DosFs::Host::joinPath(hostFolder, MakeCopyTemporaryName());
        const int fd = ::open(DosFs::Host::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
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

// The attribute is written before the mode, because a user attribute needs write permission on the
// file, which a read-only mode takes away. A source mode of 0644 becomes 0444 with the read-only
// bit; 0444 without it becomes 0644.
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
    closeFd();
    if (::rename(DosFs::Host::encodeName(m_hostPath).constData(),
                 DosFs::Host::encodeName(targetHostPath).constData()) != 0) {
        // Kept before discard(), whose own system calls may overwrite errno.
        m_error = errno;
        discard();
        return false;
    }
    m_hostPath.clear();
    return true;
}

void CopyTemporaryFile::discard()
{
    closeFd();
    if (m_hostPath.isEmpty())
        return;
    ::unlink(DosFs::Host::encodeName(m_hostPath).constData());
    m_hostPath.clear();
}

void CopyTemporaryFile::closeFd()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
