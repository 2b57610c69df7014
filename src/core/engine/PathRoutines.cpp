/*
 * Cuts, joins and trims DOS path texts, formats byte counts, and converts between attribute bits
 * and letters. The path functions work on the text alone and do not look at the disk; only
 * IsFixedDrive asks the system about a drive. FolderPartOf keeps the closing backslash, while
 * ExtractParentFolder drops it except at a drive root.
 */
#include "core/engine/PathRoutines.h"

#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/LocaleFormats.h"

namespace {

const QChar kBackslash = QLatin1Char('\\');
const QChar kBlank = QLatin1Char(' ');

} // namespace

QString AddBackslash(const QString &path)
{
    if (path.endsWith(kBackslash))
        return path;
    return path + kBackslash;
}

QString ExtractParentFolder(const QString &path)
{
    if (path.size() <= 3)
        return path;
    QString folder = FolderPartOf(path);
    // "C:\DATA\X" gives "C:\DATA\" and then "C:\DATA"; for "C:\DATA" the result "C:\" is only
    // three characters long and keeps its backslash.
    if (folder.size() > 3)
        folder.chop(1);
    return folder;
}

QString FolderPartOf(const QString &path)
{
    const qsizetype backslash = path.lastIndexOf(kBackslash);
    if (backslash >= 0)
        return path.left(backslash + 1);
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':'))
        return path.left(2);
    return {};
}

QString ExtractUncRoot(const QString &path)
{
    if (!path.startsWith(kBackslash))
        return path;
    // The root is everything before the fourth backslash: \\SERVER\SHARE of \\SERVER\SHARE\DIR.
    int found = 0;
    for (int i = 0; i < path.size(); ++i) {
        if (path[i] == kBackslash && ++found == 4)
            return path.left(i);
    }
    return path;
}

QString LastPathComponent(const QString &path)
{
    // Without a backslash lastIndexOf gives -1, so the whole text is returned; a path ending in
    // one gives an empty name.
    return path.mid(path.lastIndexOf(kBackslash) + 1);
}

QString RemoveSpaces(const QString &text)
{
    QString result = text;
    result.remove(kBlank);
    return result;
}

QString TrimSpaces(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Only blanks are trimmed, not tabs; in an all-blank text first meets last and the result is
    // empty.
    while (first < last && text[first] == kBlank)
        ++first;
    while (last > first && text[last - 1] == kBlank)
        --last;
    return text.mid(first, last - first);
}

int DriveNumber(const QString &text)
{
    if (text.isEmpty())
        return 0;
    char16_t c = text[0].unicode();
    if (c >= u'a' && c <= u'z')
        c = char16_t(c - u'a' + u'A');
    // 'A' is 65, so "C:" and "c:" both give 3. A text that starts with no letter gives a number
    // outside 1 to 26, such as 28 for a backslash.
    return int(c) - 64;
}

bool IsFixedDrive(QChar letter)
{
    if (letter < QLatin1Char('A') || letter > QLatin1Char('Z'))
        return false;
    return DosFs::isFixedDrive(letter);
}

QString FormatByteSize(qint64 bytes)
{
    const LocaleFormats &formats = LocaleFormats::current();
    // The unit changes at 1024 and 1048576: 1023 still reads as bytes, 1024 as KB. A negative
    // count reads "0 bytes".
    if (bytes > 1048575)
        return formats.formatUnits2(bytes, 20).append(QLatin1String(" MB"));
    if (bytes > 1023)
        return formats.formatUnits2(bytes, 10).append(QLatin1String(" KB"));
    if (bytes > 0)
        return QString::number(bytes) + QStringLiteral(" bytes");
    return QStringLiteral("0 bytes");
}

QString AttrFlagsToLetters(int value)
{
    static const struct
    {
        int weight;
        char letter;
    } kWeights[] = {{32, 'a'}, {16, 'd'}, {8, 'v'}, {4, 's'}, {2, 'h'}, {1, 'r'}};
    QString letters;
    for (const auto &w : kWeights) {
        // The weights must fall from high to low: 33 gives 'a', leaves 1 and so gives 'r'. The
        // value has to stay below 64, as a higher bit would set every letter.
        if (value >= w.weight) {
            letters += QLatin1Char(w.letter);
            value -= w.weight;
        }
    }
    return letters;
}

int AttrLettersToFlags(const QString &letters)
{
    int flags = 0;
    if (letters.contains(QLatin1Char('a')))
        flags += faArchive;
    if (letters.contains(QLatin1Char('s')))
        flags += faSystem;
    if (letters.contains(QLatin1Char('h')))
        flags += faHidden;
    if (letters.contains(QLatin1Char('r')))
        flags += faReadOnly;
    // 'd' and 'v' are dropped, so this does not fully reverse AttrFlagsToLetters: "adr" gives only
    // archive and read-only.
    return flags;
}

// "C:\\DATA\" becomes "C:\DATA\" and then "C:\DATA"; "C:\\" becomes "C:\", which the length test
// keeps whole.
QString FolderToCreate(const QString &path)
{
    QString folder = path;
    // Only the drive's colon: below the root a colon is part of a name.
    if (folder.mid(1, 3) == QLatin1String(":\\\\"))
        folder.remove(2, 1);
    // "C:\DATA\" and "C:\DATA" are one folder; logging and listing it twice would be wrong.
    if (folder.size() > 3 && folder.endsWith(kBackslash))
        folder.chop(1);
    return folder;
}
