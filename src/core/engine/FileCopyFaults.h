#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// Hooks through which tests make a copy fail where the host cannot be made to fail for real
// (root opens every file; disks seldom break on request). Each returns 0 to let the call run.
namespace FileCopyFaults {

struct Faults
{
    // The DOS error with which the access test of a file fails (mode 0 read, 1 write).
    std::function<int(const QString &dosPath, int mode)> access;
    // The errno with which opening the source for reading fails.
    std::function<int(const QString &dosPath)> openSource;
    // The errno with which reading, or writing, the block after `copied` bytes fails.
    std::function<int(qint64 copied)> read;
    std::function<int(qint64 copied)> write;
    // The errno with which closing the written temporary file fails (a network file system
    // reports a failed write-back there).
    std::function<int()> close;
    // The free bytes of the target folder's file system, in place of measuring them.
    std::function<qint64(const QString &hostFolder)> freeSpace;
    // Copies through the buffer, as between file systems the kernel cannot copy between.
    bool bufferOnly = false;
    // Links a file made without a name through /proc, as a process must that may not link
    // a descriptor itself (no CAP_DAC_READ_SEARCH, on kernels before 6.10).
    bool linkThroughProc = false;
};

// Default-constructed faults remove every hook.
void install(Faults faults);
const Faults &installed();

} // namespace FileCopyFaults
