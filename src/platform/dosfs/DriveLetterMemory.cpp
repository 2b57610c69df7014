/*
 * Holds a map from drive letter to medium identity and stores it as UTF-8 text, one
 * letter=identity line per medium. A caller loads it, asks letterOf for a medium, calls assign
 * when that finds nothing, and saves afterwards. The order matters: assign does not look for an
 * existing entry, so calling it for a known medium would give that medium a second letter.
 */
#include "platform/dosfs/DriveLetterMemory.h"

#include "platform/dosfs/HostFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const char header[] = "# Drive letters of removable and network media: letter=medium\n";

} // namespace

DriveLetterMemory::DriveLetterMemory(QChar first, QChar last) : m_first(first), m_last(last) {}

DriveLetterMemory DriveLetterMemory::load(const QString &file, QChar first, QChar last)
{
    DriveLetterMemory memory(first, last);
    QByteArray bytes;
    int error = 0;
    // Only a regular file: a FIFO in its place would hang every start.
    if (!DosFs::Host::readRegularFile(file, &bytes, &error))
        return memory;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // The header line drops out here as well, since its second character is a space and not
        // '='. A line "d=1234" passes and gives letter D with identity 1234.
        if (line.size() < 3 || line.at(1) != QLatin1Char('='))
            continue;
        const QChar letter = line.at(0).toUpper();
        const QString identity = line.mid(2);
        if (letter < first || letter > last || identity.isEmpty())
            continue;
        // A damaged file may name a medium twice; its first letter wins.
        if (memory.m_identities.contains(letter) || memory.letterOf(identity))
            continue;
        memory.m_identities.insert(letter, identity);
    }
    return memory;
}

bool DriveLetterMemory::save(const QString &file) const
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    // QSaveFile writes to a temporary file and replaces the old one only in commit(), so an early
    // return below leaves the earlier letters intact.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray text(header);
    for (auto it = m_identities.cbegin(); it != m_identities.cend(); ++it)
        text += QString(it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n')).toUtf8();
    if (out.write(text) != text.size())
        return false;
    return out.commit();
}

std::optional<QChar> DriveLetterMemory::letterOf(const QString &identity) const
{
    for (auto it = m_identities.cbegin(); it != m_identities.cend(); ++it) {
        if (it.value() == identity)
            return it.key();
    }
    return std::nullopt;
}

std::optional<QChar> DriveLetterMemory::assign(const QString &identity)
{
    // A line break would split the entry when the file is read back.
    if (identity.contains(QLatin1Char('\n')))
        return std::nullopt;
    // Entries are never removed, so a letter stays taken while its medium is absent. With D and F
    // held, the next medium gets E; with the whole range held, it gets none.
    for (char16_t letter = m_first.unicode(); letter <= m_last.unicode(); ++letter) {
        if (m_identities.contains(QChar(letter)))
            continue;
        m_identities.insert(QChar(letter), identity);
        return QChar(letter);
    }
    return std::nullopt;
}
