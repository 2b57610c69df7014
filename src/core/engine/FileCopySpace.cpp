/*
 * Answers how much room a target folder has and whether a file fits in it. FreeSpaceForCopy() asks
 * an installed test hook first, else one static estimate, which calls measureFolder() when its
 * figure no longer serves. Each answer is charged to the estimate at once, so ask once per copy,
 * just before it.
 */
#include "core/engine/FileCopySpace.h"

#include "core/engine/FileCopyFaults.h"
#include "platform/dosfs/DeferredClose.h"
#include "platform/dosfs/HostFile.h"

#include <QElapsedTimer>

#include <limits>
#include <sys/statvfs.h>

namespace {

constexpr qint64 kDefaultBlock = 4096;

FreeSpaceEstimate::Measure measureFolder(const QString &hostFolder)
{
    FreeSpaceEstimate::Measure measure;
    // Blocks of replaced files count as free only once their deferred closes are done.
    DosFs::DeferredClose::waitUntilClosed();
    struct statvfs fs;
    if (::statvfs(DosFs::Host::encodeName(hostFolder).constData(), &fs) != 0)
        return measure;
    const unsigned long long blockSize = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    const unsigned long long limit = std::numeric_limits<qint64>::max();
    measure.blockSize = qint64(std::min(blockSize, limit));
    // Dividing first keeps the product from overflowing; a zero block size gives zero free bytes.
    if (blockSize && fs.f_bavail > limit / blockSize)
        measure.freeSpace = std::numeric_limits<qint64>::max();
    else
        measure.freeSpace = qint64(fs.f_bavail * blockSize);
    return measure;
}

// What a file of `size` bytes can take: its blocks, and two more for its entry and attributes.
qint64 spaceTaken(qint64 size, qint64 blockSize)
{
    const qint64 block = blockSize > 0 && blockSize <= (1 << 30) ? blockSize : kDefaultBlock;
    const qint64 blocks = size / block + (size % block ? 1 : 0);
    if (blocks > std::numeric_limits<qint64>::max() / block - 2)
        return std::numeric_limits<qint64>::max();
    // With 4096-byte blocks, 5000 bytes fill two and are charged as four, 16384 bytes.
    return (blocks + 2) * block;
}

} // namespace

bool NeedsFreeSpacePrompt(qint64 size, qint64 freeSpace)
{
    // The new file is written whole beside the old one before it replaces it.
    return freeSpace != -1 && size > freeSpace;
}

qint64 FreeSpaceEstimate::freeSpaceFor(const QString &hostFolder, qint64 size, qint64 nowMs)
{
    // With 3 GiB left, a file of up to 2 GiB passes without a new measure.
    const bool ample = m_known && hostFolder == m_folder && nowMs - m_measuredAt <= freshForMs
                       && m_left - margin >= size;
    qint64 freeSpace = m_left;
    if (!ample) {
        const Measure measure = m_measurer(hostFolder);
        m_known = measure.freeSpace != -1;
        m_folder = hostFolder;
        m_measuredAt = nowMs;
        m_left = measure.freeSpace;
        m_blockSize = measure.blockSize;
        freeSpace = measure.freeSpace;
    }
    // The caller gets the figure from before this charge. An unknown one stays -1 and uncharged,
    // and the next call measures again.
    if (m_known) {
        const qint64 taken = spaceTaken(size, m_blockSize);
        m_left = m_left > taken ? m_left - taken : 0;
    }
    return freeSpace;
}

qint64 FreeSpaceForCopy(const QString &hostFolder, qint64 size)
{
    const FileCopyFaults::Faults &faults = FileCopyFaults::installed();
    if (faults.freeSpace)
        return faults.freeSpace(hostFolder);
    static FreeSpaceEstimate estimate(measureFolder);
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return estimate.freeSpaceFor(hostFolder, size, clock.elapsed());
}
