#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

// The rules by which the settings file keeps the four histories, apart from any window.

// Key and value of each line of a list section, in file order.
using ProfileEntries = QList<std::pair<QString, QString>>;

// How an empty exclusion entry is written.
inline const QString kBlankEntry = QStringLiteral("_BLANK_");

// The entries with the selected one first; unchanged when none (-1) or the first is selected.
QStringList MovedToTop(QStringList entries, int selected);

// Reading takes the lines of a list section ("key=value", empty values left out).
ProfileEntries ExclusionHistoryToWrite(const QStringList &entries);
QStringList ExclusionHistoryRead(const QStringList &lines);
ProfileEntries IncludeHistoryToWrite(const QStringList &entries);
QStringList IncludeHistoryRead(const QStringList &lines);
ProfileEntries BatchHistoryToWrite(const QStringList &entries);
QStringList BatchHistoryRead(const QStringList &lines);

// The captions of the four recent folder items, item 1 first; empty when an item has none.
using RecentCaptions = std::array<QString, 4>;

QString RecentFolderPair(const QString &sourceFolder, const QString &targetFolder);
// A pair can be read back from its caption only when neither folder holds the separator ">>"
// or a line break.
bool IsStorableRecentPair(const QString &sourceFolder, const QString &targetFolder);
struct RecentPairFolders
{
    QString source;
    QString target;
};
// The two folders of a caption: before " >> " and after it; nullopt without ">>".
std::optional<RecentPairFolders> SplitRecentFolderPair(const QString &caption);
// The number (1 to 4) of the first caption equal to text without regard to the case of ASCII
// letters; 0 when none is.
int FindRecentCaption(const RecentCaptions &captions, const QString &text);
// The captions once the pair is saved: a pair already listed swaps places with item 1; a new
// pair comes first and the others move down, the fourth dropping out.
RecentCaptions RecentCaptionsWithPair(const RecentCaptions &captions, const QString &pair);
ProfileEntries RecentFoldersToWrite(const RecentCaptions &captions);
QString RecentFolderKey(int number);
