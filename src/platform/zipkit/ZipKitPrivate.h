#pragma once

// Shared by the files of the zip kit only.

#include "platform/dosfs/FolderNames.h"
#include "platform/zipkit/ZipKit.h"

#include <QString>

#include <ctime>
#include <memory>

#include <zip.h>

// Marks the kit busy for one operation and, at its end, hands out the items that failed.
class ZipKit::Running
{
public:
    // An operation may write the archive or extract into a folder: no names kept before it,
    // nor while it ran, may answer after it.
    explicit Running(ZipKit *kit) : m_kit(kit)
    {
        m_kit->m_busy = true;
        DosFs::FolderNames::forgetAll();
    }
    ~Running()
    {
        DosFs::FolderNames::forgetAll();
        m_kit->m_failedItems.clear();
        for (qsizetype i = 0; i < m_kit->m_itemFailed.size(); ++i) {
            if (m_kit->m_itemFailed.at(i))
                m_kit->m_failedItems.append(m_kit->m_items.at(i));
        }
        m_kit->m_failedItems += m_kit->m_failedEntryNames;
        m_kit->m_busy = false;
    }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

private:
    ZipKit *m_kit;
};

namespace ZipKitPrivate {

// Owns one libzip handle and frees it with Free on every path that does not hand it on, so
// that an early return never leaks it or leaves an archive half written.
template<typename Handle, auto Free>
class ZipHandle
{
public:
    ZipHandle() = default;
    explicit ZipHandle(Handle *handle) : m_handle(handle) {}

    Handle *get() const { return m_handle.get(); }
    explicit operator bool() const { return m_handle != nullptr; }
    // Given up to libzip, which frees it from now on (a source added to an archive).
    Handle *release() { return m_handle.release(); }
    void reset() { m_handle.reset(); }

private:
    struct Deleter
    {
        void operator()(Handle *handle) const { Free(handle); }
    };
    std::unique_ptr<Handle, Deleter> m_handle;
};

// An open archive. Dropped without close() it is discarded: nothing of its changes is
// written, the archive on disk stays as it was and no temporary file is left.
class ZipArchive : public ZipHandle<zip_t, zip_discard>
{
public:
    using ZipHandle::ZipHandle;
    // zip_open of a host path; empty on failure, with libzip's error code in *error.
    static ZipArchive open(const QString &hostPath, int flags, int *error);
    // zip_close: writes the changes to a temporary file renamed over the archive. True when
    // it did, and the handle is gone; false keeps the handle for its error until dropped.
    bool close();
};

// An entry opened for reading, closed when dropped.
class ZipEntryFile : public ZipHandle<zip_file_t, zip_fclose>
{
public:
    using ZipHandle::ZipHandle;
};

// A source not yet added to an archive: freed when dropped, released once added.
using ZipSource = ZipHandle<zip_source_t, zip_source_free>;

struct EntryInfo
{
    zip_uint64_t index = 0;
    QString name; // as stored, '/' between folders
    qint64 size = 0;
    qint64 compressedSize = 0;
    int attributes = 0; // DOS attribute bits
    qint32 dosDateTime = 0;
    time_t mtime = 0;
    bool encrypted = false;
    bool folder = false;
};

struct FileToAdd
{
    qsizetype item = -1; // the item of FilesToProcess that named it
    QString hostPath;
    QString entryName;
    qint64 size = 0;
    time_t mtime = 0;
    qint32 dosDateTime = 0;
    int attributes = 0;
};

struct SalvagedEntry
{
    QString name;
    QString dataPath; // the entry's data, read whole, in the scratch folder
    qint64 size = 0;
    time_t mtime = 0;
    int attributes = 0;
    bool encrypted = false;
    int encryptionMethod = ZIP_EM_NONE; // as the local header gives it
};

// What a streaming read of the local headers saved and what it could not.
struct Salvage
{
    QList<SalvagedEntry> entries;
    QStringList unreadable;  // names of entries met whose data did not read whole
    QStringList locked;      // names of entries that could not be decrypted
    int lockedCode = 0;      // the result that refused them
    bool endedEarly = false; // the read stopped at damage: entries beyond it are unknown
};

// The result code for a libzip failure.
int resultForZipError(const zip_error_t *error);
int resultForZipErrorCode(int zipError, int systemError);
// The result code for a failed system call.
int resultForErrno(int error);

// The entry at index, or false when libzip cannot describe it.
bool readEntryInfo(zip_t *archive, zip_uint64_t index, EntryInfo *entry);
// Every entry libzip can describe, in archive order.
QList<EntryInfo> readEntries(zip_t *archive);

// The host system byte of a new entry: MS-DOS, as PKWARE's tools write it; Win32 VFAT for a
// name beyond ASCII, since Info-ZIP's unzip 6.0 recodes an MS-DOS entry's name from CP437
// even when the entry is marked UTF-8. Both keep the DOS attribute bits in the low byte.
zip_uint8_t hostSystemFor(const QString &entryName);

// Compression method and level of a new entry named name.
void setEntryCompression(zip_t *archive, zip_uint64_t index, const QString &name, int compression,
                         const QString &storedExtensions);

// A file name beside target that is not taken yet, for a file written whole and renamed.
QString siblingTempName(const QString &target);

} // namespace ZipKitPrivate
