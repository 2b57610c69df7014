#pragma once

#include "core/engine/FileFilter.h"
#include "engine/FileListingEntries.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TMainSyncForm;

// Filters one file and, when it passes, adds it with its record to the side's file list.
// size, time (DOS date and time), attr (DOS attribute bits) and packedSize (-1 for a file on
// disk) describe the file; folder ends in a backslash. An excluded source file is listed on the
// Excluded page, a target file listed during a run on the UnMatched page. Returns true when the
// file was added; false with *error set when its stamp or a date label could not be read as a
// date.
bool AddFileEntry(const QString &name, const QString &folder, TListSide side, qint64 size,
                  qint32 time, int attr, qint64 packedSize, QString *error = nullptr);

// Every name the last listing of the source side found in its folder, whatever the filters
// said, with the entries it passed over for their kind or their name: a target item named
// like one of them has its source on disk, and is never unmatched.
const QSet<QString> &SourceNamesOnDisk();
// Of those, the entries passed over (links to folders, special files, names the platform
// cannot carry).
const QStringList &SourceEntriesPassedOver();

// The filter options as the main window's controls hold them now.
FileFilterOptions CurrentFilterOptions(const TMainSyncForm &form);

// The masks every listing of a pane takes, of a folder and of an archive alike: "*.*" while
// "Replicate Folders" is on, else the include field's masks (an empty field becomes "*.*" and
// blanks are dropped, as the field then shows).
QStringList ListingIncludeMasks(TMainSyncForm &form);
