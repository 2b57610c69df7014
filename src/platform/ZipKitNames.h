#pragma once

#include <QString>
#include <QStringList>

// Names as the zip kit sees them: entry names, the bare names extraction writes, DOS masks.
namespace ZipKitNames {

// The text after the last '/', '\' or ':' of an entry name: no folder, drive or root of a
// foreign archive survives it.
QString bareName(const QString &entryName);

// "", "." and ".." name no file of their own and are never written.
bool isRefusedBareName(const QString &bareName);

// A folder entry ends with a separator and holds no data.
bool isFolderEntry(const QString &entryName);

// As the events give an entry: lower case, backslashes between folders.
QString eventName(const QString &entryName);

// The entry name for a file: its bare name, or with usePaths its path without drive, share
// or root, '/' between folders and no "." or ".." components.
QString storedName(const QString &path, bool usePaths);

// DOS wildcard match without regard to case: '*' any run, '?' one character; "*.*" matches
// every name, "NAME.*" also NAME, "*." names without a dot.
bool matchesMask(const QString &name, const QString &mask);

// An empty item matches every entry; an item with a separator is matched against the whole
// entry name, any other against its bare name. An empty list matches every entry.
bool matchesAnyItem(const QString &entryName, const QStringList &items);

bool hasWildcard(const QString &text);

// Whether a name ends with one of ".ZIP;.LZH"-style extensions (case ignored).
bool hasExtensionIn(const QString &name, const QString &extensions);

QString makeRelativePath(const QString &path, const QString &base);

} // namespace ZipKitNames
