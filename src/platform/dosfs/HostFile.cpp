/*
 * Turns Qt string paths into POSIX file calls and returns statuses, listings, stamps and file
 * contents as plain values. The status calls end in fromStat, and full listings read from disk end
 * in readEntries, which closes the stream handed to it. While FolderNames is active, listings are
 * looked up there first and kept there afterwards, under a stamp taken before the entries were
 * read. The functions that take DOS paths try the exact host path first and turn to a resolver
 * only when that fails.
 */
#include "platform/dosfs/HostFile.h"

#include "platform/dosfs/DosErrors.h"
#include "platform/dosfs/DosNameFold.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/FaultInjection.h"
#include "platform/dosfs/FolderNames.h"
#include "platform/dosfs/FolderPrefetch.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DosFs::Host {

namespace {

// Must directly follow the stat call it reports on, because errno is read here. After a failed
// call st holds nothing usable, so only the error is filled in.
FileStatus fromStat(int result, const struct stat &st)
{
    FileStatus status;
    if (result != 0) {
        status.error = errno;
        return status;
    }
    status.exists = true;
    status.isLink = S_ISLNK(st.st_mode);
    status.isDir = S_ISDIR(st.st_mode);
    status.isRegular = S_ISREG(st.st_mode);
    status.mode = st.st_mode;
    status.size = st.st_size;
    status.mtime = st.st_mtim.tv_sec;
    status.device = st.st_dev;
    status.inode = st.st_ino;
    return status;
}

// Device and inode go in beside the times, so another folder put at the same path can be told
// apart. Seconds are widened before the multiplication: 5 s and 20 ns become 5000000020.
FolderStamp stampOf(const struct stat &st)
{
    constexpr qint64 kNanoseconds = 1000000000;
    return {st.st_dev, st.st_ino, qint64(st.st_mtim.tv_sec) * kNanoseconds + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * kNanoseconds + st.st_ctim.tv_nsec};
}

} // namespace

QByteArray encodeName(const QString &hostPath)
{
    return QFile::encodeName(hostPath);
}

// A name that fails this cannot be reached through its QString, as encoding it again gives other
// bytes. With UTF-8 names, a lone byte 0xFF decodes to the replacement character, which encodes as
// EF BF BD.
bool nameRoundTrips(const QByteArray &rawName)
{
    // Plain ASCII always survives; only other bytes need the test.
    const bool ascii =
        std::all_of(rawName.cbegin(), rawName.cend(), [](char c) { return uchar(c) < 0x80; });
    return ascii || QFile::encodeName(QFile::decodeName(rawName)) == rawName;
}

FileStatus statusOf(const struct stat &st)
{
    return fromStat(0, st);
}

FileStatus linkStatus(const QString &hostPath)
{
    struct stat st;
    const int result = ::lstat(encodeName(hostPath).constData(), &st);
    return fromStat(result, st);
}

FileStatus targetStatus(const QString &hostPath)
{
    struct stat st;
    const int result = ::stat(encodeName(hostPath).constData(), &st);
    return fromStat(result, st);
}

namespace {

// Reads the entries of an open folder stream and closes it.
FolderEntries readEntries(DIR *dir)
{
    FolderEntries entries;
    for (;;) {
        // readdir signals a failure only through errno.
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            // At the plain end of the folder errno is still 0, so an error of 0 means the listing
            // is complete. It is saved before closedir can change errno.
            entries.error = errno;
            break;
        }
        const QByteArray raw(entry->d_name);
        if (raw == "." || raw == "..")
            continue;
        if (!nameRoundTrips(raw)) {
            entries.unnamed.append(QString::fromUtf8(raw));
            continue;
        }
        entries.names.append(QFile::decodeName(raw));
        // Appended in step with names: kinds.at(i) belongs to names.at(i). Some file systems
        // report DT_UNKNOWN here.
        entries.kinds.append(entry->d_type);
    }
    ::closedir(dir);
    // A listing broken off halfway is emptied, so that a caller cannot take part of a folder for
    // the whole.
    if (entries.error) {
        entries.names.clear();
        entries.kinds.clear();
        entries.unnamed.clear();
    }
    return entries;
}

