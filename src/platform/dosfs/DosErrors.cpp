/*
 * Translates host errno values into DOS codes and keeps the last code for callers to ask for after
 * a call.
 */
#include "platform/dosfs/DosErrors.h"

#include <cerrno>

namespace DosFs {

namespace {
// One value per thread, so a failure on one thread does not overwrite the code another is about to
// read.
thread_local int g_lastError = deNone;
}

int errnoToDosError(int err)
{
    switch (err) {
    case 0:
        return deNone;
    // ENOENT does not tell whether the file or its folder is missing, so callers that need code 3
    // must test for that before they come here.
    case ENOENT:
        return deFileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return dePathNotFound;
    case EMFILE:
    case ENFILE:
        return deTooManyOpenFiles;
    case ENOMEM:
        return deNotEnoughMemory;
    case ENXIO:
    case ENODEV:
        return deInvalidDrive;
    case EXDEV:
        return deNotSameDevice;
    case EROFS:
        return deWriteProtect;
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
        return deSharingViolation;
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ETIMEDOUT:
    case ECONNREFUSED:
        return deBadNetPath;
    case EEXIST:
        return deFileExists;
    case EINVAL:
        return deInvalidParameter;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return deDiskFull;
    default:
        return deAccessDenied;
    }
}

int lastError()
{
    return g_lastError;
}

void setLastError(int dosError)
{
    g_lastError = dosError;
}

} // namespace DosFs
