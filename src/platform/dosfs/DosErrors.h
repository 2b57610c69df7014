#pragma once

// DOS error codes, as the program's callers report them.
namespace DosFs {

enum DosError : int {
    deNone = 0,
    deFileNotFound = 2,
    dePathNotFound = 3,
    deTooManyOpenFiles = 4,
    deAccessDenied = 5,
    deNotEnoughMemory = 8,
    deInvalidDrive = 15,
    deNotSameDevice = 17,
    deNoMoreFiles = 18,
    deWriteProtect = 19,
    deSharingViolation = 32,
    deBadNetPath = 53,
    deFileExists = 80,
    deInvalidParameter = 87,
    deDiskFull = 112,
};

// The DOS error code that stands for a host errno value; 5 (access denied) for the rest.
int errnoToDosError(int err);

// The DOS error code of the last failed call of this layer, 0 after a call that succeeded.
int lastError();
void setLastError(int dosError);

} // namespace DosFs
