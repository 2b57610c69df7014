#include "core/engine/FileCopyBlocks.h"

#include "core/engine/FileCopyFaults.h"

#include <cerrno>
#include <unistd.h>

namespace {

constexpr qint64 kQuickBlock = 25'000'000; // ns
constexpr qint64 kSlowBlock = 100'000'000;

bool isTargetFull(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

// The kernel cannot copy between these files; the buffer can.
bool kernelCopyUnsupported(int error)
{
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP
           || error == EBADF || error == EPERM || error == ETXTBSY;
}

CopyBlock failed(CopyBlock::End end, int error)
{
    CopyBlock block;
    block.end = end;
    block.error = error;
    return block;
}

} // namespace

BlockCopier::BlockCopier(int sourceFd, int targetFd, qint64 expectedSize)
    : m_source(sourceFd), m_target(targetFd), m_expected(expectedSize),
      m_inKernel(expectedSize >= kernelCopyFrom)
{
}

BlockCopier::~BlockCopier() = default;

CopyBlock BlockCopier::copy(qint64 length, qint64 copied)
{
    const FileCopyFaults::Faults &faults = FileCopyFaults::installed();
    if (const int error = faults.read ? faults.read(copied) : 0)
        return failed(CopyBlock::ReadError, error);
    if (const int error = faults.write ? faults.write(copied) : 0)
        return failed(isTargetFull(error) ? CopyBlock::TargetFull : CopyBlock::WriteError, error);
    return m_inKernel && !faults.bufferOnly ? kernelCopy(length) : bufferCopy(length, copied);
}

CopyBlock BlockCopier::kernelCopy(qint64 length)
{
    for (;;) {
        const ssize_t n =
            ::copy_file_range(m_source, nullptr, m_target, nullptr, size_t(length), 0);
        if (n > 0) {
            CopyBlock block;
            block.bytes = n;
            return block;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && isTargetFull(errno))
            return failed(CopyBlock::TargetFull, errno);
        if (n == 0 && sourceAtEnd()) {
            CopyBlock block;
            block.end = CopyBlock::EndOfFile;
            return block;
        }
        // Zero is the end of the file, or a file whose size is no guide (as in /proc):
        // the buffer tells which. An error is asked again through the buffer, which also
        // tells whether reading or writing failed.
        if (n < 0 && !kernelCopyUnsupported(errno) && errno != EIO)
            return failed(CopyBlock::ReadError, errno);
        m_inKernel = false;
        return bufferCopy(length, -1);
    }
}

// One byte read tells the end of a file from a file whose size is no guide; the byte is put
// back for the buffer to copy.
bool BlockCopier::sourceAtEnd()
{
    char probe = 0;
    ssize_t got = -1;
    do {
        got = ::read(m_source, &probe, 1);
    } while (got < 0 && errno == EINTR);
    if (got == 0)
        return true;
    if (got > 0)
        ::lseek(m_source, -1, SEEK_CUR);
    return false;
}

// One buffer serves every copy: the program copies one file at a time.
static char *copyBuffer()
{
    static const std::unique_ptr<char[]> buffer(new char[size_t(BlockCopier::bufferSize)]);
    return buffer.get();
}

CopyBlock BlockCopier::bufferCopy(qint64 length, qint64 copied)
{
    char *const buffer = copyBuffer();
    const size_t wanted = size_t(std::min(length, bufferSize));
    ssize_t got = -1;
    do {
        got = ::read(m_source, buffer, wanted);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        return failed(CopyBlock::ReadError, errno);
    CopyBlock block;
    if (got == 0) {
        block.end = CopyBlock::EndOfFile;
        return block;
    }
    while (block.bytes < got) {
        const ssize_t put = ::write(m_target, buffer + block.bytes, size_t(got - block.bytes));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && !isTargetFull(errno)) {
            block.end = CopyBlock::WriteError;
            block.error = errno;
            return block;
        }
        if (put <= 0) {
            block.end = CopyBlock::TargetFull;
            return block;
        }
        block.bytes += put;
    }
    // A short read that brings the file to its listed size is its end: a file that grows
    // after it fails the size check after the copy as it would fail at a further read.
    if (copied >= 0 && size_t(got) < wanted && copied + got == m_expected)
        block.end = CopyBlock::EndOfFile;
    return block;
}

void BlockPacer::record(qint64 nanoseconds)
{
    if (nanoseconds < kQuickBlock)
        m_length = std::min(m_length * 2, maximum);
    else if (nanoseconds > kSlowBlock)
        m_length = std::max(m_length / 2, minimum);
}