// Reads a folder inside a scope of kept names: what was kept answers while the folder's stamp
// is unchanged; else the folder is read, its stamp taken before its entries.
FolderEntries readKeptFolder(const QString &hostFolder)
{
    if (std::optional<FolderEntries> kept = FolderNames::lookUp(hostFolder))
        return *std::move(kept);
    const qint64 start = FolderNames::readStart();
    // A folder a worker read ahead, unchanged since, need not be read here too.
    std::optional<PrefetchedNames> ahead = FolderPrefetch::names(hostFolder);
    // Where stamps can miss a change, the names read ahead are passed over and the folder is read
    // below.
    if (ahead && ahead->stampShowsEveryChange) {
        FolderNames::keep(hostFolder, ahead->stamp, start, ahead->entries);
        return std::move(ahead->entries);
    }
    FolderEntries entries;
    const int fd =
        ::open(encodeName(hostFolder).constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        entries.error = errno;
        return entries;
    }
    struct stat st;
    // The stamp comes from the descriptor that is then read, so both describe the same folder even
    // if the path is renamed meanwhile. Entries without a dependable stamp are returned but not
    // kept.
    const bool stamped = ::fstat(fd, &st) == 0 && FolderNames::stampsShowEveryChange(fd);
    // On success the stream owns fd, and the closedir in readEntries closes it; only the failure
    // branch closes fd itself.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        entries.error = errno;
        ::close(fd);
        return entries;
    }
    entries = readEntries(dir);
    if (stamped && !entries.error)
        FolderNames::keep(hostFolder, stampOf(st), start, entries);
    return entries;
}

} // namespace

bool isSpecialKind(unsigned char kind)
{
    // DT_UNKNOWN is not special: such an entry needs a status call to show what it is.
    return kind == DT_FIFO || kind == DT_SOCK || kind == DT_CHR || kind == DT_BLK;
}

FolderEntries readFolder(const QString &hostFolder)
{
    FolderEntries entries;
    // Asked before the kept names, so a fault also reaches a folder whose names are already held.
    if (const int fault = folderReadFault(hostFolder)) {
        entries.error = fault;
        return entries;
    }
    if (FolderNames::active())
        return readKeptFolder(hostFolder);
    DIR *dir = ::opendir(encodeName(hostFolder).constData());
    if (!dir) {
        entries.error = errno;
        return entries;
    }
    return readEntries(dir);
}

FolderEntries readFolderOfDosPath(const QString &dosFolder, QString *hostFolder)
{
    *hostFolder = exactHostPath(dosFolder);
    if (hostFolder->isEmpty())
        return {{}, {}, {}, ENOENT};
    FolderEntries entries = readFolder(*hostFolder);
    if (!entries.error)
        return entries;
    *hostFolder = resolveForRead(dosFolder);
    // The resolver found nothing either: the error of the exact path is what the caller gets, with
    // hostFolder left empty.
    if (hostFolder->isEmpty())
        return entries;
    return readFolder(*hostFolder);
}

namespace {

char foldedAscii(char c)
{
    // Bytes from 0x80 up pass unchanged, so the parts of a multi-byte UTF-8 character are compared
    // exactly.
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// The bytes of two UTF-8 names that are the same name without regard to ASCII case.
bool sameAsciiFolded(const char *entry, const QByteArray &name)
{
    const qsizetype length = qsizetype(std::strlen(entry));
    if (length != name.size())
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        if (foldedAscii(entry[i]) != foldedAscii(name.at(i)))
            return false;
    }
    return true;
}

// Up to two names of the entries that equal name without regard to ASCII case (names that
// survive decoding: their bytes match so exactly when their characters do).
QStringList matchesAmong(const QStringList &names, const QString &name)
{
    QStringList matches;
    for (const QString &entry : names) {
        if (entry.size() != name.size() || !SameDosName(entry, name))
            continue;
        matches.append(entry);
        // A second match already shows that the name is ambiguous; further ones would add nothing.
        if (matches.size() == 2)
            break;
    }
    return matches;
}

} // namespace

