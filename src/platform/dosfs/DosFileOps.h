#pragma once

#include "platform/dosfs/DriveTable.h"

#include <QSet>
#include <QString>

#include <optional>

// File and folder operations on DOS paths. Look-ups find a name without regard to case;
// whatever writes, renames or deletes takes the last name exactly as given, so "a.txt" and
// "A.TXT" stay two files. A failed call leaves its DOS error code in lastError().
namespace DosFs {

enum class OpenMode { Read = 0, Write = 1, ReadWrite = 2 };

bool fileExists(const QString &dosPath);      // a regular file, or a link to one
bool directoryExists(const QString &dosPath); // a folder, or a link to one
bool createDirectory(const QString &dosPath);
bool removeDirectory(const QString &dosPath); // an empty folder; never a drive's root
// Deletes a file; a link is removed as itself. A read-only file is refused (5), as on DOS.
bool deleteFile(const QString &dosPath);
enum class ReadOnlyFiles { Refuse, Delete };
// Deletes a file as it is: nothing of it is changed first, so a file that shares its data
// through a hard link keeps its permissions and attributes. A link is removed as itself.
// Whether a read-only file goes is the caller's rule.
bool deleteFileAsItIs(const QString &dosPath, ReadOnlyFiles readOnly);
// Renames a file or folder; never replaces an existing target (80).
bool renameFile(const QString &fromDosPath, const QString &toDosPath);
// A folder below a root, every name below the root taken exactly (see resolveBelow).
bool directoryExistsBelow(const QString &rootDosPath, const QString &dosPath);
// The first name from below the root down to the path, in DOS form, that is a symbolic link
// (names taken exactly); empty when there is none.
QString firstLinkBelow(const QString &rootDosPath, const QString &dosPath);
// Whether the file system of a folder keeps names that differ only in case apart: an entry
// looked up with its case changed answers on FAT, exFAT and SMB media, and nothing on ext4.
// A folder without a name to try is taken as keeping case.
bool folderKeepsCase(const QString &dosFolder);

struct FileOnDisk
{
    QString name; // as the folder holds it
    qint64 size = 0;
    qint32 time = 0; // DOS date-time
};
// The file a write of this path would replace: the last name taken exactly, so on a medium
// that ignores case the file that answers to it, under its own name. nullopt when there is
// none, or when a folder or a special file has the name.
std::optional<FileOnDisk> fileAtWritePath(const QString &dosPath);
// The names of the folder a DOS folder path names, each as nameOnAnyMedium() gives it: a name
// not among them has no file under the folder on any medium, whatever its rules of case and
// form. nullopt when the folder cannot be read, or holds a name that cannot be decoded.
std::optional<QSet<QString>> folderNamesOnAnyMedium(const QString &dosFolder);
// A name with its case and its composed and decomposed forms taken out.
QString nameOnAnyMedium(const QString &name);

qint64 fileSize(const QString &dosPath); // -1 when it is no file
bool isSymLink(const QString &dosPath);

// The in-use test: 0 when the file can be opened as asked, else a DOS error code
// (2 no such file, 3 no such folder, 5 access denied or read-only, 32 in use).
int openFileTest(const QString &dosPath, OpenMode mode);

// Gives the target the source's permission bits (mode & 0777, never set-id or sticky bits),
// less every write bit when readOnly, with the owner's write bit when not.
// A target that is a link is left alone.
bool copyHostPermissions(const QString &sourceDosPath, const QString &targetDosPath, bool readOnly);

// Free bytes for an ordinary user on a drive: 0 the program folder's drive, 1 A:, 3 C:;
// -1 when unknown.
qint64 diskFree(int drive);

// The type of a drive: 0 A:, 2 C:.
DriveType driveType(int drive);

// True only for an upper-case A to Z whose drive is a fixed disk.
bool isFixedDrive(QChar letter);

// Which folder a DOS path names (device and inode, a link followed): one folder under two
// names, through a link or a second mount, is one. nullopt when it names no folder.
struct FolderId
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FolderId &) const = default;
};
std::optional<FolderId> folderId(const QString &dosPath);

} // namespace DosFs
