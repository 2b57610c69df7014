#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

enum class DriveType { NotPresent, Removable, Fixed, Network, CdRom };

struct DriveInfo
{
    QString hostFolder;
    DriveType type = DriveType::NotPresent;
};

// Maps the drive letters A to Z, and network shares, to host folders.
class DriveTable
{
public:
    // Letters are taken without regard to case; anything but a letter is ignored.
    void setDrive(QChar letter, const QString &hostFolder, DriveType type);
    void removeDrive(QChar letter);
    std::optional<DriveInfo> drive(QChar letter) const;
    QList<QChar> letters() const; // upper case, in order

    // A share named as \\SERVER\SHARE (or a folder below it) that is reachable at a host folder.
    void setShare(const QString &uncPrefix, const QString &hostFolder);
    struct ShareMatch
    {
        QString hostFolder;
        int componentCount = 0; // how many leading components of the path the share took
    };
    // The share with the longest prefix of the components (server first), matched without
    // regard to case.
    std::optional<ShareMatch> findShare(const QStringList &uncComponents) const;

    // The table in use by the process; the host's own until one is installed.
    static const DriveTable &current();
    static void install(const DriveTable &table);
    static bool isInstalled();
    static void uninstall(); // back to the host's table, read again when next asked for

    // The home folder as C:, the host's root as Z:, removable and network media from D: on,
    // each keeping the letter it got the first time it was seen.
    static DriveTable fromHost();
    static DriveTable fromMounts(const QString &mountsText, const QString &home,
                                 const QString &memoryFile,
                                 const QString &uuidFolder = QStringLiteral("/dev/disk/by-uuid"));

private:
    struct Share
    {
        QStringList components;
        QString hostFolder;
    };

    std::array<std::optional<DriveInfo>, 26> m_drives;
    QList<Share> m_shares;
};
