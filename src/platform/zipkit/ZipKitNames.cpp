/*
 * Turns paths and entry names into the forms the kit stores, shows and compares, and picks entries
 * by mask or by name. Paths are split into a root and cleaned components, from which stored and
 * relative names are built. Separators are unified before comparing, so '/' and '\' mean the same.
 * The functions work on text alone and keep no state.
 */
#include "platform/zipkit/ZipKitNames.h"

#include "platform/dosfs/DosMask.h"
#include "platform/dosfs/DosNameFold.h"

#include <QHash>

namespace ZipKitNames {

namespace {

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// Splits a DOS or host path into its root ("C:\", "\\SERVER\SHARE", "\" or "") and the rest.
QString splitRoot(const QString &path, QString *rest)
{
    // A path without a separator after the colon is taken from the root as well: "C:DIR\x" gives
    // "C:\" and "DIR\x".
    if (path.size() >= 2 && path[1] == u':') {
        qsizetype start = 2;
        while (start < path.size() && isSeparator(path[start]))
            ++start;
        *rest = path.mid(start);
        return path.left(2).toUpper() + u'\\';
    }
    // "\\SERVER\SHARE\A\B" gives the root "\\SERVER\SHARE", without a closing backslash, and the
    // rest "A\B".
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        // \\SERVER\SHARE is the root of a network path.
        QString tail = path.mid(2);
        tail.replace(u'/', u'\\');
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
            // "A\..\..\B" becomes "..\B" when keepLeadingUp is set and "B" when not. A kept ".."
            // is not removed by the next one, so "..\..\B" stays whole.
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

// Consults no current folder: a path without a root stays relative and keeps its leading ".."
// parts. A network root needs a backslash before the parts, while the other roots already end in
// one.
QString absoluteDosPath(const QString &path)
{
    QString rest;
    const QString root = splitRoot(path, &rest);
    const QStringList parts = normalComponents(rest, root.isEmpty());
    if (root.startsWith(QStringLiteral("\\\\")))
        return parts.isEmpty() ? root : root + u'\\' + parts.join(u'\\');
    return root + parts.join(u'\\');
}

} // namespace

// "A/B\c.txt" gives "c.txt". Without a separator cut stays -1 and the whole name is returned; a
// name ending in a separator gives an empty one.
QString bareName(const QString &entryName)
{
    qsizetype cut = -1;
    for (qsizetype i = 0; i < entryName.size(); ++i) {
        if (isSeparator(entryName[i]))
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
    QString name = FoldDosName(entryName);
    name.replace(u'/', u'\\');
    return name;
}

QString storedName(const QString &path, bool usePaths)
{
    if (!usePaths)
        return bareName(path);
    // "C:\DOCS\..\A\x.txt" is stored as "A/x.txt".
    QString rest;
    splitRoot(path, &rest);
    QStringList parts = normalComponents(rest, false);
    parts.removeAll(QStringLiteral(".."));
    return parts.join(u'/');
}

bool matchesMask(const QString &name, const QString &mask)
{
    // Entries are matched as the file system's search matches names.
    return DosFs::matchesMask(name, mask);
}

bool matchesAnyMask(const QString &entryName, const QStringList &masks)
{
    if (masks.isEmpty())
        return true;
    QString whole = entryName;
    whole.replace(u'/', u'\\');
    const QString bare = bareName(entryName);
    for (QString mask : masks) {
        if (mask.isEmpty())
            return true;
        mask.replace(u'/', u'\\');
        // "SUB\*.TXT" is tried on the whole name, "*.TXT" on the bare name, so the latter finds
        // files in every folder.
        const bool withPath = mask.contains(u'\\');
        if (matchesMask(withPath ? whole : bare, mask))
            return true;
    }
    return false;
}

// Indexes the entries by name once, then looks each item up, first exactly and then folded. With
// entries "Read.me" and "READ.ME", the item "READ.ME" means just the second, while "read.me" has
// no exact match and means both.
NamedSelection selectNamedEntries(const QStringList &entryNames, const QStringList &items)
{
    NamedSelection selection;
    selection.selected = QList<bool>(entryNames.size(), false);
    selection.itemsOf = QList<QList<qsizetype>>(entryNames.size());
    selection.itemMatched = QList<bool>(items.size(), false);
    // Both spellings of every entry, exact and folded, each leading to its entries.
    QHash<QString, QList<qsizetype>> exactBare, exactWhole, foldedBare, foldedWhole;
    for (qsizetype i = 0; i < entryNames.size(); ++i) {
        QString whole = entryNames.at(i);
        whole.replace(u'/', u'\\');
        const QString bare = bareName(whole);
        exactBare[bare].append(i);
        exactWhole[whole].append(i);
        foldedBare[FoldDosName(bare)].append(i);
        foldedWhole[FoldDosName(whole)].append(i);
    }
    for (qsizetype k = 0; k < items.size(); ++k) {
        QString item = items.at(k);
        if (item.isEmpty())
            continue;
        item.replace(u'/', u'\\');
        const bool withPath = item.contains(u'\\');
        QList<qsizetype> meant = (withPath ? exactWhole : exactBare).value(item);
        if (meant.isEmpty())
            meant = (withPath ? foldedWhole : foldedBare).value(FoldDosName(item));
        for (const qsizetype i : std::as_const(meant)) {
            selection.selected[i] = true;
            // Repeated items are each recorded, so a failing entry fails every item that named it.
            selection.itemsOf[i].append(k);
        }
        selection.itemMatched[k] = !meant.isEmpty();
    }
    return selection;
}

bool hasExtensionIn(const QString &name, const QString &extensions)
{
    for (QString extension : extensions.split(u';', Qt::SkipEmptyParts)) {
        extension = extension.trimmed();
        if (extension.isEmpty())
            continue;
        // The dot keeps "ZIP" from matching a name such as "MYZIP".
        if (!extension.startsWith(u'.'))
            extension.prepend(u'.');
        if (name.size() >= extension.size() && SameDosName(name.right(extension.size()), extension))
            return true;
    }
    return false;
}

// Gives the part of path below base, an empty string when both are the same, and otherwise the
// whole cleaned path. With base "C:\A", "C:\A\B\x" gives "B\x". "C:\AB\x" comes back whole,
// because the prefix compared is "C:\A\" with its separator.
QString makeRelativePath(const QString &path, const QString &base)
{
    const QString absolutePath = absoluteDosPath(path);
    const QString absoluteBase = absoluteDosPath(base);
    if (SameDosName(absolutePath, absoluteBase))
        return QString();
    // A drive root keeps its backslash, which then is the separator after it.
    const QString prefix = absoluteBase.endsWith(u'\\') ? absoluteBase : absoluteBase + u'\\';
    // An empty base would make the prefix "\" and strip the root from "\x".
    if (!absoluteBase.isEmpty() && absolutePath.size() >= prefix.size()
        && SameDosName(absolutePath.left(prefix.size()), prefix))
        return absolutePath.mid(prefix.size());
    return absolutePath;
}

} // namespace ZipKitNames
