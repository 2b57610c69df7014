#pragma once

#include "platform/dosfs/HostFile.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <optional>

namespace DosFs {

// While a FolderNamesScope lives, the names of each folder read on its thread are kept (also
// those a reader thread read ahead), so that the listing, a look-up without regard to case, the
// case test and the sweep of a copy's temporaries in one folder answer from one read. A kept
// folder answers only while its path still leads to the same folder with the same stamp
// (anything created, deleted or renamed in it changes that); only when it had settled when it
// was read, since a change made in the same tick of the file system's clock would not show in
// the stamp (two seconds on FAT); and only on a file system whose stamps show a change at once.
// Every write of ours that can add, remove or rename a name (DosFs, the copy's temporaries, the
// ZIP kit) forgets what was kept. The scope is meant for a few reads close together (one folder
// pair), never for a whole run; scopes opened inside one add nothing to it.
class FolderNamesScope
{
public:
    FolderNamesScope();
    ~FolderNamesScope();
    FolderNamesScope(const FolderNamesScope &) = delete;
    FolderNamesScope &operator=(const FolderNamesScope &) = delete;

private:
    friend struct FolderNamesAccess;
    struct Kept
    {
        Host::FolderStamp stamp;
        Host::FolderEntries entries;
    };
    QHash<QString, Kept> m_kept; // by host folder, without a trailing slash
};

namespace FolderNames {

// How long a folder must be left unchanged before its names may be kept; tests shorten it.
std::chrono::milliseconds settledAfter();
void setSettledAfter(std::chrono::milliseconds settled);

// Whether a scope is open on this thread.
bool active();
// How many reads on this thread were answered from kept names so far (for tests).
int answered();
// Whether the file system of an open folder shows every change of a folder in its stamp at
// once: a local one of the kernel's own. A network or FUSE file system may answer a status
// from a cache, so its folders are always read again.
bool stampsShowEveryChange(int folderFd);
// The entries kept for a host folder whose stamp, read now, is still the kept one.
std::optional<Host::FolderEntries> lookUp(const QString &hostFolder);
// The same for a folder whose current stamp the caller has read (of a folder it holds open).
std::optional<Host::FolderEntries> lookUp(const QString &hostFolder,
                                          const Host::FolderStamp &current);
// The time a read starts, taken before the folder's stamp is read, in ns since the epoch.
qint64 readStart();
// Keeps a folder's entries read after readStart, when the folder had settled by then.
void keep(const QString &hostFolder, const Host::FolderStamp &stamp, qint64 readStart,
          const Host::FolderEntries &entries);
// A name was created, deleted or renamed: nothing kept may answer any more.
void forgetAll();

} // namespace FolderNames

} // namespace DosFs
