/*
 * Builds one temporary folder with a subfolder per drive, enters these in a drive table and
 * installs it for the whole process. The place is chosen once by probing for extended attributes.
 * Because the installed table is shared, TempDrives objects that overlap must end in reverse order
 * of their making.
 */
#include "support/TempDrives.h"

#include <QDir>
#include <QFile>

#include <sys/xattr.h>

namespace {

// Tries a real attribute on a throwaway folder, which QTemporaryDir removes on return.
bool folderKeepsXattrs(const QString &folder)
{
    QTemporaryDir probe(folder + QStringLiteral("/koravine-probe-XXXXXX"));
    if (!probe.isValid())
        return false;
    const QByteArray path = QFile::encodeName(probe.path());
    return ::setxattr(path.constData(), "user.koravine-probe", "1", 1, 0) == 0;
}

struct BaseFolder
{
    QString folder;
    bool xattrs = false;
};

// The first temporary area that keeps user attributes (tmpfs may not), else the usual one.
const BaseFolder &baseFolder()
{
    // The static runs the probes on first use only, so all later objects get the same answer.
    static const BaseFolder base = [] {
        const QStringList candidates{QDir::tempPath(), QStringLiteral("/var/tmp"),
                                     QDir::currentPath()};
        for (const QString &candidate : candidates) {
            if (folderKeepsXattrs(candidate))
                return BaseFolder{candidate, true};
        }
        return BaseFolder{QDir::tempPath(), false};
    }();
    return base;
}

} // namespace

TempDrives::TempDrives() : TempDrives({{QLatin1Char('C')}, {QLatin1Char('D')}}) {}

TempDrives::TempDrives(std::initializer_list<Drive> drives)
    : m_base(baseFolder().folder + QStringLiteral("/koravine-drives-XXXXXX"))
{
    // Must be read before the new table is installed, or it would be lost.
    if (DriveTable::isInstalled())
        m_previous = DriveTable::current();
    for (const Drive &drive : drives) {
        const QString folder = m_base.path() + QLatin1Char('/') + drive.letter.toUpper();
        QDir().mkpath(folder);
        m_table.setDrive(drive.letter, folder, drive.type);
    }
    DriveTable::install(m_table);
}

TempDrives::~TempDrives()
{
    // The table is replaced before the members are destroyed, so it no longer names the drive
    // folders when m_base removes them.
    if (m_previous)
        DriveTable::install(*m_previous);
    else
        DriveTable::uninstall();
}

QString TempDrives::root(QChar letter) const
{
    const std::optional<DriveInfo> drive = m_table.drive(letter);
    return drive ? drive->hostFolder : QString();
}

QString TempDrives::hostPath(const QString &dosPath) const
{
    if (dosPath.size() < 2 || dosPath.at(1) != QLatin1Char(':'))
        return {};
    const QString folder = root(dosPath.at(0));
    if (folder.isEmpty())
        return {};
    QString names = dosPath.mid(2);
    names.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (names.endsWith(QLatin1Char('/')))
        names.chop(1);
    return folder + names;
}

bool TempDrives::supportsXattrs() const
{
    return baseFolder().xattrs;
}

DriveTable TempDrives::table() const
{
    return m_table;
}
