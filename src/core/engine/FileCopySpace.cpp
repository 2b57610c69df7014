#include "core/engine/FileCopySpace.h"

#include "core/engine/FileCopyFaults.h"
#include "platform/dosfs/HostFile.h"

#include <limits>
#include <sys/statvfs.h>

bool NeedsFreeSpacePrompt(qint64 size, qint64 freeSpace)
{
    // The new file is written whole beside the old one before it replaces it.
    return freeSpace != -1 && size > freeSpace;
}

qint64 FreeSpaceOfFolder(const QString &hostFolder)
{
    const FileCopyFaults::Faults &faults = FileCopyFaults::installed();
    if (faults.freeSpace)
        return faults.freeSpace(hostFolder);
    struct statvfs fs;
    if (::statvfs(DosFs::Host::encodeName(hostFolder).constData(), &fs) != 0)
        return -1;
    const unsigned long long blockSize = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    const unsigned long long limit = std::numeric_limits<qint64>::max();
    if (blockSize && fs.f_bavail > limit / blockSize)
        return std::numeric_limits<qint64>::max();
    return qint64(fs.f_bavail * blockSize);
}
