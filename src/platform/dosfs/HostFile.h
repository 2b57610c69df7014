#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

// Thin wrappers over the host's file calls, shared by the DosFs files.
namespace DosFs::Host {

struct FileStatus
{
    bool exists = false;
    bool isLink = false;
    bool isDir = false;
    bool isRegular = false;
    mode_t mode = 0;
    qint64 size = 0;
    qint64 mtime = 0; // seconds since the epoch
    int error = 0;    // errno when it does not exist
    quint64 device = 0;
    quint64 inode = 0;
};

QByteArray encodeName(const QString &hostPath);

// False for a host name that does not survive decoding and encoding (not valid UTF-8):
// such a name cannot be named again from its QString.
bool nameRoundTrips(const QByteArray &rawName);

FileStatus linkStatus(const QString &hostPath);   // lstat
FileStatus statusOf(const struct stat &st);       // of a status already read
FileStatus targetStatus(const QString &hostPath); // stat, follows links
// The host path of a DOS path for reading (resolveForRead) and the status of what it names,
// following a link: one status call for a path that exists as written. *hostPath is empty,
// with the DOS error left in lastError(), when the path cannot be resolved.
FileStatus statusForRead(const QString &dosPath, QString *hostPath);
// The same for writing (resolveForWrite): the last name exactly as given.
FileStatus statusForWrite(const QString &dosPath, QString *hostPath);
// The status of what a DOS path names, read without regard to case; false, with the DOS error
// left in lastError(), when there is nothing.
bool targetStatusOfDosPath(const QString &dosPath, QString *hostPath, FileStatus *status);

// The folder's entry names (without "." and ".."), or the errno of the failure.
struct FolderEntries
{
    QStringList names;
    QList<unsigned char> kinds; // each name's d_type (DT_UNKNOWN where the file system gives none)
    QStringList unnamed;        // names that are no UTF-8, as far as they can be shown
    int error = 0;
};
FolderEntries readFolder(const QString &hostFolder);
// A kind that readdir names and that no search returns: no status call needs to say so.
bool isSpecialKind(unsigned char kind);
// The entries of the folder a DOS path names for reading (resolveForRead), and its host path:
// a folder that can be read under the exact path is the one a look-up finds, so no status
// call comes first. *hostFolder is empty when the path cannot be resolved.
FolderEntries readFolderOfDosPath(const QString &dosFolder, QString *hostFolder);
// The entries of a folder whose names equal name without regard to ASCII case, as readFolder
// would give them, up to two: enough to tell the one match from several. None when the folder
// cannot be read. Nothing is decoded but what matches.
QStringList caseMatches(const QString &hostFolder, const QString &name);
// The same, nullopt when the folder cannot be read: an answer tells that the host path leads
// to a folder.
std::optional<QStringList> readCaseMatches(const QString &hostFolder, const QString &name);

// What tells that a folder's names are still those read: the same folder, neither modified
// nor changed since (nanoseconds, as the file system keeps them).
struct FolderStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    qint64 modified = 0; // ns since the epoch
    qint64 changed = 0;
    bool operator==(const FolderStamp &) const = default;
};
// Of the folder a host path names, following a link as opening it does; nullopt when it
// cannot be read.
std::optional<FolderStamp> folderStamp(const QString &hostFolder);

// A folder held open while its entries are looked at: each entry's status is read relative to
// the open folder, so the kernel does not walk the folder's whole path again for every entry.
class OpenFolder
{
public:
    explicit OpenFolder(const QString &hostFolder);
    ~OpenFolder();
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;

    // errno when the folder could not be opened (ENOTDIR when it is no folder), else 0.
    int error() const { return m_error; }
    // Its entries, as readFolder reads them.
    FolderEntries entries() const;
    // The same without the test hook of FaultInjection.h, which only the window thread reads.
    FolderEntries entriesUnhooked() const;
    std::optional<FolderStamp> stamp() const;
    // Whether its file system shows every change of it in its stamp at once (FolderNames.h).
    bool stampShowsEveryChange() const;
    FileStatus linkStatus(const QString &name) const;   // lstat of an entry
    FileStatus targetStatus(const QString &name) const; // stat of an entry, follows links

private:
    QString m_hostFolder;
    int m_fd = -1;
    int m_error = 0;
};

QString joinPath(const QString &folder, const QString &name);
QString fileName(const QString &hostPath);

bool ownerMayWrite(mode_t mode);

// Reads a whole file that is a regular one (also through a link). A FIFO, a device or a
// folder in its place is refused without blocking: reading a FIFO would hang, a link to
// /dev/zero would fill the memory. False with the errno (EINVAL for no regular file).
bool readRegularFile(const QString &hostPath, QByteArray *bytes, int *error);

} // namespace DosFs::Host
