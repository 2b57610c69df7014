/*
 * Pairs source names with target entries and judges each pair by stamp and size. TargetNameIndex
 * files every target position under its exact name and, where case is ignored, also under its
 * folded name. Its take tries the exact name first, then the folded one, and marks what it hands
 * out as taken. CompareWithTarget ranks a pair, and the other functions build message and log
 * lines.
 */
#include "core/engine/FolderComparisonMatch.h"

#include "core/engine/FileListingTexts.h"
#include "platform/dosfs/DosNameFold.h"
#include "platform/dosfs/DosTime.h"

namespace {

QString messageLabel(const QString &label)
{
    // The padding lines up the text behind the label on all three lines; a longer label would not
    // be cut.
    return label.leftJustified(26, QLatin1Char(' '));
}

QString withoutTrailingBackslash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('\\')) ? folder.chopped(1) : folder;
}

} // namespace

TargetComparison CompareWithTarget(qint32 sourceStamp, qint64 sourceSize, qint32 targetStamp,
                                   qint64 targetSize)
{
    if (DosFs::dosStampLater(targetStamp, sourceStamp))
        return TargetComparison::TargetNewer;
    if (targetStamp == sourceStamp && targetSize == sourceSize)
        return TargetComparison::SameFile;
    if (DosFs::dosStampLater(sourceStamp, targetStamp))
        return TargetComparison::TargetOlder;
    // An empty target of the same time is taken for an interrupted copy.
    if (targetSize == 0 && sourceSize > 0)
        return TargetComparison::TargetOlder;
    // Only equal stamps with differing sizes get here, such as 500 source bytes against 300, or 0
    // against 500; 500 against 0 has already counted as TargetOlder.
    return TargetComparison::SizeClash;
}

QStringList SizeClashLines(const QString &name, qint64 sourceSize, const QString &sourceFolder,
                           const QString &sourceDateTime, qint64 targetSize,
                           const QString &targetFolder, const QString &targetDateTime)
{
    const QString continuation = messageLabel(QStringLiteral("--"));
    return {messageLabel(QStringLiteral("File Size Discrepancy:")) + name,
            continuation + QStringLiteral("  Source: ") + QString::number(sourceSize)
                + QStringLiteral(", ") + sourceFolder + QStringLiteral(", ") + sourceDateTime,
            continuation + QStringLiteral("  Target: ") + QString::number(targetSize)
                + QStringLiteral(", ") + targetFolder + QStringLiteral(", ") + targetDateTime};
}

QStringList FolderHeadingLines(const QString &sourceFolder, const QString &targetFolder)
{
    return {QStringLiteral("From: ") + AsciiUpper(withoutTrailingBackslash(sourceFolder)),
            QStringLiteral("  To: ") + AsciiUpper(withoutTrailingBackslash(targetFolder))};
}

TargetNameIndex::TargetNameIndex(const QStringList &targetNames, const QSet<QString> &sourceNames,
                                 bool targetIgnoresCase)
    : m_names(targetNames), m_taken(size_t(targetNames.size()), false)
{
    for (qsizetype position = 0; position < targetNames.size(); ++position) {
        const QString &name = targetNames.at(position);
        m_exact[name].append(position);
        // A target that a source file names exactly is that file's, never another's.
        if (targetIgnoresCase && !sourceNames.contains(name))
            m_folded[FoldDosName(name)].positions.append(position);
    }
}

QList<qsizetype> TargetNameIndex::take(const QString &sourceName)
{
    const QList<qsizetype> exact = takeExact(sourceName);
    if (!exact.isEmpty())
        return exact;
    const auto folded = m_folded.find(FoldDosName(sourceName));
    if (folded == m_folded.end())
        return {};
    FoldedEntries &entries = *folded;
    // Entries may have been taken meanwhile through their exact name or setTaken. The cursor only
    // moves forward, so all calls together pass over each list once.
    while (entries.next < entries.positions.size()
           && m_taken[size_t(entries.positions.at(entries.next))])
        ++entries.next;
    if (entries.next == entries.positions.size())
        return {};
    // Going through the exact name also takes its duplicates. With targets A.TXT, a.txt, A.TXT and
    // a source A.txt, the result is positions 0 and 2, and a.txt stays free for another source
    // name.
    return takeExact(m_names.at(entries.positions.at(entries.next)));
}

QList<qsizetype> TargetNameIndex::takeExact(const QString &name)
{
    const auto found = m_exact.find(name);
    if (found == m_exact.end())
        return {};
    // The list is copied because the erase destroys the stored one. Once erased, the same exact
    // name finds nothing here a second time.
    const QList<qsizetype> positions = *found;
    m_exact.erase(found);
    for (const qsizetype position : positions)
        m_taken[size_t(position)] = true;
    return positions;
}
