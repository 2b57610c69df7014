/*
 * Splits, normalises and compares path and entry names purely as text, without touching the disk.
 * Paths are first cut into a root and a rest, and the rest is reduced to components without "."
 * and resolvable ".." parts. Stored names and relative paths are both built from those pieces, so
 * they agree on what a root is. Matching turns '/' into a backslash on both sides before the mask
 * is applied, so either separator may be used. The functions share no state and can be called in
 * any order.
 */
#include "platform/ZipKitNames.h"

#include "platform/DosMask.h"

namespace ZipKitNames {

namespace {

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// Splits a DOS or host path into its root ("C:\", "\\SERVER\SHARE", "\" or "") and the rest.
QString splitRoot(const QString &path, QString *rest)
{
    // "c:/docs/a.txt" gives the root "C:\" and the rest "docs/a.txt". "c:docs" gets the same root,
    // so a drive without a separator is treated as its root folder.
    if (path.size() >= 2 && path[1] == u':') {
        qsizetype start = 2;
        while (start < path.size() && isSeparator(path[start]))
            ++start;
        *rest = path.mid(start);
        return path.left(2).toUpper() + u'\\';
    }
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        // \\SERVER\SHARE is the root of a network path.
        QString tail = path.mid(2);
        tail.replace(u'/', u'\\');
        // "\\SRV\PUB\a\b.txt" splits into SRV, PUB, a and b.txt; the first two form the root and
        // "a\b.txt" is the rest. With a server name alone, qMin keeps the root to that one part.
        const QStringList parts = tail.split(u'\\');
        const qsizetype rootParts = qMin<qsizetype>(2, parts.size());
        *rest = parts.mid(rootParts).join(u'\\');
        return QStringLiteral("\\\\") + parts.mid(0, rootParts).join(u'\\');
    }
    qsizetype start = 0;
    while (start < path.size() && isSeparator(path[start]))
        ++start;
    *rest = path.mid(start);
    return start > 0 ? QStringLiteral("\\") : QString();
}

// Components without empty and "." parts; ".." removes the one before (never the root).
QStringList normalComponents(const QString &rest, bool keepLeadingUp)
{
    QString text = rest;
    text.replace(u'/', u'\\');
    QStringList out;
    for (const QString &part : text.split(u'\\', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            // With keepLeadingUp, "a\..\..\b" becomes "..\b", because a relative path may climb
            // above its start; without it the surplus ".." is dropped and "b" remains. A ".."
            // already kept is not removed by the next one.
            if (!out.isEmpty() && out.last() != u"..")
                out.removeLast();
            else if (keepLeadingUp)
                out.append(part);
            continue;
        }
        out.append(part);
    }
    return out;
}

QString absoluteDosPath(const QString &path)
{
    QString rest;
    const QString root = splitRoot(path, &rest);
    const QStringList parts = normalComponents(rest, root.isEmpty());
    // A share root carries no trailing backslash, unlike "C:\", so one is added only when
    // components follow.
    if (root.startsWith(QStringLiteral("\\\\")))
        return parts.isEmpty() ? root : root + u'\\' + parts.join(u'\\');
    return root + parts.join(u'\\');
}

} // namespace

QString bareName(const QString &entryName)
{
    // Starting at -1 makes a name without any separator come back whole. A name ending in one,
    // such as "docs/", gives an empty string, which isRefusedBareName catches.
    qsizetype cut = -1;
    for (qsizetype i = 0; i < entryName.size(); ++i) {
        if (isSeparator(entryName[i]) || entryName[i] == u':')
            cut = i;
    }
    return entryName.mid(cut + 1);
}

bool isRefusedBareName(const QString &bareName)
{
    return bareName.isEmpty() || bareName == u"." || bareName == u"..";
}

bool isFolderEntry(const QString &entryName)
{
    return !entryName.isEmpty() && isSeparator(entryName.back());
}

QString eventName(const QString &entryName)
{
    QString name = entryName.toLower();
    name.replace(u'/', u'\\');
    return name;
}

QString storedName(const QString &path, bool usePaths)
{
    if (!usePaths)
        return bareName(path);
    QString rest;
    splitRoot(path, &rest);
    QStringList parts = normalComponents(rest, false);
    parts.removeAll(QStringLiteral(".."));
    return parts.join(u'/');
}

bool hasWildcard(const QString &text)
{
    return text.contains(u'*') || text.contains(u'?');
}

bool matchesMask(const QString &name, const QString &mask)
{
    // Entries are matched as the file system's search matches names.
    return DosFs::matchesMask(name, mask);
}

bool matchesAnyItem(const QString &entryName, const QStringList &items)
{
    if (items.isEmpty())
        return true;
    QString whole = entryName;
    whole.replace(u'/', u'\\');
    const QString bare = bareName(entryName);
    for (QString item : items) {
        if (item.isEmpty())
            return true;
        item.replace(u'/', u'\\');
        // The item "docs\*.txt" is held against "docs\a.txt", while "*.txt" is held against just
        // "a.txt" and so finds the file in any folder.
        const bool withPath = item.contains(u'\\');
        if (matchesMask(withPath ? whole : bare, item))
            return true;
    }
    return false;
}

bool hasExtensionIn(const QString &name, const QString &extensions)
{
    for (QString extension : extensions.split(u';', Qt::SkipEmptyParts)) {
        extension = extension.trimmed();
        if (extension.isEmpty())
            continue;
        // The dot keeps "ZIP" in the list from matching a name such as "gunzip"; the entry "lzh"
        // is compared as ".lzh".
        if (!extension.startsWith(u'.'))
            extension.prepend(u'.');
        if (name.endsWith(extension, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString makeRelativePath(const QString &path, const QString &base)
{
    const QString absolutePath = absoluteDosPath(path);
    const QString absoluteBase = absoluteDosPath(base);
    if (absolutePath.compare(absoluteBase, Qt::CaseInsensitive) == 0)
        return QString();
    // A drive root keeps its backslash, which then is the separator after it.
    const QString prefix = absoluteBase.endsWith(u'\\') ? absoluteBase : absoluteBase + u'\\';
    // With the base "C:\docs", "c:\DOCS\a\b.txt" gives "a\b.txt". The backslash in the prefix
    // keeps "C:\docs2\x" from counting as inside. An empty base is excluded because its prefix
    // would be a lone backslash, which would strip the root from "\a".
    if (!absoluteBase.isEmpty() && absolutePath.startsWith(prefix, Qt::CaseInsensitive))
        return absolutePath.mid(prefix.size());
    return absolutePath;
}

} // namespace ZipKitNames
