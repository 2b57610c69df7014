// Extracting entries: each under its bare name, straight into ExtractDirectory, written to a
// temporary sibling and renamed over the old file only when whole.

#include "platform/zipkit/ZipKit.h"

#include "platform/zipkit/ZipKitDosTime.h"
#include "platform/zipkit/ZipKitNames.h"
#include "platform/zipkit/ZipKitPrivate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using ZipKitPrivate::EntryInfo;
using ZipKitPrivate::ZipArchive;
using ZipKitPrivate::ZipEntryFile;

namespace {

// The folder's own style picks the separator: "C:\OUT" gives "C:\OUT\a.txt", "/tmp/out" gives
// "/tmp/out/a.txt".
QString joinPath(const QString &folder, const QString &name)
{
    if (folder.endsWith(u'\\') || folder.endsWith(u'/'))
        return folder + name;
    return folder + (folder.contains(u'\\') ? u'\\' : u'/') + name;
}

// Both times are compared as DOS stamps, so a file saved at 10:00:01 equals an entry of 10:00:00
// and is not replaced by freshen or update. A missing file counts as older: update writes it,
// freshen does not.
bool isWanted(int mode, const EntryInfo &entry, const QFileInfo &existing, bool exists)
{
    const bool newer =
        !exists
        || ZipKitDosTime::isLater(
            entry.dosDateTime,
            ZipKitDosTime::fromTime(time_t(existing.lastModified().toSecsSinceEpoch())));
    switch (mode) {
    case ZipKit::xpmFreshen:
        return exists && newer;
    case ZipKit::xpmUpdate:
        return newer;
    default:
        return true;
    }
}

// A write may take just part of the data, so the loop goes on from where it stopped. On failure
// errno is left for the caller to map.
bool writeAll(int fd, const char *data, qint64 length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, size_t(length));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        length -= written;
    }
    return true;
}

