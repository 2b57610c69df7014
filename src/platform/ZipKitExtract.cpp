// Extracting entries: each under its bare name, straight into ExtractDirectory, written to a
// temporary sibling and renamed over the old file only when whole.

#include "platform/ZipKit.h"

#include "platform/ZipKitDosTime.h"
#include "platform/ZipKitNames.h"
#include "platform/ZipKitPrivate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using ZipKitPrivate::EntryInfo;

namespace {

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.endsWith(u'\\') || folder.endsWith(u'/'))
        return folder + name;
    return folder + (folder.contains(u'\\') ? u'\\' : u'/') + name;
}

// The mode alone decides here; extractEntry applies the overwrite setting afterwards. With no file
// in place, freshen refuses and update accepts. An existing file must be strictly older, so one
// with the same stamp counts as up to date.
bool isWanted(int mode, const EntryInfo &entry, const QFileInfo &existing, bool exists)
{
    // The disk time is brought to the DOS form first, since an entry's stamp holds only even
    // seconds and both must be measured on one scale.
    const bool newer = !exists
                       || entry.dosDateTime > ZipKitDosTime::fromTime(
                              time_t(existing.lastModified().toSecsSinceEpoch()));
    switch (mode) {
    case ZipKit::xpmFreshen:
        return exists && newer;
    case ZipKit::xpmUpdate:
        return newer;
    default:
        return true;
    }
}

bool writeAll(int fd, const char *data, qint64 length)
{
    // write may take fewer bytes than offered: if 40000 of 65536 go out, the next round offers the
    // other 25536. A call interrupted by a signal is simply repeated. On failure errno is left for
    // the caller to turn into a result code.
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
    // The first value is the access time, the second the modification time. The no-follow flag
    // below sets them on a link itself, not on what it points to.
    const struct timespec times[2] = {{time, 0}, {time, 0}};
    return utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

QString ZipKit::extractFolder()
{
    if (m_extractDirectory.isEmpty())
        return QString();
    // The look-up form is tried first so that an existing folder is used; only without one is the
    // writing form resolved and created, missing parents included. Both ways return the canonical
    // path, because extractEntry compares it with the folder of each target. An empty string means
    // failure.
    QString hostFolder = resolve(m_extractDirectory, false);
    if (QFileInfo(hostFolder).isDir())
        return QFileInfo(hostFolder).canonicalFilePath();
    hostFolder = resolve(m_extractDirectory, true);
    if (!QDir().mkpath(hostFolder))
        return QString();
    return QFileInfo(hostFolder).canonicalFilePath();
}

int ZipKit::ExtractFiles(int mode)
{
    beginOperation(true);
    if (m_zipFileName.isEmpty())
        return zkCannotStart;
    zip_t *archive = nullptr;
    const int code = openArchive(Access::Read, ZIP_RDONLY, &archive);
    if (code != zkOk)
        return code;
    const QString hostFolder = extractFolder();
    // The archive is open from here on, so every way out has to discard it.
    if (hostFolder.isEmpty()) {
        zip_discard(archive);
        return zkNoAccess;
    }
    // Holds case-folded bare names: "A/READ.TXT" and "b/read.txt" would both land on one file, so
    // the second is refused with zkNamesRepeated.
    QSet<QString> taken;
    bool matched = false;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && !m_abortRequested; ++i) {
        EntryInfo entry;
        if (!readMatchingEntry(archive, i, &entry))
            continue;
        matched = true;
        const QString bare = ZipKitNames::bareName(entry.name);
        int refusal = zkOk;
        if (ZipKitNames::isRefusedBareName(bare))
            refusal = zkTestFailed;
        else if (taken.contains(bare.toCaseFolded()))
            refusal = zkNamesRepeated;
        if (refusal != zkOk) {
            noteFailure(refusal);
            emit Skipping(ZipKitNames::eventName(entry.name), refusal);
            continue;
        }
        // The name is claimed before extraction, so a later namesake is refused even if this entry
        // fails or the mode passes it over.
        taken.insert(bare.toCaseFolded());
        const int extracted = extractEntry(archive, zip_uint64_t(i), entry, mode, hostFolder);
        noteFailure(extracted);
        if (extracted == zkDiskFull)
            break; // every later file would fail the same way
    }
    zip_discard(archive);
    if (m_abortRequested)
        noteFailure(zkAborted);
    // An entry that matched but was not wanted still counts as matched, so the call then returns
    // zkOk.
    if (!matched && m_result == zkOk)
        return zkNothingToDo;
    return m_result;
}

