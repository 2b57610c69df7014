#pragma once

#include "platform/dosfs/DriveTable.h"

#include <QList>
#include <QString>
#include <QStringList>

// The host's mount table, as /proc/self/mounts gives it.
namespace DosFs {

struct MountEntry
{
    QString source;
    QString mountPoint;
    QString fsType;
};

QList<MountEntry> parseMountTable(const QString &text);

// The drive type a mount gets a letter as, NotPresent for mounts that get none
// (the system's own file systems and fixed disks).
DriveType mediumType(const MountEntry &entry);

// The UNC components (server, share, folders) that a network mount's source names,
// empty when it names none.
QStringList shareComponents(const MountEntry &entry);

// What identifies the medium across mounts: the file system's UUID for a device that has
// one, else its source and mount point; a network mount's source.
QString mediumIdentity(const MountEntry &entry, const QString &uuidFolder);

} // namespace DosFs
