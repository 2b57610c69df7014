/*
 * Wraps the libzip calls the kit's operations share: opening and closing archives, describing
 * entries, choosing compression and naming temporary files. Errors from libzip and from the system
 * are both brought down to the kit's result codes, so callers handle one set. Entry details are
 * copied into EntryInfo, with defaults where the archive gives none.
 */
#include "platform/zipkit/ZipKitPrivate.h"

#include "platform/zipkit/ZipKitDosTime.h"
#include "platform/zipkit/ZipKitNames.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

namespace ZipKitPrivate {

ZipArchive ZipArchive::open(const QString &hostPath, int flags, int *error)
{
    return ZipArchive(zip_open(QFile::encodeName(hostPath).constData(), flags, error));
}

// The handle must be released after success, or the destructor would discard an archive already
// freed. After a failure libzip leaves it open, and it is discarded when dropped.
bool ZipArchive::close()
{
    if (zip_close(get()) != 0)
        return false;
    release(); // zip_close freed it
    return true;
}

// A used-up quota and the file size limit count as a full disk, which makes ExtractFiles give up
// on the remaining entries.
int resultForErrno(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ZipKit::zkDiskFull;
    default:
        return ZipKit::zkNoAccess;
    }
}

// Faults in the archive's content are decided by the libzip code alone. For the rest the system
// error refines the result: ZIP_ER_WRITE with ENOSPC gives zkDiskFull, with EIO zkTempFile.
int resultForZipErrorCode(int zipError, int systemError)
{
    switch (zipError) {
    case ZIP_ER_OK:
        return ZipKit::zkOk;
    case ZIP_ER_CANCELLED:
        return ZipKit::zkAborted;
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_EOF:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_MULTIDISK:
        return ZipKit::zkTestFailed;
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
    case ZIP_ER_REMOVE:
        if (systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG)
            return ZipKit::zkDiskFull;
        if (systemError == EACCES || systemError == EPERM || systemError == EROFS)
            return ZipKit::zkNoAccess;
        return ZipKit::zkTempFile;
    default:
        // Open, read, seek, wrong password, read-only archive and the rest.
        if (systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG)
            return ZipKit::zkDiskFull;
        return ZipKit::zkNoAccess;
    }
}

int resultForZipError(const zip_error_t *error)
{
    // The system part is an errno just for this error type; for zlib errors it is a zlib code and
    // must not be compared with ENOSPC. Zero matches none of the tests.
    const int systemError =
        zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
    return resultForZipErrorCode(zip_error_code_zip(error), systemError);
}

// libzip marks in valid which fields it filled; the others must not be read. A missing time
// becomes 0, whose DOS stamp is 1980-01-01.
bool readEntryInfo(zip_t *archive, zip_uint64_t index, EntryInfo *entry)
{
    zip_stat_t st;
    if (zip_stat_index(archive, index, 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0)
        return false;
    entry->index = index;
    entry->name = QString::fromUtf8(st.name);
    entry->size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
    entry->compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0;
    entry->mtime = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
    entry->dosDateTime = ZipKitDosTime::fromTime(entry->mtime);
    entry->encrypted =
        (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    entry->folder = ZipKitNames::isFolderEntry(entry->name);
    zip_uint8_t system = 0;
    zip_uint32_t external = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &external) == 0)
        entry->attributes = int(external & 0xff); // the DOS bits, whatever the host system
    return true;
}

QList<EntryInfo> readEntries(zip_t *archive)
{
    QList<EntryInfo> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        EntryInfo entry;
        // After a skipped entry, list positions and archive indexes differ: if index 2 cannot be
        // read, position 2 holds index 3. Use entry.index when calling libzip.
        if (readEntryInfo(archive, zip_uint64_t(i), &entry))
            entries.append(entry);
    }
    return entries;
}

zip_uint8_t hostSystemFor(const QString &entryName)
{
    for (const QChar c : entryName) {
        if (c.unicode() > 0x7f)
            return ZIP_OPSYS_VFAT;
    }
    return ZIP_OPSYS_DOS;
}

void setEntryCompression(zip_t *archive, zip_uint64_t index, const QString &name, int compression,
                         const QString &storedExtensions)
{
    // Out-of-range levels are clamped: 12 acts as 9, and -1 as 0, which stores the data
    // uncompressed.
    const int level = qBound(0, compression, 9);
    if (level == 0 || ZipKitNames::hasExtensionIn(name, storedExtensions))
        zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
    else
        zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, zip_uint32_t(level));
}

// The 32-bit number takes at most 7 digits in base 36, so the name has at most 14 characters. The
// name is not reserved, so the caller must create the file exclusively.
QString siblingTempName(const QString &target)
{
    const QFileInfo info(target);
    for (;;) {
        // Short, so that a name of the longest length still has a temporary sibling.
        const QString candidate = info.absolutePath() + QStringLiteral("/.kv")
                                  + QString::number(QRandomGenerator::global()->generate(), 36)
                                  + QStringLiteral(".tmp");
        // The link test catches a dangling link, which exists() reports as absent.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

} // namespace ZipKitPrivate
