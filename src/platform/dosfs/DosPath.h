#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// DOS paths (C:\DATA\FILE.TXT, \\SERVER\SHARE\DIR) and the host paths they stand for.
namespace DosFs {

struct DosLocation
{
    QString hostRoot;       // the host folder of the drive or share
    QStringList components; // the names below it, "." and ".." already applied
    int error = 0;          // 3 malformed path, 15 drive not mapped, 53 share not reachable

    bool isValid() const { return error == 0; }
};

// Splits a DOS path into its drive's (or share's) host folder and the names below it.
// "..\" never leads above the root, as on DOS. A trailing backslash is allowed.
DosLocation locateDosPath(const QString &dosPath);

// The host path for looking up: each existing name is taken exactly, else the one entry of
// its folder that matches without regard to case; a name that does not exist keeps its case.
// Empty for a malformed path or one on a drive that is not mapped (lastError() tells which).
QString resolveForRead(const QString &dosPath);
// The same for a path whose exact host path was just found missing (ENOENT): only another
// case of a name can answer.
QString resolveMissingForRead(const QString &dosPath);

// The host path with every name taken exactly as written, without a look at the disk; empty
// as resolveForRead. Whatever exists under this path is what resolveForRead and
// resolveForWrite find, so a look-up may try it first and resolve only when nothing is there.
QString exactHostPath(const QString &dosPath);

// Like resolveForRead for the folders, but the last name exactly as given, so that a write
// or a deletion never reaches a file whose name differs only in case.
QString resolveForWrite(const QString &dosPath);

// The names of a DOS path below a folder, when it lies below that folder (compared by the folding
// rule); nullopt when it does not. A trailing backslash is allowed on either.
std::optional<QStringList> namesBelow(const QString &rootDosPath, const QString &dosPath);

// The host path of a folder or file below a root: the root looked up as for reading, every
// name below it exactly as given. A run's target folders belong to the source folder that
// names them exactly; the file system alone decides whether another case answers. Empty
// when the root cannot be resolved or the path is not below it.
QString resolveBelow(const QString &rootDosPath, const QString &dosPath);

// The DOS path of an absolute host path, by the drive whose folder is its longest prefix
// (the first letter on a tie); empty when no drive maps it, when it is not absolute, or when
// a name holds a backslash and so cannot be named in DOS form.
QString toDosPath(const QString &hostPath);

bool isHostPath(const QString &path);

} // namespace DosFs
