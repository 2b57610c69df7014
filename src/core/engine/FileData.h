#pragma once

#include <QString>
#include <QtGlobal>

// One file listed from a folder, or one entry listed from an archive.
// Names and paths are held whole: a shortened one would name another file.
class TFileData
{
public:
    TFileData(const QString &fileName, qint64 size, qint32 time, qint64 packedSize,
              const QString &attr, const QString &path, const QString &zipName,
              bool attrPending = false)
        : FileName(fileName), Size(size), Time(time), Attr(attr), PackedSize(packedSize),
          Path(path), ZipName(zipName), AttrPending(attrPending)
    {
    }
    virtual ~TFileData() = default;

    QString FileName;  // name without folder; for an entry, without its stored path
    qint64 Size = 0;   // bytes; uncompressed size for an entry
    qint32 Time = 0;   // DOS packed date (high word) and time (low word)
    QString Attr;      // letters from AttrFlagsToLetters; see AttrPending
    qint64 PackedSize; // -1 for a file on disk, else the entry's compressed size
    QString Path;      // folder the file was listed from, ending in a backslash
    QString ZipName;   // archive in use when compression was on at listing time
    // The listing did not need hidden, system and archive, so Attr lacks them until
    // attrLetters() reads them from the file.
    bool AttrPending = false;

    // Every attribute letter of the file.
    QString attrLetters() const;
};
