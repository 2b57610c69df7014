/*
 * Checks the table from host errno values to DOS error codes, where several host errors may share
 * one code and 0 stays deNone.
 */
#include "platform/dosfs/DosErrors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(DosErrors, HostErrorsMapToTheCodesCallersReport)
{
    // ENOTEMPTY is listed with the permission errors: removing a full folder is reported as access
    // denied, with no code of its own.
    const std::pair<int, int> cases[] = {
        {0, DosFs::deNone},
        {ENOENT, DosFs::deFileNotFound},
        {ENOTDIR, DosFs::dePathNotFound},
        {EACCES, DosFs::deAccessDenied},
        {EPERM, DosFs::deAccessDenied},
        {ENOTEMPTY, DosFs::deAccessDenied},
        {ENXIO, DosFs::deInvalidDrive},
        {EBUSY, DosFs::deSharingViolation},
        {ETXTBSY, DosFs::deSharingViolation},
        {ESTALE, DosFs::deBadNetPath},
        {EEXIST, DosFs::deFileExists},
        {ENOSPC, DosFs::deDiskFull},
        {EDQUOT, DosFs::deDiskFull},
        {EROFS, DosFs::deWriteProtect},
        {EXDEV, DosFs::deNotSameDevice},
    };
    for (const auto &[err, dosError] : cases)
        EXPECT_EQ(DosFs::errnoToDosError(err), dosError) << "errno " << err;
}

} // namespace