QStringList caseMatches(const QString &hostFolder, const QString &name)
{
    // An unreadable folder looks the same here as one without a match; readCaseMatches tells them
    // apart.
    return readCaseMatches(hostFolder, name).value_or(QStringList());
}

std::optional<QStringList> readCaseMatches(const QString &hostFolder, const QString &name)
{
    if (folderReadFault(hostFolder))
        return std::nullopt;
    // The folder's names are kept for the listing and the look-ups that follow.
    if (FolderNames::active()) {
        const FolderEntries entries = readKeptFolder(hostFolder);
        if (entries.error)
            return std::nullopt;
        return matchesAmong(entries.names, name);
    }
    const QByteArray wanted = encodeName(name);
    DIR *dir = ::opendir(encodeName(hostFolder).constData());
    if (!dir)
        return std::nullopt;
    QStringList matches;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            // A folder not read to its end is no folder read, as for readFolder.
            if (errno) {
                ::closedir(dir);
                return std::nullopt;
            }
            break;
        }
        // Compared as raw bytes first, so only an entry that matches pays for the copy and the
        // decoding.
        if (!sameAsciiFolded(entry->d_name, wanted))
            continue;
        const QByteArray raw(entry->d_name);
        if (raw == "." || raw == ".." || !nameRoundTrips(raw))
            continue;
        matches.append(QFile::decodeName(raw));
        if (matches.size() == 2)
            break;
    }
    ::closedir(dir);
    return matches;
}

