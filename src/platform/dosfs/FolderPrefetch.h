#pragma once

#include "platform/dosfs/HostFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <optional>

namespace DosFs {

// A folder read ahead: its entries and the status of each, as a search would read them.
struct PrefetchedFolder
{
    Host::FolderEntries entries;
    QList<Host::FileStatus> own;    // lstat, one per entries.names
    QList<Host::FileStatus> target; // stat where own is a link; empty status elsewhere
    bool stampShowsEveryChange = false;
    // Read for a walk into sub-folders alone: "." and ".."; own and target only of what such a
    // search looks at.
    std::array<Host::FileStatus, 2> dots;
};

// The names of a folder read ahead, with its stamp while it was read.
struct PrefetchedNames
{
    Host::FolderEntries entries;
    Host::FolderStamp stamp;
    bool stampShowsEveryChange = false;
};

// Worker threads read the folders of a walk ahead of it, in the order the walk lists them, so
// the status calls of the next folders run while the window thread compares and copies. They
// only read: every decision, message and write stays with the walk, and a folder the walk
// lists is taken from here only when its own status is still what it was while it was read
// ahead (anything created, deleted or renamed in it since changes that). Everything here is
// called from the window thread.
namespace FolderPrefetch {

struct Timing
{
    // A folder changed less long ago than this when it is read ahead is read by the walk:
    // its stamp could not show a change made in the same tick of the file system's clock
    // (two seconds on FAT).
    std::chrono::milliseconds settledAfter{2000};
    // What was read ahead longer ago than this when the walk comes to it is read again.
    std::chrono::milliseconds freshFor{500};
};

// The timing of every start; tests shorten it, so that folders made just before a run are read
// ahead.
Timing timing();
void setTiming(const Timing &timing);

// Starts reading the host folders ahead, a few at a time; ends what was started before.
void start(const QStringList &hostFolders);
// Ends the reading and frees what was not taken; a reader still at a folder ends after it.
void stop();
// Returns when the readers have read every folder they may read before the walk goes on.
void waitForReaders();
// The folder as read ahead, when it was among the folders started and has not been taken
// yet; waits while a worker is reading it. nullopt when it was not read ahead (or not fully),
// or when it changed since: the caller reads it itself.
std::optional<PrefetchedFolder> take(const QString &hostFolder);
// The names of a folder as read ahead and its stamp then, leaving the folder to be taken; as
// take, it waits while a worker is reading it, and gives nullopt where take would.
std::optional<PrefetchedNames> names(const QString &hostFolder);

} // namespace FolderPrefetch

// Reads ahead for as long as it lives.
class FolderPrefetchScope
{
public:
    explicit FolderPrefetchScope(const QStringList &hostFolders)
    {
        FolderPrefetch::start(hostFolders);
    }
    ~FolderPrefetchScope() { FolderPrefetch::stop(); }
    FolderPrefetchScope(const FolderPrefetchScope &) = delete;
    FolderPrefetchScope &operator=(const FolderPrefetchScope &) = delete;
};

} // namespace DosFs
