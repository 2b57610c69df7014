/*
 * Maps drive letters and UNC share prefixes to host folders, and holds the one table the process
 * uses. That table is either installed by a caller or built from the host's mounts on the first
 * call of current(), and a flag beside it records which. Building from mounts combines the parsed
 * mount entries with the remembered letters, so a medium returns under its earlier letter, and a
 * network mount can be reached by its share name too.
 */
#include "platform/dosfs/DriveTable.h"

#include "platform/dosfs/DosNameFold.h"
#include "platform/dosfs/DriveLetterMemory.h"
#include "platform/dosfs/MountTable.h"
#include "platform/dosfs/ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace {

// Gives the slot in the drive array: 'c' and 'C' both give 2. The range test keeps every index
// within the 26 slots.
std::optional<int> letterIndex(QChar letter)
{
    const QChar upper = letter.toUpper();
    if (upper < QLatin1Char('A') || upper > QLatin1Char('Z'))
        return std::nullopt;
    return upper.unicode() - u'A';
}

std::optional<DriveTable> &installedTable()
{
    static std::optional<DriveTable> table;
    return table;
}

// True while the table was built by current() itself. Without it, isInstalled() could not tell a
// table built from the host from one passed to install().
bool &hostTableInUse()
{
    static bool inUse = false;
    return inUse;
}

QString readMountTable()
{
    QFile file(QStringLiteral("/proc/self/mounts"));
    // The file reports size 0, so it is read to its end rather than by its size.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

void DriveTable::setDrive(QChar letter, const QString &hostFolder, DriveType type)
{
    const std::optional<int> index = letterIndex(letter);
    if (!index)
        return;
    // Setting a drive to NotPresent empties its slot, so drive() and letters() treat it as absent
    // instead of returning an entry with that type.
    if (type == DriveType::NotPresent) {
        m_drives[*index].reset();
        return;
    }
    m_drives[*index] = DriveInfo{QDir::cleanPath(hostFolder), type};
}

void DriveTable::removeDrive(QChar letter)
{
    if (const std::optional<int> index = letterIndex(letter))
        m_drives[*index].reset();
}

std::optional<DriveInfo> DriveTable::drive(QChar letter) const
{
    const std::optional<int> index = letterIndex(letter);
    if (!index)
        return std::nullopt;
    return m_drives[*index];
}

QList<QChar> DriveTable::letters() const
{
    QList<QChar> result;
    for (int i = 0; i < int(m_drives.size()); ++i) {
        if (m_drives[i])
            result.append(QChar(u'A' + i));
    }
    return result;
}

void DriveTable::setShare(const QString &uncPrefix, const QString &hostFolder)
{
    QString prefix = uncPrefix;
    prefix.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // Skipping empty parts removes the leading backslashes: \\SERVER\SHARE becomes SERVER, SHARE.
    // A server name alone is ignored.
    const QStringList components = prefix.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (components.size() < 2)
        return;
    // A share set again replaces its earlier entry, compared by the DOS name rule, so no two
    // entries have the same name.
    m_shares.removeIf([&](const Share &share) {
        return SameDosName(share.components.join(QLatin1Char('\\')),
                           components.join(QLatin1Char('\\')));
    });
    m_shares.append({components, QDir::cleanPath(hostFolder)});
}

std::optional<DriveTable::ShareMatch> DriveTable::findShare(const QStringList &uncComponents) const
{
    std::optional<ShareMatch> best;
    for (const Share &share : m_shares) {
        const qsizetype count = share.components.size();
        if (count > uncComponents.size())
            continue;
        // Only a longer prefix can displace the best match. For SERVER, SHARE, DIR, X, a share on
        // SERVER, SHARE, DIR wins over one on SERVER, SHARE whatever their order, with a
        // componentCount of 3 that leaves X.
        if (best && count <= best->componentCount)
            continue;
        bool matches = true;
        for (qsizetype i = 0; i < count && matches; ++i)
            matches = SameDosName(share.components.at(i), uncComponents.at(i));
        if (matches)
            best = ShareMatch{share.hostFolder, int(count)};
    }
    return best;
}

// The host's mounts are read once and then kept, so media mounted later do not appear until
// uninstall() has dropped the table. The returned reference must not be used after that.
const DriveTable &DriveTable::current()
{
    std::optional<DriveTable> &table = installedTable();
    if (!table) {
        table = fromHost();
        hostTableInUse() = true;
    }
    return *table;
}

void DriveTable::install(const DriveTable &table)
{
    installedTable() = table;
    hostTableInUse() = false;
}

bool DriveTable::isInstalled()
{
    return installedTable().has_value() && !hostTableInUse();
}

void DriveTable::uninstall()
{
    installedTable().reset();
    hostTableInUse() = false;
}

DriveTable DriveTable::fromHost()
{
    const QString memoryFile = DosFs::userDataFolderHost() + QStringLiteral("/drives.ini");
    return fromMounts(readMountTable(), QDir::homePath(), memoryFile);
}

DriveTable DriveTable::fromMounts(const QString &mountsText, const QString &home,
                                  const QString &memoryFile, const QString &uuidFolder)
{
    DriveTable table;
    table.setDrive(QLatin1Char('C'), home, DriveType::Fixed);
    table.setDrive(QLatin1Char('Z'), QStringLiteral("/"), DriveType::Fixed);

    // The range leaves out C and Z, which are set above, so no remembered medium can take their
    // place.
    DriveLetterMemory memory =
        DriveLetterMemory::load(memoryFile, QLatin1Char('D'), QLatin1Char('Y'));
    bool memoryChanged = false;
    QSet<QString> seen;
    for (const DosFs::MountEntry &entry : DosFs::parseMountTable(mountsText)) {
        const DriveType type = DosFs::mediumType(entry);
        if (type == DriveType::NotPresent)
            continue;
        const QString identity = DosFs::mediumIdentity(entry, uuidFolder);
        if (seen.contains(identity))
            continue; // mounted twice (a bind mount): its first mount point serves
        seen.insert(identity);

        std::optional<QChar> letter = memory.letterOf(identity);
        if (!letter) {
            letter = memory.assign(identity);
            memoryChanged = memoryChanged || letter.has_value();
        }
        // A medium left without a letter, as when D to Y are all held, is skipped altogether, its
        // share included.
        if (!letter || table.drive(*letter))
            continue;
        table.setDrive(*letter, entry.mountPoint, type);
        const QStringList share = DosFs::shareComponents(entry);
        if (!share.isEmpty())
            table.setShare(share.join(QLatin1Char('\\')), entry.mountPoint);
    }
    // The file is written only when a new letter was given. If saving fails, the table is still
    // good for this process, but the new letters are not remembered.
    if (memoryChanged)
        memory.save(memoryFile);
    return table;
}
