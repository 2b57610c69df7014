#pragma once

#include "core/engine/RunState.h"
#include "engine/FileListingEntries.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class TFileListBox;

// Sum of the sizes of the entries that the last archive listing put into its file list.
inline qint64 &ArchiveBytesListed = RunState.ArchiveBytesListed;

// The file listing's way in for one archive entry: it filters the entry like a file on disk
// and, when it passes, adds it to the side's list; true when it was added. The entry's name
// is bare and folder ends in a backslash, so the two never name a file outside the folder.
using ArchiveEntryHandler =
    std::function<bool(const QString &name, const QString &folder, TListSide side, qint64 size,
                       qint32 time, int attr, qint64 packedSize)>;

// Until a handler is installed no entry reaches a list. An empty function removes it.
void SetArchiveEntryHandler(ArchiveEntryHandler handler);

// Lists the archive of the side's folder into the side's file list, in archive view.
void ShowArchiveListing(TListSide side);

// Lists the kit's current archive (ZipFileName) into list, the file list of the side in the
// kit's Tag, through the masks a listing from disk takes and the listing's filter; returns
// the list's count. Lists nothing while the kit is busy with another operation.
int BuildArchiveListing(TFileListBox *list);

// One entry of a running listing, as the kit gives it: the bare name goes to the listing's
// handler; a name that is no file of the folder ("", ".", "..") is passed over.
void ListArchiveEntry(const QString &entryName, qint64 size, qint64 packedSize, int attributes,
                      qint32 dosDateTime);
