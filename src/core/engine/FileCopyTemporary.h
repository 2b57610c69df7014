#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <sys/types.h>

// True for the name of a copy's temporary file (".~kv", twelve hex digits, ".tmp"): it is
// no file of the user's, and listings pass it over.
bool IsCopyTemporaryName(const QString &name);

// The new file a copy writes into, beside its target: created under a name of our own that
// no listing shows, given the source's time, permissions and attributes, and then renamed
// over the target in one step. Until then the old target stays as it was; a copy that is
// given up removes only this file.
//
// For a target name that is free, the file is made without a name where the file system can
// (O_TMPFILE) and linked under the target's name when it is complete: a killed copy leaves
// nothing behind, and the folder changes once instead of twice.
class CopyTemporaryFile
{
public:
    CopyTemporaryFile() = default;
    ~CopyTemporaryFile();
    CopyTemporaryFile(const CopyTemporaryFile &) = delete;
    CopyTemporaryFile &operator=(const CopyTemporaryFile &) = delete;

    // Creates the file, readable and writable by its owner only, in a host folder; false
    // (errno set) when that cannot be done. `nameIsFree`: nothing was found under the
    // target's name just now.
    bool create(const QString &hostFolder, bool nameIsFree = false);
    int fd() const { return m_fd; }
    QString hostPath() const { return m_hostPath; }

    // Gives the open file a DOS time stamp, the permission bits (mode & 0777, less the write
    // bits for read-only) and the DOS attributes. Failures are not reported.
    void setStamp(qint32 dosTime);
    void setPermissionsAndAttributes(mode_t sourceMode, int dosAttributes);

    // Closes the file and renames it over the target host path (or links it there, when it
    // has no name and nothing took the name meanwhile); a link there is replaced itself,
    // never followed. False (and the file removed) when that fails.
    bool replace(const QString &targetHostPath);
    // Closes and removes the file; the removal never follows a link.
    void discard();
    // The errno of the last failed replace().
    int error() const { return m_error; }

private:
    bool createUnnamed(const QString &hostFolder);
    bool closeKeepingADescriptor();
    bool linkUnder(const QString &hostPath);
    bool nameInFolder();
    void closeFd();

    int m_fd = -1;
    int m_error = 0;
    QString m_hostPath; // empty while the file has no name
    QString m_folder;   // of a file without a name
    bool m_onLocalDisk = false;
};

QString MakeCopyTemporaryName();

// Removes from a host folder, among its names read just now, the temporary files of our naming
// that a killed run left there: those no running copy holds locked. Returns how many were
// removed.
int RemoveLeftCopyTemporaries(const QString &hostFolder, const QStringList &names);
