/*
 * Works out what a folder's archive is called, where the folder gauge stands and which files a
 * consolidation must keep, all from values handed in. FolderArchiveNameOf takes the extension as
 * an argument and does not read ArchiveExtension itself, so the caller decides which one applies.
 * The consolidation check leans towards keeping: a file is given up only when every comparison
 * with its entry matches.
 */
#include "core/compression/FolderArchives.h"

#include "core/engine/PathRoutines.h"

#include <QHash>

#include <algorithm>
#include <cmath>

QString ArchiveExtension = QStringLiteral(".ZIP");

namespace {

constexpr int kExtensionLength = 10;
const QChar kBackslash = QLatin1Char('\\');

// "C:" or "C:\".
bool isDriveRoot(const QString &folder)
{
    if (folder.size() < 2 || folder.size() > 3 || folder.at(1) != QLatin1Char(':'))
        return false;
    return folder.size() == 2 || folder.at(2) == kBackslash;
}

} // namespace

QString ArchiveExtensionFromText(const QString &text)
{
    const QString extension = text.left(kExtensionLength);
    if (extension.startsWith(QLatin1Char('.')))
        return extension;
    // The second cut makes up for the added dot: "zip" gives ".zip", and "ABCDEFGHIJ" gives
    // ".ABCDEFGHI".
    return (QLatin1Char('.') + extension).left(kExtensionLength);
}

QString FolderArchiveNameOf(const QString &folder, const QString &extension)
{
    // left(2) leaves out a backslash that may follow the colon, so "C:" and "C:\" give the same
    // archive name.
    if (isDriveRoot(folder))
        return folder.left(2) + kBackslash + QStringLiteral("ROOT_") + folder.at(0) + extension;
    // A trailing backslash must not leave the archive without a name of its own.
    QString trimmed = folder;
    while (trimmed.size() > 1 && trimmed.endsWith(kBackslash))
        trimmed.chop(1);
    const QString name = LastPathComponent(trimmed);
    if (name.isEmpty())
        return {};
    return AddBackslash(trimmed) + name + extension;
}

int ArchiveAttrToFileAttr(int attr)
{
    return attr & (faReadOnly | faHidden | faSystem | faArchive);
}

std::optional<int> FolderGaugePercent(qint64 done, qint64 queued)
{
    // Also keeps the division below from a zero divisor.
    if (queued <= 0)
        return std::nullopt;
    // lrint rounds halves to even in the default rounding mode.
    const long percent = std::lrint(double(done) * 100.0 / double(queued));
    // done can run past queued: 3 of 2 gives 150, which is cut to 100.
    return int(std::clamp<long>(percent, 0, 100));
}

QList<bool> ConsolidationKeeps(const QList<ListedFileState> &files,
                               const QList<ZipKit::StoredEntry> &entries)
{
    // The pointers lead into entries, which outlives this hash. Of two entries with the same name,
    // the later one replaces the earlier.
    QHash<QString, const ZipKit::StoredEntry *> byName;
    for (const ZipKit::StoredEntry &entry : entries) {
        // A name with a folder is no entry of this folder's own files.
        if (!entry.name.contains(QLatin1Char('/')) && !entry.name.contains(QLatin1Char('\\')))
            byName.insert(entry.name, &entry);
    }
    QList<bool> keeps;
    keeps.reserve(files.size());
    for (const ListedFileState &file : files) {
        const auto found = byName.constFind(file.name);
        // A file that is gone from disk is not held, whatever the archive contains, so its answer
        // is true. Answers stand in the order of files.
        const bool held = file.exists && found != byName.constEnd()
                          && found.value()->size == file.size
                          && found.value()->dosDateTime == file.dosDateTime;
        keeps.append(!held);
    }
    return keeps;
}
