/*
 * Converts the exclusion, include and batch histories between lists in memory and lines of the
 * settings file, and maintains the recent folder captions. The writing functions return key and
 * value pairs; the reading ones drop the keys and rely on the order of the lines. A folder pair
 * should pass IsStorableRecentPair before it becomes a caption, because SplitRecentFolderPair cuts
 * at the first separator.
 */
#include "core/mainwindow/SettingsFileHistory.h"

#include "platform/dosfs/DosNameFold.h"

namespace {

const QString kAllFiles = QStringLiteral("*.*");

QString valueOfLine(const QString &line)
{
    // Only the first "=" separates, so 0=a=b gives a=b.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : line.mid(equals + 1);
}

QStringList valuesOfLines(const QStringList &lines)
{
    QStringList values;
    for (const QString &line : lines)
        values.append(valueOfLine(line));
    return values;
}

} // namespace

QStringList MovedToTop(QStringList entries, int selected)
{
    // The entries in between move down: [a, b, c] with 2 selected becomes [c, a, b].
    if (selected > 0 && selected < entries.size())
        entries.move(selected, 0);
    return entries;
}

ProfileEntries ExclusionHistoryToWrite(const QStringList &entries)
{
    // An entry "_BLANK_" already reads back as the empty entry.
    const bool blankListed = entries.contains(kBlankEntry);
    ProfileEntries written;
    for (int i = 0; i < entries.size(); ++i) {
        const QString &entry = entries.at(i);
        // Keys are positions counted from 0, so a skipped entry leaves a gap: [*.bak, empty,
        // _BLANK_] gives the keys 0 and 2.
        if (entry.isEmpty() && blankListed)
            continue;
        written.append({QString::number(i), entry.isEmpty() ? kBlankEntry : entry});
    }
    return written;
}

QStringList ExclusionHistoryRead(const QStringList &lines)
{
    QStringList entries;
    for (const QString &line : lines)
        entries.append(line.contains(QLatin1Char('=') + kBlankEntry) ? QString()
                                                                     : valueOfLine(line));
    // The result holds an empty entry even when no line gave one.
    if (!entries.contains(QString()))
        entries.append(QString());
    return entries;
}

ProfileEntries IncludeHistoryToWrite(const QStringList &entries)
{
    ProfileEntries written;
    for (const QString &entry : entries) {
        // Keys here run from 1 without gaps: [*.txt, empty, *.doc] gives the keys 1 and 2.
        if (!entry.isEmpty())
            written.append({QString::number(written.size() + 1), entry});
    }
    return written;
}

QStringList IncludeHistoryRead(const QStringList &lines)
{
    QStringList entries = valuesOfLines(lines);
    if (!entries.contains(kAllFiles))
        entries.append(kAllFiles);
    return entries;
}

ProfileEntries BatchHistoryToWrite(const QStringList &entries)
{
    ProfileEntries written;
    for (int i = 0; i < entries.size(); ++i) {
        // The key stays the list position, counted from 0, even when empty entries are left out.
        if (!entries.at(i).isEmpty())
            written.append({QString::number(i), entries.at(i)});
    }
    return written;
}

QStringList BatchHistoryRead(const QStringList &lines)
{
    QStringList entries = valuesOfLines(lines);
    if (!entries.contains(QString()))
        entries.append(QString());
    return entries;
}

QString RecentFolderPair(const QString &sourceFolder, const QString &targetFolder)
{
    return sourceFolder + QStringLiteral(" >> ") + targetFolder;
}

bool IsStorableRecentPair(const QString &sourceFolder, const QString &targetFolder)
{
    for (const QString &folder : {sourceFolder, targetFolder}) {
        if (folder.isEmpty() || folder.contains(QLatin1String(">>"))
            || folder.contains(QLatin1Char('\r')) || folder.contains(QLatin1Char('\n')))
            return false;
    }
    return true;
}

std::optional<RecentPairFolders> SplitRecentFolderPair(const QString &caption)
{
    // In C:\A >> D:\B the separator is at 5, so the folders are left(4) and mid(8). The lower
    // limit of 0 is for a caption that begins with the separator, where left(-1) would return the
    // whole text.
    const qsizetype separator = caption.indexOf(QLatin1String(">>"));
    if (separator < 0)
        return std::nullopt;
    // The blank on either side of the separator belongs to it.
    return RecentPairFolders{caption.left(std::max<qsizetype>(0, separator - 1)),
                             caption.mid(separator + 3)};
}

int FindRecentCaption(const RecentCaptions &captions, const QString &text)
{
    // The result is one above the array index, which leaves 0 free for "not found".
    for (int i = 0; i < int(captions.size()); ++i) {
        if (SameDosName(captions.at(i), text))
            return i + 1;
    }
    return 0;
}

RecentCaptions RecentCaptionsWithPair(const RecentCaptions &captions, const QString &pair)
{
    RecentCaptions result = captions;
    const int found = FindRecentCaption(captions, pair);
    // With [A, B, C, D], saving C gives [C, B, A, D]. A pair found as item 1 moves nothing and
    // only takes the new spelling.
    if (found > 1) {
        result[found - 1] = captions[0];
    } else if (found == 0) {
        // Empty captions are closed up rather than moved, so no pair is listed twice.
        int next = 1;
        // Saving P into [A, empty, B, C] gives [P, A, B, C]. Filling starts at index 1 to leave
        // item 1 for the pair.
        result.fill(QString());
        for (const QString &caption : captions) {
            if (!caption.isEmpty() && next < int(result.size()))
                result[next++] = caption;
        }
    }
    result[0] = pair;
    return result;
}

ProfileEntries RecentFoldersToWrite(const RecentCaptions &captions)
{
    ProfileEntries written;
    for (int i = 0; i < int(captions.size()); ++i) {
        // The key carries the item's own number, so an empty item leaves a gap and the others keep
        // their places.
        if (!captions[i].isEmpty())
            written.append({RecentFolderKey(i + 1), captions[i]});
    }
    return written;
}

QString RecentFolderKey(int number)
{
    return QStringLiteral("Recent Folder") + QString::number(number);
}
