/*
 * Turns the text of a mount table into entries and sorts them into network, removable and disc
 * media. parseMountTable() produces the MountEntry values; mediumType(), shareComponents() and
 * mediumIdentity() each take one entry and work independently of each other. They judge it by the
 * text of its source, mount point and type; only mediumIdentity() looks at the disk, to find a
 * device among the links of a UUID folder.
 */
#include "platform/dosfs/MountTable.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace DosFs {

namespace {

// The mount table writes blanks, tabs, line breaks and backslashes as \ooo.
QString unescapeMountField(const QString &field)
{
    QString result;
    result.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Only a backslash with three octal digits after it is an escape: "\040" becomes a blank,
        // a lone backslash is kept. Skipping the digits means a decoded backslash is not read
        // again, so "\134040" gives "\040".
        const QString digits = field.mid(i + 1, 3);
        const bool octal =
            digits.size() == 3 && std::all_of(digits.cbegin(), digits.cend(), [](QChar d) {
                return d >= QLatin1Char('0') && d <= QLatin1Char('7');
            });
        if (field.at(i) == QLatin1Char('\\') && octal) {
            result += QChar(digits.toInt(nullptr, 8));
            i += 3;
            continue;
        }
        result += field.at(i);
    }
    return result;
}

// The added slash keeps "/media2/x" out of "/media"; the folder does not count as under itself.
bool isUnder(const QString &path, const QString &folder)
{
    return path.startsWith(folder + QLatin1Char('/'));
}

const QSet<QString> &networkTypes()
{
    static const QSet<QString> types{
        QStringLiteral("nfs"),        QStringLiteral("nfs4"),
        QStringLiteral("cifs"),       QStringLiteral("smb3"),
        QStringLiteral("smbfs"),      QStringLiteral("ncpfs"),
        QStringLiteral("afs"),        QStringLiteral("ceph"),
        QStringLiteral("glusterfs"),  QStringLiteral("fuse.sshfs"),
        QStringLiteral("sshfs"),      QStringLiteral("fuse.rclone"),
        QStringLiteral("fuse.s3fs"),  QStringLiteral("davfs"),
        QStringLiteral("fuse.davfs"), QStringLiteral("fuse.glusterfs"),
    };
    return types;
}

// File systems of sticks, cards, external disks and discs.
const QSet<QString> &removableMediaTypes()
{
    static const QSet<QString> types{
        QStringLiteral("vfat"), QStringLiteral("msdos"),   QStringLiteral("exfat"),
        QStringLiteral("ntfs"), QStringLiteral("ntfs3"),   QStringLiteral("fuseblk"),
        QStringLiteral("hfs"),  QStringLiteral("hfsplus"), QStringLiteral("iso9660"),
        QStringLiteral("udf"),
    };
    return types;
}

bool isDiscType(const QString &fsType)
{
    return fsType == QLatin1String("iso9660") || fsType == QLatin1String("udf");
}

bool isMediaFolder(const QString &mountPoint)
{
    return isUnder(mountPoint, QStringLiteral("/media"))
           || isUnder(mountPoint, QStringLiteral("/run/media"));
}

} // namespace

QList<MountEntry> parseMountTable(const QString &text)
{
    QList<MountEntry> entries;
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Split before unescaping, so an escaped blank in a mount point does not break the field
        // in two.
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 3)
            continue;
        entries.append({unescapeMountField(fields.at(0)), unescapeMountField(fields.at(1)),
                        unescapeMountField(fields.at(2))});
    }
    return entries;
}

// The order of the tests matters: the root gets no letter whatever its type, and a network type
// wins wherever else it is mounted.
DriveType mediumType(const MountEntry &entry)
{
    if (entry.mountPoint == QLatin1String("/"))
        return DriveType::NotPresent;
    if (networkTypes().contains(entry.fsType))
        return DriveType::Network;
    const bool mediaType = removableMediaTypes().contains(entry.fsType);
    const bool deviceInMediaFolder =
        isMediaFolder(entry.mountPoint) && entry.source.startsWith(QLatin1String("/dev/"));
    // Under /mnt the file system must be a removable type, while in a media folder any /dev/
    // source will do: ext4 from /dev/sdb1 is Removable at /media/disk but NotPresent at /mnt/disk.
    const bool removable =
        (mediaType
         && (isMediaFolder(entry.mountPoint) || isUnder(entry.mountPoint, QStringLiteral("/mnt"))))
        || deviceInMediaFolder;
    if (!removable)
        return DriveType::NotPresent;
    return isDiscType(entry.fsType) ? DriveType::CdRom : DriveType::Removable;
}

QStringList shareComponents(const MountEntry &entry)
{
    const QString &type = entry.fsType;
    if (type != QLatin1String("cifs") && type != QLatin1String("smb3")
        && type != QLatin1String("smbfs"))
        return {};
    QString source = entry.source;
    // Both spellings of a share come out alike: "\\srv\pub\a" and "//srv/pub/a" give srv, pub, a.
    source.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!source.startsWith(QLatin1String("//")))
        return {};
    const QStringList components = source.mid(2).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (components.size() < 2)
        return {};
    return components;
}

QString mediumIdentity(const MountEntry &entry, const QString &uuidFolder)
{
    if (!entry.source.startsWith(QLatin1String("/dev/")))
        return entry.source;
    const QDir uuids(uuidFolder);
    // The entries are links to device nodes, which QDir lists only with System set.
    const QStringList names = uuids.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    const QString device = QDir::cleanPath(entry.source);
    for (const QString &name : names) {
        // Link targets may be relative; symLinkTarget() makes them absolute and cleanPath()
        // removes any "..", so ../../sdb1 in /dev/disk/by-uuid equals /dev/sdb1.
        const QString target = QFileInfo(uuids.filePath(name)).symLinkTarget();
        if (!target.isEmpty() && QDir::cleanPath(target) == device)
            return QStringLiteral("UUID=") + name;
    }
    // A device node is reused by the next medium plugged in; its mount point names the
    // medium (by its label) more closely.
    return entry.source + QLatin1Char('@') + entry.mountPoint;
}

} // namespace DosFs
