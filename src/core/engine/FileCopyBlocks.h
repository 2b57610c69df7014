#pragma once

#include <QtGlobal>

#include <memory>

// One block of a copy: how many bytes reached the target, and why the copy must end, if so.
struct CopyBlock
{
    enum End {
        More,       // go on
        EndOfFile,  // the source gave no more bytes
        TargetFull, // the target took fewer bytes than it was given (a full disk)
        ReadError,
        WriteError,
    };

    qint64 bytes = 0;
    End end = More;
    int error = 0; // errno of a read or write error
};

// Moves the bytes of one open file to another, block by block: in the kernel
// (copy_file_range) where the file systems allow it, else through a buffer of our own.
class BlockCopier
{
public:
    static constexpr qint64 bufferSize = 1024 * 1024;
    // Below this size the buffer is quicker than the kernel's copy, whose set-up dominates.
    static constexpr qint64 kernelCopyFrom = 1024 * 1024;

    BlockCopier(int sourceFd, int targetFd, qint64 expectedSize);
    ~BlockCopier();
    BlockCopier(const BlockCopier &) = delete;
    BlockCopier &operator=(const BlockCopier &) = delete;

    // Copies up to `length` bytes; `copied` is what reached the target so far.
    CopyBlock copy(qint64 length, qint64 copied);

private:
    CopyBlock kernelCopy(qint64 length);
    // copied: the bytes that reached the target before; -1 when not known.
    CopyBlock bufferCopy(qint64 length, qint64 copied);
    bool sourceAtEnd();

    int m_source;
    int m_target;
    qint64 m_expected;
    bool m_inKernel = true;
};

// Chooses the length of the next block so that the stop poll after each block comes about
// every 50 ms on any medium: longer blocks while they go quickly, shorter ones (down to the
// 8 KB of a floppy's era) when they are slow.
class BlockPacer
{
public:
    static constexpr qint64 minimum = 8 * 1024;
    static constexpr qint64 initial = 64 * 1024;
    static constexpr qint64 maximum = 64 * 1024 * 1024;

    qint64 next() const { return m_length; }
    // How long the last block of next() bytes took.
    void record(qint64 nanoseconds);

private:
    qint64 m_length = initial;
};
