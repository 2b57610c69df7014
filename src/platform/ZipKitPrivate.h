#pragma once

// Shared by the files of the zip kit only.

#include "platform/ZipKit.h"

#include <QString>

#include <ctime>

#include <zip.h>

namespace ZipKitPrivate {

struct EntryInfo
{
    QString name;          // as stored, '/' between folders
    qint64 size = 0;
    qint64 compressedSize = 0;
    int attributes = 0;    // DOS attribute bits
    qint32 dosDateTime = 0;
    time_t mtime = 0;
    bool encrypted = false;
    bool folder = false;
};

struct FileToAdd
{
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
    QString dataPath;      // the entry's data, read whole, in the scratch folder
    qint64 size = 0;
    time_t mtime = 0;
    int attributes = 0;
    bool encrypted = false;
};

// The result code for a libzip failure.
int resultForZipError(const zip_error_t *error);
int resultForZipErrorCode(int zipError, int systemError);
// The result code for a failed system call.
int resultForErrno(int error);

// The entry at index, or false when libzip cannot describe it.
bool readEntryInfo(zip_t *archive, zip_uint64_t index, EntryInfo *entry);

// The host system byte of a new entry: MS-DOS, as PKWARE's tools write it; Win32 VFAT for a
// name beyond ASCII, since Info-ZIP's unzip 6.0 recodes an MS-DOS entry's name from CP437
// even when the entry is marked UTF-8. Both keep the DOS attribute bits in the low byte.
zip_uint8_t hostSystemFor(const QString &entryName);

// Compression method and level of a new entry named name.
void setEntryCompression(zip_t *archive, zip_uint64_t index, const QString &name,
                         int compression, const QString &storedExtensions);

// A file name beside target that is not taken yet, for a file written whole and renamed.
QString siblingTempName(const QString &target);

} // namespace ZipKitPrivate
