#pragma once

#include "platform/dosfs/DriveTable.h"

#include <QString>
#include <QTemporaryDir>

#include <initializer_list>
#include <optional>

// Installs a drive table whose drives are fresh temporary folders, and puts the previous
// table back when it goes. The folders lie on a file system that keeps user extended
// attributes when the machine has one.
class TempDrives
{
public:
    struct Drive
    {
        QChar letter;
        DriveType type = DriveType::Fixed;
    };

    TempDrives(); // C: and D:, both fixed
    explicit TempDrives(std::initializer_list<Drive> drives);
    ~TempDrives();

    TempDrives(const TempDrives &) = delete;
    TempDrives &operator=(const TempDrives &) = delete;

    // The host folder of a drive; empty for a letter it does not have.
    QString root(QChar letter) const;
    // The host path of a DOS path on one of its drives, names taken exactly as given.
    QString hostPath(const QString &dosPath) const;
    bool supportsXattrs() const;

    // The installed table, to be changed and installed again by a test.
    DriveTable table() const;

private:
    QTemporaryDir m_base;
    DriveTable m_table;
    std::optional<DriveTable> m_previous;
};