int ZipKit::extractEntry(zip_t *archive, quint64 index, const EntryInfo &entry, int mode,
                         const QString &hostFolder)
{
    const QString bare = ZipKitNames::bareName(entry.name);
    const QString target = resolve(joinPath(m_extractDirectory, bare), true);
    const QFileInfo existing(target);
    // The resolver may map names, but the file must land straight in the folder.
    if (QFileInfo(existing.absolutePath()).canonicalFilePath() != hostFolder) {
        emit Skipping(ZipKitNames::eventName(entry.name), zkNoAccess);
        return zkNoAccess;
    }
    // exists() follows links and reports a dangling one as absent; isSymLink() makes it count as
    // something in the way.
    const bool exists = existing.exists() || existing.isSymLink();
    // A real folder cannot be replaced by a file. A link to a folder may pass, since the final
    // rename replaces the link itself.
    if (exists && existing.isDir() && !existing.isSymLink()) {
        emit Skipping(ZipKitNames::eventName(entry.name), zkNoAccess);
        return zkNoAccess;
    }
    if (!isWanted(mode, entry, existing, exists))
        return zkOk;
    if (exists && m_overwrite != xowAlways)
        return zkOk;

    emit Extracting(ZipKitNames::eventName(entry.name), entry.size, entry.compressedSize,
                    entry.attributes, entry.dosDateTime);
    // The Extracting handler ran during the emit and may have asked for an abort, so the flag is
    // read before any file is created.
    if (m_abortRequested)
        return zkAborted;
    zip_file_t *file = nullptr;
    const int opened = openEntry(archive, index, entry, &file);
    if (opened != zkOk) {
        if (opened != zkAborted)
            emit Skipping(ZipKitNames::eventName(entry.name), opened);
        return opened;
    }
    const int written = writeEntry(file, entry, target);
    zip_fclose(file);
    if (written != zkOk && written != zkAborted)
        emit Skipping(ZipKitNames::eventName(entry.name), written);
    return written;
}

int ZipKit::writeEntry(zip_file_t *file, const EntryInfo &entry, const QString &target)
{
    const QString temp = ZipKitPrivate::siblingTempName(target);
    const QByteArray tempPath = QFile::encodeName(temp);
    // O_EXCL makes the open fail if something took the name after it was picked, so no existing
    // file is truncated.
    const int fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return ZipKitPrivate::resultForErrno(errno);

    int code = zkOk;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 done = 0;
    int lastPercent = -1;
    for (;;) {
        const zip_int64_t got = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()));
        // libzip compares the CRC at the end of the data, so a damaged entry may fail only after
        // all its bytes were written. The target is still untouched then.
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
    // An empty entry never reaches the progress call in the loop, so it gets one here, which can
    // also abort.
    if (code == zkOk && entry.size == 0 && !reportProgress(entry, 0, &lastPercent))
        code = zkAborted;
    // Closing can report a write error that was delayed until now; an earlier failure keeps its
    // own code.
    if (::close(fd) != 0 && code == zkOk)
        code = ZipKitPrivate::resultForErrno(errno);
    if (code == zkOk) {
        // Time and attributes first, so that the file appears whole and finished.
        setTimes(temp, entry.mtime);
        applyAttributes(temp, entry.attributes);
        if (::rename(tempPath.constData(), QFile::encodeName(target).constData()) != 0)
            code = ZipKitPrivate::resultForErrno(errno);
    }
    if (code != zkOk)
        ::unlink(tempPath.constData());
    return code;
}
