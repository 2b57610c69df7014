#pragma once

#include <QChar>
#include <QMap>
#include <QString>

#include <optional>

// The letters that media got the first time they were seen, kept in a small file so that a
// medium always comes back under its own letter.
class DriveLetterMemory
{
public:
    // A missing or unreadable file is an empty memory.
    static DriveLetterMemory load(const QString &file);
    bool save(const QString &file) const;

    std::optional<QChar> letterOf(const QString &identity) const;
    // Gives the medium the first letter from first to last that no medium holds.
    std::optional<QChar> assign(const QString &identity, QChar first, QChar last);

private:
    QMap<QChar, QString> m_identities; // letter -> medium
};