OpenFolder::OpenFolder(const QString &hostFolder) : m_hostFolder(hostFolder)
{
    // The open descriptor ties later listings, stamps and status calls to this one folder,
    // whatever happens to its path. A failure is kept in m_error for entriesUnhooked to report.
    m_fd =
        ::open(encodeName(hostFolder).constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        m_error = errno;
}

OpenFolder::~OpenFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FolderEntries OpenFolder::entries() const
{
    if (const int fault = folderReadFault(m_hostFolder)) {
        FolderEntries entries;
        entries.error = fault;
        return entries;
    }
    // Inside a scope of kept names the folder may have been read already, or is kept now.
    const bool keeping = m_fd >= 0 && FolderNames::active();
    const qint64 start = keeping ? FolderNames::readStart() : 0;
    // Stays empty when nothing is being kept, when stamps here can miss changes or when fstat
    // fails; the folder is then read without looking up or keeping anything. Taken before the
    // read, so a change during it leaves the kept stamp behind the folder's own.
    const std::optional<FolderStamp> current =
        keeping && stampShowsEveryChange() ? stamp() : std::nullopt;
    if (current) {
        if (std::optional<FolderEntries> kept = FolderNames::lookUp(m_hostFolder, *current))
            return *std::move(kept);
    }
    FolderEntries entries = entriesUnhooked();
    if (current && !entries.error)
        FolderNames::keep(m_hostFolder, *current, start, entries);
    return entries;
}

FolderEntries OpenFolder::entriesUnhooked() const
{
    FolderEntries entries;
    if (m_fd < 0) {
        entries.error = m_error;
        return entries;
    }
    // The stream gets a descriptor of its own, so the folder stays open for the status calls.
    const int streamFd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    // The duplicate shares its read position with m_fd. Without the rewind below, a second listing
    // would start where the first one ended and come out empty.
    DIR *dir = streamFd < 0 ? nullptr : ::fdopendir(streamFd);
    if (!dir) {
        // Saved before the close, which may overwrite errno; it holds the failure of fcntl or of
        // fdopendir, whichever came.
        entries.error = errno;
        if (streamFd >= 0)
            ::close(streamFd);
        return entries;
    }
    ::rewinddir(dir);
    return readEntries(dir);
}

bool OpenFolder::stampShowsEveryChange() const
{
    return m_fd >= 0 && FolderNames::stampsShowEveryChange(m_fd);
}

std::optional<FolderStamp> OpenFolder::stamp() const
{
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return std::nullopt;
    return stampOf(st);
}

std::optional<FolderStamp> folderStamp(const QString &hostFolder)
{
    struct stat st;
    // Goes by path, unlike OpenFolder::stamp: a folder moved into this place gives its own stamp
    // here, while an open descriptor still reports the old one.
    if (::stat(encodeName(hostFolder).constData(), &st) != 0)
        return std::nullopt;
    return stampOf(st);
}

FileStatus OpenFolder::linkStatus(const QString &name) const
{
    struct stat st;
    const int result = ::fstatat(m_fd, encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW);
    return fromStat(result, st);
}

FileStatus OpenFolder::targetStatus(const QString &name) const
{
    struct stat st;
    // Flag 0 follows links. For a link that points nowhere this gives ENOENT, while linkStatus
    // reports the link as existing.
    const int result = ::fstatat(m_fd, encodeName(name).constData(), &st, 0);
    return fromStat(result, st);
}

QString joinPath(const QString &folder, const QString &name)
{
    // Keeps the root from doubling its slash: "/" and "a" give "/a".
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString fileName(const QString &hostPath)
{
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and returns the whole string. A
    // path ending in a slash gives an empty name.
    return hostPath.mid(hostPath.lastIndexOf(QLatin1Char('/')) + 1);
}

bool ownerMayWrite(mode_t mode)
{
    // Looks at the owner's bit alone; it does not tell whether this process may write.
    return (mode & S_IWUSR) != 0;
}

namespace {

// What exists under the exact path is what every look-up finds; only a path that does not
// exist as written is resolved name by name.
FileStatus statusOfResolved(const QString &dosPath, QString *hostPath,
                            QString (*resolver)(const QString &))
{
    *hostPath = exactHostPath(dosPath);
    if (hostPath->isEmpty())
        return {};
    const FileStatus exact = targetStatus(*hostPath);
    if (exact.exists)
        return exact;
    // Remembered because hostPath is overwritten next. Only a read whose exact path gave ENOENT
    // goes to resolveMissingForRead; other errors, and writes, go to the resolver passed in.
    const QString exactPath = *hostPath;
    // Nothing answers to the exact name: only another case of it can.
    *hostPath = exact.error == ENOENT && resolver == resolveForRead ? resolveMissingForRead(dosPath)
                                                                    : resolver(dosPath);
    if (hostPath->isEmpty())
        return {};
    // The exact path again: its status was read just now.
    if (*hostPath == exactPath)
        return exact;
    return targetStatus(*hostPath);
}

} // namespace

FileStatus statusForRead(const QString &dosPath, QString *hostPath)
{
    return statusOfResolved(dosPath, hostPath, resolveForRead);
}

FileStatus statusForWrite(const QString &dosPath, QString *hostPath)
{
    return statusOfResolved(dosPath, hostPath, resolveForWrite);
}

bool targetStatusOfDosPath(const QString &dosPath, QString *hostPath, FileStatus *status)
{
    *status = statusForRead(dosPath, hostPath);
    if (hostPath->isEmpty())
        return false;
    // Links are followed, so one that points nowhere counts as missing. hostPath and status stay
    // filled in although the result is false.
    if (!status->exists) {
        setLastError(errnoToDosError(status->error));
        return false;
    }
    setLastError(deNone);
    return true;
}

} // namespace DosFs::Host

bool DosFs::Host::readRegularFile(const QString &hostPath, QByteArray *bytes, int *error)
{
    bytes->clear();
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. The type is then tested on the descriptor, so
    // what was tested is what is read.
    const int fd =
        ::open(encodeName(hostPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = EINVAL;
        ::close(fd);
        return false;
    }
    char buffer[65536];
    for (;;) {
        // Only a read of 0 bytes ends the file, not a short one: 70000 bytes can arrive as 65536,
        // then 4464, then 0.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes->append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        *error = n < 0 ? errno : 0;
        ::close(fd);
        // After a failed read, bytes still holds what came before the failure, so callers must go
        // by the result.
        return n == 0;
    }
}
