/*
 * Hooks the program's DOS path and attribute functions into the ZIP kit as three callbacks, so the
 * kit itself can work on host paths.
 */
#include "platform/zipkit/ZipKitDosFs.h"

#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosPath.h"
#include "platform/zipkit/ZipKit.h"

namespace {

QString hostPathOf(const QString &path, bool forWrite)
{
    // An empty path or one already in host form passes through unresolved.
    if (path.isEmpty() || DosFs::isHostPath(path))
        return path;
    return forWrite ? DosFs::resolveForWrite(path) : DosFs::resolveForRead(path);
}

int readAttributes(const QString &hostPath)
{
    const QString dosPath = DosFs::toDosPath(hostPath);
    const int attributes = dosPath.isEmpty() ? -1 : DosFs::fileGetAttr(dosPath);
    // A file with no DOS path, or whose attributes cannot be read, counts as a plain archive file.
    return attributes < 0 ? DosFs::faArchive : attributes;
}

bool writeAttributes(const QString &hostPath, int attributes)
{
    const QString dosPath = DosFs::toDosPath(hostPath);
    return !dosPath.isEmpty() && DosFs::fileSetAttr(dosPath, attributes);
}

} // namespace

void ConnectZipKitToDosFs()
{
    ZipKit::setPathResolver(hostPathOf);
    ZipKit::setAttributeReader(readAttributes);
    ZipKit::setAttributeWriter(writeAttributes);
}
