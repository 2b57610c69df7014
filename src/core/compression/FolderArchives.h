#pragma once

#include "platform/zipkit/ZipKit.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The naming rule of folder archives, the attributes their entries show and which files a
// consolidation keeps; no window here.

// The extension of every folder archive, with its leading "."; ".ZIP" until a setting says
// otherwise. Read each time a name is built, so a change applies to the next name.
extern QString ArchiveExtension;

// The extension that a setting's text gives: its first 10 characters, with a leading "."
// put before them when missing (and the whole then cut to 10). An empty text gives ".".
QString ArchiveExtensionFromText(const QString &text);

// The archive of a folder, inside it and named after it (C:\DATA\PROJ\PROJ.ZIP); a drive
// root's is "ROOT_" and the drive letter as the folder shows it (C:\ROOT_C.ZIP). Empty for a
// folder without a name, which has no archive.
QString FolderArchiveNameOf(const QString &folder, const QString &extension);

// The attributes a listed entry keeps: read-only, hidden, system and archive; never folder
// or volume label.
int ArchiveAttrToFileAttr(int attr);

// The folder gauge's percent: done of queued, rounded to the nearest, halves to even, kept
// within 0 to 100. None when queued is not above 0: the gauge then stays as it is.
std::optional<int> FolderGaugePercent(qint64 done, qint64 queued);

// A listed file as it is on disk now, named exactly.
struct ListedFileState
{
    QString name;
    bool exists = false;
    qint64 size = 0;
    qint32 dosDateTime = 0;
};

// Per file: true when it must stay, because the archive holds no entry of exactly its name
// (letter case counting) with its size and DOS time.
QList<bool> ConsolidationKeeps(const QList<ListedFileState> &files,
                               const QList<ZipKit::StoredEntry> &entries);