bool setTimes(const QString &hostPath, time_t time)
{
    const QByteArray path = QFile::encodeName(hostPath);
    const struct timespec times[2] = {{time, 0}, {time, 0}};
    return utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

// Looks for an existing folder first and creates one through the write resolution if there is
// none. The canonical form matters because extractEntry compares each target's parent with it.
// Empty means no usable folder.
QString ZipKit::extractFolder()
{
    if (m_extractDirectory.isEmpty())
        return QString();
    QString hostFolder = resolve(m_extractDirectory, false);
    if (QFileInfo(hostFolder).isDir())
        return QFileInfo(hostFolder).canonicalFilePath();
    hostFolder = resolve(m_extractDirectory, true);
    if (!QDir().mkpath(hostFolder))
        return QString();
    return QFileInfo(hostFolder).canonicalFilePath();
}

// Opens the archive, settles the folder, matches the items to entries, then extracts in archive
// order. One entry's failure does not stop the others, except for an abort or a full disk.
// Failures gather in m_result and in the failed items, which Running hands out when it is
// destroyed, on early returns too.
int ZipKit::ExtractFiles(int mode)
{
    // Refused before Running exists, since its destructor would clear the busy mark and rebuild
    // the failure list of the operation still under way.
    if (m_busy)
        return zkBusy;
    const Running running(this);
    beginOperation(true);
    if (m_zipFileName.isEmpty()) {
        failAllItems();
        return zkCannotStart;
    }
    ZipArchive archive;
    const int code = openArchive(Access::Read, ZIP_RDONLY, &archive);
    if (code != zkOk) {
        failAllItems();
        return code;
    }
    const QString hostFolder = extractFolder();
    if (hostFolder.isEmpty()) {
        failAllItems();
        return zkNoAccess;
    }
    const QString archiveHost = archiveHostPath(Access::Read);
    const QList<EntryInfo> entries = ZipKitPrivate::readEntries(archive.get());
    // readEntries leaves out what libzip cannot describe, so a shorter list means a damaged
    // archive. The entries that were read are still extracted.
    if (entries.size() != zip_get_num_entries(archive.get(), 0))
        noteFailure(zkTestFailed);
    // Kept parallel to entries, so a position means the same in both. A folder gets an empty name,
    // which no item can match.
    QStringList names;
    for (const EntryInfo &entry : entries)
        names.append(entry.folder ? QString() : entry.name);
    const bool everyEntry = m_items.isEmpty();
    ZipKitNames::NamedSelection meant;
    if (!everyEntry)
        meant = ZipKitNames::selectNamedEntries(names, m_items);
    // With no items given, itemMatched is empty and this loop does nothing.
    for (qsizetype k = 0; k < meant.itemMatched.size(); ++k) {
        if (!meant.itemMatched.at(k)) {
            // A name the caller counted on that the archive does not hold.
            noteFailure(zkNoAccess);
            failItem(k);
            emit Skipping(ZipKitNames::eventName(m_items.at(k)), zkNoAccess);
        }
    }
    // An entry's failure is the failure of the items that name it.
    auto failEntry = [&](const EntryInfo &entry, qsizetype position) {
        if (everyEntry) {
            m_failedEntryNames.append(ZipKitNames::eventName(entry.name));
            return;
        }
        for (const qsizetype k : meant.itemsOf.at(position))
            failItem(k);
    };
    QSet<QString> taken;
    QSet<QPair<quint64, quint64>> written; // device and inode of every file this call wrote
    bool matched = false;
    for (qsizetype position = 0; position < entries.size(); ++position) {
        const EntryInfo &entry = entries.at(position);
        if (entry.folder || (!everyEntry && !meant.selected.at(position)))
            continue;
        if (m_abortRequested || m_result == zkDiskFull) {
            // Left when the operation ended early; a full disk fails every later file alike.
            failEntry(entry, position);
            continue;
        }
        // Set even if the entry is then refused or passed over, so zkNothingToDo means that no
        // file entry was reached.
        matched = true;
        const QString bare = ZipKitNames::bareName(entry.name);
        int refusal = zkOk;
        if (ZipKitNames::isRefusedBareName(bare))
            refusal = zkTestFailed;
        else if (taken.contains(bare)) // files are written by their exact names
            refusal = zkNamesRepeated;
        if (refusal != zkOk) {
            noteFailure(refusal);
            failEntry(entry, position);
            emit Skipping(ZipKitNames::eventName(entry.name), refusal);
            continue;
        }
        // Taken before the outcome is known: of "A/x.txt" and "B/x.txt" the first in the archive
        // claims x.txt, and the second is refused even if the first fails or is passed over.
        taken.insert(bare);
        const int extracted = extractEntry(archive.get(), entry.index, entry, mode, hostFolder,
                                           archiveHost, &written);
        noteFailure(extracted);
        if (extracted != zkOk)
            failEntry(entry, position);
    }
    if (m_abortRequested)
        noteFailure(zkAborted);
    if (!matched && m_result == zkOk)
        return zkNothingToDo;
    return m_result;
}

namespace {

// The same file, also through a link or a name that differs only in case.
std::optional<QPair<quint64, quint64>> fileIdentity(const QString &hostPath)
{
    struct stat st;
    if (::stat(QFile::encodeName(hostPath).constData(), &st) != 0)
        return std::nullopt;
    return QPair<quint64, quint64>(quint64(st.st_dev), quint64(st.st_ino));
}

// False also when either path cannot be examined, as when the target is a dangling link.
bool sameFile(const QString &left, const QString &right)
{
    struct stat a;
    struct stat b;
    return ::stat(QFile::encodeName(left).constData(), &a) == 0
           && ::stat(QFile::encodeName(right).constData(), &b) == 0 && a.st_dev == b.st_dev
           && a.st_ino == b.st_ino;
}

} // namespace

// Runs the checks that need no data first, then opens the entry and leaves the writing to
// writeEntry. Each failure but an abort is announced here with Skipping, so the caller just
// records the code. zkOk also covers an entry passed over on purpose.
int ZipKit::extractEntry(zip_t *archive, quint64 index, const EntryInfo &entry, int mode,
                         const QString &hostFolder, const QString &archiveHost,
                         QSet<QPair<quint64, quint64>> *written)
{
    const QString bare = ZipKitNames::bareName(entry.name);
    const QString target = resolve(joinPath(m_extractDirectory, bare), true);
    const QFileInfo existing(target);
    const QString name = ZipKitNames::eventName(entry.name);
    // The resolver may map names, but the file must land straight in the folder.
    if (QFileInfo(existing.absolutePath()).canonicalFilePath() != hostFolder) {
        emit Skipping(name, zkNoAccess);
        return zkNoAccess;
    }
    // exists() follows links and is false for a dangling one, yet such a link still occupies the
    // name.
    const bool exists = existing.exists() || existing.isSymLink();
    // A link to a folder gets past this check, because rename replaces the link itself and not the
    // folder behind it.
    if (exists && existing.isDir() && !existing.isSymLink()) {
        emit Skipping(name, zkNoAccess);
        return zkNoAccess;
    }
    // An entry bearing the archive's own name would replace the archive being read.
    if (exists && sameFile(target, archiveHost)) {
        emit Skipping(name, zkNoAccess);
        return zkNoAccess;
    }
    // On a file system that ignores case, X.TXT would land on the x.txt this call just wrote.
    if (exists) {
        const auto identity = fileIdentity(target);
        if (identity && written->contains(*identity)) {
            emit Skipping(name, zkNamesRepeated);
            return zkNamesRepeated;
        }
    }
    // Passing over an entry because of the mode or the overwrite setting is no failure, so no
    // Skipping is sent.
    if (!isWanted(mode, entry, existing, exists))
        return zkOk;
    if (exists && m_overwrite != xowAlways)
        return zkOk;
    // A read-only file is replaced only as the file copy would replace it.
    if (exists && checkReplaceable(target) != zkOk) {
        emit Skipping(name, zkNoAccess);
        return zkNoAccess;
    }

    emit Extracting(name, entry.size, entry.compressedSize, entry.attributes, entry.dosDateTime);
    // A handler of Extracting may have asked to stop; checking here avoids opening the entry and
    // creating a temporary file.
    if (m_abortRequested)
        return zkAborted;
    ZipEntryFile file;
    const int opened = openEntry(archive, index, entry, &file);
    if (opened != zkOk) {
        if (opened != zkAborted)
            emit Skipping(name, opened);
        return opened;
    }
    const int code = writeEntry(file.get(), entry, target);
    if (code != zkOk && code != zkAborted)
        emit Skipping(name, code);
    // Looked up after the rename, when the target has the inode of the new file. A failed entry
    // leaves no identity behind.
    if (code == zkOk) {
        if (const auto identity = fileIdentity(target))
            written->insert(*identity);
    }
    return code;
}

// Copies the opened entry into a temporary file beside the target, since a rename cannot cross
// file systems. The first error decides the result, and until the rename succeeds the old file is
// untouched.
int ZipKit::writeEntry(zip_file_t *file, const EntryInfo &entry, const QString &target)
{
    const QString temp = ZipKitPrivate::siblingTempName(target);
    const QByteArray tempPath = QFile::encodeName(temp);
    // O_EXCL makes the open fail if someone took the name after siblingTempName found it free. The
    // umask narrows 0666 to the usual permissions.
    const int fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return ZipKitPrivate::resultForErrno(errno);

    int code = zkOk;
    // Reads at most 65536 bytes a turn: with full reads, an entry of 150000 bytes reports progress
    // at 65536, 131072 and 150000.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 done = 0;
    int lastPercent = -1;
    for (;;) {
        const zip_int64_t got = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()));
        // libzip also reports a checksum mismatch here, at the end of the data; it becomes
        // zkTestFailed and the file is dropped.
        if (got < 0) {
            code = ZipKitPrivate::resultForZipError(zip_file_get_error(file));
            break;
        }
        if (got == 0)
            break;
        if (!writeAll(fd, buffer.constData(), got)) {
            code = ZipKitPrivate::resultForErrno(errno);
            break;
        }
        done += got;
        if (!reportProgress(entry, done, &lastPercent)) {
            code = zkAborted;
            break;
        }
    }
    // An empty entry leaves the loop at its first read without reporting progress, so its one
    // report, and its chance to abort, comes here.
    if (code == zkOk && entry.size == 0 && !reportProgress(entry, 0, &lastPercent))
        code = zkAborted;
    // Some file systems report a failed write only at close. An earlier error is kept, as it is
    // the cause.
    if (::close(fd) != 0 && code == zkOk)
        code = ZipKitPrivate::resultForErrno(errno);
    if (code == zkOk) {
        // Time and attributes first, so that the file appears whole and finished.
        setTimes(temp, entry.mtime);
        applyAttributes(temp, entry.attributes);
        if (::rename(tempPath.constData(), QFile::encodeName(target).constData()) != 0)
            code = ZipKitPrivate::resultForErrno(errno);
    }
    // Also reached when the rename fails, which would otherwise leave the temporary file in the
    // user's folder.
    if (code != zkOk)
        ::unlink(tempPath.constData());
    return code;
}
