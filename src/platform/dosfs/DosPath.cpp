#include "platform/dosfs/DosPath.h"

#include "platform/dosfs/DosErrors.h"
#include "platform/dosfs/DosNameFold.h"
#include "platform/dosfs/DriveTable.h"
#include "platform/dosfs/HostFile.h"

#include <QDir>

#include <optional>

namespace DosFs {

namespace {

const QChar backslash = QLatin1Char('\\');

// The names of a path below its root; a single trailing backslash is allowed.
std::optional<QStringList> splitNames(const QString &rest)
{
    if (rest.isEmpty())
        return QStringList();
    QStringList names = rest.split(backslash);
    if (names.constLast().isEmpty())
        names.removeLast();
    if (names.contains(QString()))
        return std::nullopt;
    return names;
}

// Applies "." and ".." to the names from 'first' on; ".." stops at the first kept name.
QStringList applyDots(const QStringList &names, qsizetype first)
{
    QStringList result = names.mid(0, first);
    for (qsizetype i = first; i < names.size(); ++i) {
        const QString &name = names.at(i);
        if (name == QLatin1String("."))
            continue;
        if (name == QLatin1String("..")) {
            if (result.size() > first)
                result.removeLast();
            continue;
        }
        result.append(name);
    }
    return result;
}

DosLocation failure(int error)
{
    DosLocation location;
    location.error = error;
    return location;
}

DosLocation locateUncPath(const QString &rest)
{
    const std::optional<QStringList> names = splitNames(rest);
    if (!names || names->size() < 2)
        return failure(dePathNotFound);
    for (qsizetype i = 0; i < 2; ++i) {
        if (names->at(i) == QLatin1String(".") || names->at(i) == QLatin1String(".."))
            return failure(dePathNotFound);
    }
    const QStringList normalized = applyDots(*names, 2);
    const auto share = DriveTable::current().findShare(normalized);
    if (!share)
        return failure(deBadNetPath);
    return DosLocation{share->hostFolder, normalized.mid(share->componentCount), 0};
}

DosLocation locateDrivePath(const QString &path)
{
    if (path.size() < 2 || path.at(1) != QLatin1Char(':'))
        return failure(dePathNotFound);
    const QString rest = path.mid(2);
    if (!rest.isEmpty() && rest.at(0) != backslash)
        return failure(dePathNotFound); // drive-relative paths have no meaning here
    const std::optional<QStringList> names = splitNames(rest.mid(1));
    if (!names)
        return failure(dePathNotFound);
    const QChar letter = path.at(0).toUpper();
    if (letter < QLatin1Char('A') || letter > QLatin1Char('Z'))
        return failure(dePathNotFound);
    const std::optional<DriveInfo> drive = DriveTable::current().drive(letter);
    if (!drive)
        return failure(deInvalidDrive);
    return DosLocation{drive->hostFolder, applyDots(*names, 0), 0};
}

// The entry of the folder whose name equals the given one without regard to case, when
// there is exactly one.
std::optional<QString> uniqueCaseMatch(const QString &hostFolder, const QString &name)
{
    const QStringList matches = Host::caseMatches(hostFolder, name);
    if (matches.size() != 1)
        return std::nullopt;
    return matches.first();
}

QString joinedPath(const DosLocation &location, qsizetype count)
{
    QString path = location.hostRoot;
    for (qsizetype i = 0; i < count; ++i) {
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        path += location.components.at(i);
    }
    return path;
}

// Whether dosPath[begin, end) is a name that stands for itself: not empty, "." or "..".
bool isPlainName(const QString &dosPath, qsizetype begin, qsizetype end)
{
    const qsizetype length = end - begin;
    if (length == 0)
        return false;
    if (length > 2)
        return true;
    for (qsizetype i = begin; i < end; ++i) {
        if (dosPath.at(i) != QLatin1Char('.'))
            return true;
    }
    return false;
}

// The exact host path of a plain drive path (C:\DATA\FILE.TXT: no "." or "..", no empty
// name, no slash, no NUL), which nearly every path of a run is, without splitting it into
// names; *count is the number of names. nullopt for anything else, which locateDosPath takes.
std::optional<QString> plainExactPath(const QString &dosPath, qsizetype *count)
{
    const qsizetype size = dosPath.size();
    if (size < 3 || dosPath.at(1) != QLatin1Char(':') || dosPath.at(2) != backslash)
        return std::nullopt;
    const QChar letter = dosPath.at(0).toUpper();
    if (letter < QLatin1Char('A') || letter > QLatin1Char('Z'))
        return std::nullopt;
    const qsizetype end = (size > 3 && dosPath.at(size - 1) == backslash) ? size - 1 : size;
    if (end == 3 && size > 3)
        return std::nullopt; // C:\\ holds an empty name
    qsizetype names = 0;
    qsizetype begin = 3;
    for (qsizetype i = 3; i <= end && end > 3; ++i) {
        if (i < end) {
            const QChar c = dosPath.at(i);
            if (c == QLatin1Char('/') || c.isNull())
                return std::nullopt;
            if (c != backslash)
                continue;
        }
        if (!isPlainName(dosPath, begin, i))
            return std::nullopt;
        ++names;
        begin = i + 1;
    }
    const std::optional<DriveInfo> drive = DriveTable::current().drive(letter);
    if (!drive)
        return std::nullopt;
    *count = names;
    if (names == 0)
        return drive->hostFolder;
    QString path;
    path.reserve(drive->hostFolder.size() + 1 + end - 3);
    path += drive->hostFolder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    const qsizetype first = path.size();
    path += QStringView(dosPath).sliced(3, end - 3);
    for (qsizetype i = first; i < path.size(); ++i) {
        if (path.at(i) == backslash)
            path[i] = QLatin1Char('/');
    }
    return path;
}

// exactMissing: the exact path was just found missing. Were it there as a link that leads
// nowhere, its folder's case-blind look-up would find it and give the exact path all the same.
QString resolve(const QString &dosPath, bool lastNameExact, bool exactMissing = false)
{
    // Most paths exist exactly as written: one look-up answers for every component.
    bool exactLookedAt = exactMissing;
    qsizetype plainCount = 0;
    if (const std::optional<QString> exact = plainExactPath(dosPath, &plainCount);
        exact && !exactLookedAt) {
        const qsizetype mustExist = lastNameExact ? plainCount - 1 : plainCount;
        if (mustExist > 0) {
            const QString exactPath =
                lastNameExact ? exact->left(exact->lastIndexOf(QLatin1Char('/'))) : *exact;
            if (Host::linkStatus(exactPath).exists) {
                setLastError(deNone);
                return *exact;
            }
            exactLookedAt = true;
        }
    }

    const DosLocation location = locateDosPath(dosPath);
    setLastError(location.error);
    if (!location.isValid())
        return {};
    const qsizetype count = location.components.size();
    const qsizetype mustExist = lastNameExact ? count - 1 : count;
    const QString exactPath = joinedPath(location, mustExist);
    if (mustExist > 0 && !exactLookedAt && Host::linkStatus(exactPath).exists) {
        return lastNameExact ? Host::joinPath(exactPath, location.components.last()) : exactPath;
    }

    // A name missing from a folder that exists as written: only that name is looked for. A
    // folder that can be read under its exact path exists as written; one that cannot is
    // looked at name by name.
    if (!lastNameExact && count >= 2) {
        const QString parent = joinedPath(location, count - 1);
        const QString &name = location.components.last();
        if (const std::optional<QStringList> matches = Host::readCaseMatches(parent, name))
            return Host::joinPath(parent, matches->size() == 1 ? matches->first() : name);
    }
    QString path = location.hostRoot;
    bool missing = false;
    for (qsizetype i = 0; i < count; ++i) {
        const QString &name = location.components.at(i);
        const QString exact = Host::joinPath(path, name);
        if (missing || (lastNameExact && i == count - 1) || Host::linkStatus(exact).exists) {
            path = exact;
            continue;
        }
        if (const std::optional<QString> match = uniqueCaseMatch(path, name)) {
            path = Host::joinPath(path, *match);
            continue;
        }
        path = exact;
        missing = true; // nothing below a missing folder exists either
    }
    return path;
}

bool isUnderFolder(const QString &path, const QString &folder)
{
    if (folder == QLatin1String("/"))
        return true;
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

QString relativeNames(const QString &path, const QString &folder)
{
    if (path == folder)
        return {};
    return path.mid(folder == QLatin1String("/") ? 1 : folder.size() + 1);
}

} // namespace

DosLocation locateDosPath(const QString &dosPath)
{
    if (dosPath.contains(QChar(0)))
        return failure(dePathNotFound);
    QString path = dosPath;
    path.replace(QLatin1Char('/'), backslash); // as the DOS kernel did; no host name holds one
    if (path.startsWith(QLatin1String("\\\\")))
        return locateUncPath(path.mid(2));
    return locateDrivePath(path);
}

QString exactHostPath(const QString &dosPath)
{
    qsizetype count = 0;
    if (std::optional<QString> exact = plainExactPath(dosPath, &count)) {
        setLastError(deNone);
        return *std::move(exact);
    }
    const DosLocation location = locateDosPath(dosPath);
    setLastError(location.error);
    if (!location.isValid())
        return {};
    return joinedPath(location, location.components.size());
}

QString resolveForRead(const QString &dosPath)
{
    return resolve(dosPath, false);
}

QString resolveMissingForRead(const QString &dosPath)
{
    return resolve(dosPath, false, true);
}

QString resolveForWrite(const QString &dosPath)
{
    return resolve(dosPath, true);
}

std::optional<QStringList> namesBelow(const QString &rootDosPath, const QString &dosPath)
{
    const DosLocation root = locateDosPath(rootDosPath);
    const DosLocation path = locateDosPath(dosPath);
    if (!root.isValid() || !path.isValid() || root.hostRoot != path.hostRoot
        || path.components.size() < root.components.size())
        return std::nullopt;
    for (qsizetype i = 0; i < root.components.size(); ++i) {
        if (!SameDosName(root.components.at(i), path.components.at(i)))
            return std::nullopt;
    }
    return path.components.mid(root.components.size());
}

QString resolveBelow(const QString &rootDosPath, const QString &dosPath)
{
    const std::optional<QStringList> names = namesBelow(rootDosPath, dosPath);
    if (!names)
        return {};
    QString path = resolveForRead(rootDosPath);
    if (path.isEmpty())
        return {};
    for (const QString &name : *names)
        path = Host::joinPath(path, name);
    return path;
}

QString toDosPath(const QString &hostPath)
{
    if (!isHostPath(hostPath))
        return {};
    const QString path = QDir::cleanPath(hostPath);
    const DriveTable &table = DriveTable::current();
    std::optional<QChar> bestLetter;
    qsizetype bestLength = -1;
    for (const QChar letter : table.letters()) {
        const QString folder = table.drive(letter)->hostFolder;
        if (isUnderFolder(path, folder) && folder.size() > bestLength) {
            bestLetter = letter;
            bestLength = folder.size();
        }
    }
    if (!bestLetter)
        return {};
    const QString names = relativeNames(path, table.drive(*bestLetter)->hostFolder);
    if (names.contains(backslash))
        return {};
    QString dosNames = names;
    dosNames.replace(QLatin1Char('/'), backslash);
    return QString(*bestLetter) + QLatin1String(":\\") + dosNames;
}

bool isHostPath(const QString &path)
{
    return path.startsWith(QLatin1Char('/'));
}

} // namespace DosFs
