#pragma once

#include "platform/dosfs/FolderPrefetch.h"

#include <QString>

#include <optional>

namespace DosFs {

// Reader threads walk a folder's tree ahead of the run's own walk into sub-folders, depth
// first as it goes, from as early as the folder is known (an unattended run's command line
// names it before the windows are made). Each reader reads what a search for sub-folders
// looks at and goes on into the sub-folders it found; they only read, and a folder is taken
// from here under the rules of FolderPrefetch (its stamp unchanged, read recently, not changed
// just before). Everything here is called from the window thread.
namespace FolderTreePrefetch {

// Starts reading the tree below a host folder; ends a tree read started before.
void start(const QString &hostRoot);
void stop();
// Whether the tree read running started at this host folder.
bool reads(const QString &hostRoot);
// The folder as a search for sub-folders reads it, when the readers have read it (a folder
// no reader has come to is read here, so that the readers go on below it); nullopt when it
// is no folder of the tree, was not fully read, or changed since.
std::optional<PrefetchedFolder> take(const QString &hostFolder);

} // namespace FolderTreePrefetch

// Reads a tree ahead for as long as it lives, unless one is read already from that folder;
// ends the tree read when it goes.
class FolderTreePrefetchScope
{
public:
    explicit FolderTreePrefetchScope(const QString &hostRoot)
    {
        if (!FolderTreePrefetch::reads(hostRoot))
            FolderTreePrefetch::start(hostRoot);
    }
    ~FolderTreePrefetchScope() { FolderTreePrefetch::stop(); }
    FolderTreePrefetchScope(const FolderTreePrefetchScope &) = delete;
    FolderTreePrefetchScope &operator=(const FolderTreePrefetchScope &) = delete;
};

} // namespace DosFs
