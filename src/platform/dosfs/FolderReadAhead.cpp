/*
 * Judges by clocks and folder stamps whether names and statuses read ahead may still stand in for
 * a fresh read, and labels the threads that do the reading.
 */
#include "platform/dosfs/FolderReadAhead.h"

#include <pthread.h>

namespace DosFs::ReadAhead {

bool settled(const Host::FolderStamp &stamp, const FolderPrefetch::Timing &timing)
{
    const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const qint64 limit = now - std::chrono::nanoseconds(timing.settledAfter).count();
    return stamp.modified < limit && stamp.changed < limit;
}

bool stillAsRead(const QString &hostFolder, const Host::FolderStamp &stamp,
                 std::chrono::steady_clock::time_point readFrom,
                 const FolderPrefetch::Timing &timing)
{
    const auto age = std::chrono::steady_clock::now() - readFrom;
    // The age is tested first, so a result older than freshFor costs no status call. A folder that
    // is gone gives nullopt, which equals no stamp.
    return age <= timing.freshFor && Host::folderStamp(hostFolder) == stamp;
}

void nameReaderThread()
{
    pthread_setname_np(pthread_self(), "kv-readahead");
}

} // namespace DosFs::ReadAhead
