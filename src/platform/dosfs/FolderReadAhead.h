#pragma once

#include "platform/dosfs/FolderPrefetch.h"
#include "platform/dosfs/HostFile.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

// What the read-ahead of a run's listings and that of a walk's tree share: the slot of a
// folder, reading it with its stamp, the test of what was read, and the reader threads.
namespace DosFs::ReadAhead {

enum class SlotState { Waiting, Reading, Read, Taken };

struct Slot
{
    QString hostFolder;
    SlotState state = SlotState::Waiting;
    std::optional<PrefetchedFolder> folder;
    Host::FolderStamp stamp;
    std::chrono::steady_clock::time_point readFrom;
};

// A change of a folder's names shows in its stamp only where the file system's clock has
// ticked since the change before: a folder changed just before it is read ahead is read by
// the walk itself. Times ahead of this clock (a server's) count as just changed.
bool settled(const Host::FolderStamp &stamp, const FolderPrefetch::Timing &timing);

// Reads a folder with its stamp: lookAt(folder, entries, ahead) looks at what it needs of the
// entries and fills ahead, false where an entry cannot be looked at. nullopt where anything
// failed, or the folder changed meanwhile or just before, so that the walk meets it itself.
template<typename LookAt>
std::optional<PrefetchedFolder> readStamped(const QString &hostFolder,
                                            const FolderPrefetch::Timing &timing,
                                            Host::FolderStamp *stamp, LookAt lookAt)
{
    const Host::OpenFolder folder(hostFolder);
    if (folder.error())
        return std::nullopt;
    const std::optional<Host::FolderStamp> before = folder.stamp();
    if (!before)
        return std::nullopt;
    Host::FolderEntries entries = folder.entriesUnhooked();
    if (entries.error)
        return std::nullopt;
    PrefetchedFolder ahead;
    if (!lookAt(folder, entries, ahead))
        return std::nullopt;
    if (folder.stamp() != before || !settled(*before, timing))
        return std::nullopt;
    *stamp = *before;
    return ahead;
}

// Whether what was read ahead still stands for its folder: read recently (a file rewritten in
// place leaves the folder's stamp as it was), and the stamp unchanged.
bool stillAsRead(const QString &hostFolder, const Host::FolderStamp &stamp,
                 std::chrono::steady_clock::time_point readFrom,
                 const FolderPrefetch::Timing &timing);

// Names the calling thread, so that top and perf tell the readers from the window thread.
void nameReaderThread();

// Starts detached readers that share the owner with the walk: a reader held up by a medium
// that does not answer holds up neither a Stop nor the end of the program.
template<typename Owner>
void startReaders(const std::shared_ptr<Owner> &owner, int count)
{
    for (int i = 0; i < count; ++i) {
        std::thread([owner] {
            nameReaderThread();
            owner->read();
        }).detach();
    }
}

} // namespace DosFs::ReadAhead
