#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The naming rule of folder archives and the attributes their entries show; no window here.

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
