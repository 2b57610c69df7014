#pragma once

#include <QString>
#include <QStringList>

// Names as the zip kit sees them: entry names, the bare names extraction writes, DOS masks.
namespace ZipKitNames {

// The text after the last '/' or '\' of an entry name or path: no folder or root of a foreign
// archive survives it. A ':' is part of the name ("Meeting 10:30.txt" is one name).
QString bareName(const QString &entryName);

// "", "." and ".." name no file of their own and are never written.
bool isRefusedBareName(const QString &bareName);

// A folder entry ends with a separator and holds no data.
bool isFolderEntry(const QString &entryName);

// As the events give an entry: ASCII letters lower case, as the comparison folds names (a
// capital beyond ASCII stays as it is, or the entry would never meet its file), backslashes
// between folders.
QString eventName(const QString &entryName);

// The entry name for a file: its bare name, or with usePaths its path without drive, share
// or root, '/' between folders and no "." or ".." components.
QString storedName(const QString &path, bool usePaths);

// DOS wildcard match without regard to case: '*' any run, '?' one character; "*.*" matches
// every name, "NAME.*" also NAME, "*." names without a dot.
bool matchesMask(const QString &name, const QString &mask);

// Masks, as a user typed them: an empty mask matches every entry; a mask with a separator is
// matched against the whole entry name, any other against its bare name. An empty list
// matches every entry.
bool matchesAnyMask(const QString &entryName, const QStringList &masks);

// Names that the program gives for entries it means (queued rows, listed lines): each names
// its entries literally, '*' and '?' being characters like any other. An item with a
// separator names the whole entry name, any other the bare name. The entries that bear the
// item exactly are meant; when none does, those whose name is the same without regard to
// case (the listing shows names folded). An empty item names nothing.
struct NamedSelection
{
    QList<bool> selected;            // per entry
    QList<QList<qsizetype>> itemsOf; // per entry: the items that name it
    QList<bool> itemMatched;         // per item: it named at least one entry
};
NamedSelection selectNamedEntries(const QStringList &entryNames, const QStringList &items);

// Whether a name ends with one of ".ZIP;.LZH"-style extensions (case ignored).
bool hasExtensionIn(const QString &name, const QString &extensions);

QString makeRelativePath(const QString &path, const QString &base);

} // namespace ZipKitNames
