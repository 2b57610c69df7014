/*
 * Joins a DOS attribute byte from two places on the host and splits it again on writing. The mode
 * bits and the name give folder, read-only and the hidden of a leading dot, the extended attribute
 * gives the rest, and the two halves are ORed. fileGetAttr gathers both halves, while
 * completeAttributes adds the second to a status half the caller already has. fileSetAttr writes
 * the extended attribute before the final mode, since a file made read-only first would refuse it.
 */
#include "platform/dosfs/DosAttributes.h"

#include "platform/dosfs/DosErrors.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/HostAttributes.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace DosFs {

namespace {

const char xattrName[] = "user.DOSATTRIB";
// Read-only is left out although fileSetAttr writes it into the value, so the mode bits alone
// decide it: a stored 0x21 on a writable file reads as 0x20.
constexpr int keptInXattr = faHidden | faSystem | faArchive;

bool isUnsupported(int err)
{
    return err == ENOTSUP || err == EOPNOTSUPP;
}

// Follows links, as getxattr does. After nullopt completeAttributes looks at errno, so nothing
// that may change it belongs between the failing call and the return.
std::optional<QByteArray> readXattr(const QString &hostPath)
{
    const QByteArray path = Host::encodeName(hostPath);
    QByteArray value(256, Qt::Uninitialized);
    ssize_t size = ::getxattr(path.constData(), xattrName, value.data(), size_t(value.size()));
    // ERANGE means the value is longer than 256 bytes: a call without a buffer asks for its
    // length, and the second read uses that. A value that grows in between fails again and counts
    // as unreadable.
    if (size < 0 && errno == ERANGE) {
        size = ::getxattr(path.constData(), xattrName, nullptr, 0);
        if (size < 0)
            return std::nullopt;
        value.resize(size);
        size = ::getxattr(path.constData(), xattrName, value.data(), size_t(value.size()));
    }
    if (size < 0)
        return std::nullopt;
    value.resize(size);
    return value;
}

// The attributes a file reads as where no user.DOSATTRIB is kept.
int defaultAttributes(bool isDir)
{
    return isDir ? 0 : faArchive;
}

bool changeMode(const QByteArray &path, mode_t mode)
{
    // The mask drops the file type bits that a mode from stat carries, and keeps the set-ID and
    // sticky bits.
    return ::chmod(path.constData(), mode & 07777) == 0;
}

} // namespace

std::optional<int> parseDosAttribXattr(const QByteArray &value)
{
    // What follows the first NUL is ignored, so the text may stand alone or head a longer record.
    const qsizetype end = value.indexOf('\0');
    const QByteArray text = end < 0 ? value : value.left(end);
    if (!text.startsWith("0x") && !text.startsWith("0X"))
        return std::nullopt;
    bool ok = false;
    const uint attr = text.mid(2).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // Higher bits are dropped: "0x1021" gives 0x21.
    return int(attr & 0xFF);
}

QByteArray formatDosAttribXattr(int attr)
{
    // Samba's own text form, with its terminating NUL.
    QByteArray value = "0x" + QByteArray::number(attr, 16);
    // The NUL counts in the stored size: 33 becomes "0x21" and five bytes.
    value.append('\0');
    return value;
}

namespace Host {

int statusAttributes(const QString &name, const FileStatus &status)
{
    int attr = 0;
    if (status.isDir)
        attr |= faDirectory;
    if (!ownerMayWrite(status.mode))
        attr |= faReadOnly;
    // This is ORed in on each read, so clearing hidden with fileSetAttr has no visible effect on
    // such a name.
    if (name.startsWith(QLatin1Char('.')))
        attr |= faHidden;
    return attr;
}

int keptAttributes(const std::optional<QByteArray> &value, bool isDir)
{
    const std::optional<int> kept = value ? parseDosAttribXattr(*value) : std::nullopt;
    // A stored 0 differs from no value: a file with "0x0" reads as 0, one without a readable value
    // as archive (32).
    return kept ? (*kept & keptInXattr) : defaultAttributes(isDir);
}

int dosAttributes(const QString &hostPath, const FileStatus &status)
{
    return statusAttributes(fileName(hostPath), status)
           | keptAttributes(readXattr(hostPath), status.isDir);
}

} // namespace Host

int fileGetAttr(const QString &dosPath)
{
    QString path;
    Host::FileStatus status;
    if (!Host::targetStatusOfDosPath(dosPath, &path, &status))
        return -1;
    return Host::dosAttributes(path, status);
}

int completeAttributes(const QString &dosPath, int statusAttr)
{
    // The path as written names what a look-up finds whenever anything is there.
    QString path = exactHostPath(dosPath);
    if (path.isEmpty())
        return statusAttr;
    std::optional<QByteArray> value = readXattr(path);
    // The second, costlier look-up runs just when the exact path is missing. Other failures, such
    // as a file without the attribute, go on to the defaults.
    if (!value && (errno == ENOENT || errno == ENOTDIR)) {
        path = resolveForRead(dosPath);
        value = path.isEmpty() ? std::nullopt : readXattr(path);
    }
    return statusAttr | Host::keptAttributes(value, statusAttr & faDirectory);
}

bool fileSetAttr(const QString &dosPath, int attr)
{
    const QString path = resolveForWrite(dosPath);
    if (path.isEmpty())
        return false;
    const Host::FileStatus status = Host::linkStatus(path);
    if (!status.exists) {
        setLastError(errnoToDosError(status.error));
        return false;
    }
    setLastError(deNone);
    if (status.isLink)
        return true;
    if (!status.isDir && !status.isRegular) {
        setLastError(deAccessDenied);
        return false;
    }

    const QByteArray hostPath = Host::encodeName(path);
    // Write permission on a folder is what lets files be made in it; DOS's read-only never
    // meant that, so a folder keeps its permission bits.
    mode_t finalMode = status.mode;
    if (!status.isDir)
        finalMode = (attr & faReadOnly) ? (status.mode & ~mode_t(0222)) : (status.mode | S_IWUSR);

    // Only a writer may set a user attribute: make the file writable while it is set.
    const bool lentWrite = !Host::ownerMayWrite(status.mode);
    if (lentWrite && !changeMode(hostPath, status.mode | S_IWUSR)) {
        setLastError(errnoToDosError(errno));
        return false;
    }
    // For 0x23 a file stores "0x23" and a folder "0x33".
    const int kept = (attr & (keptInXattr | faReadOnly)) | (status.isDir ? faDirectory : 0);
    const QByteArray value = formatDosAttribXattr(kept);
    // The error is kept and not returned at once, because the lent write permission must be taken
    // back first.
    int xattrError = 0;
    if (::lsetxattr(hostPath.constData(), xattrName, value.constData(), size_t(value.size()), 0)
        != 0)
        xattrError = errno;
    // Sets the wanted mode and also ends the loan; a folder gets its old bits back.
    const bool modeSet = changeMode(hostPath, finalMode);
    const int modeError = modeSet ? 0 : errno;

    // Without support for extended attributes, success needs a request equal to the default. For a
    // file 0x21 passes, as its archive bit is what would be read anyway, but 0x22 and 0 fail.
    if (xattrError
        && !(isUnsupported(xattrError)
             && (attr & keptInXattr) == defaultAttributes(status.isDir))) {
        setLastError(isUnsupported(xattrError) ? deAccessDenied : errnoToDosError(xattrError));
        return false;
    }
    if (!modeSet) {
        setLastError(errnoToDosError(modeError));
        return false;
    }
    return true;
}

} // namespace DosFs
