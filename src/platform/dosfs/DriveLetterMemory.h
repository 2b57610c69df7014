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
    // Media get letters from first to last; an entry outside them in the file is dropped.
    // A missing or unreadable file is an empty memory.
    static DriveLetterMemory load(const QString &file, QChar first, QChar last);
    bool save(const QString &file) const;

    std::optional<QChar> letterOf(const QString &identity) const;
    // Gives the medium the first letter that no medium holds.
    std::optional<QChar> assign(const QString &identity);

private:
    DriveLetterMemory(QChar first, QChar last);

    QChar m_first;
    QChar m_last;
    QMap<QChar, QString> m_identities; // letter -> medium
};
