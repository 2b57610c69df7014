/*
 * Decides whether a listed file passes, is excluded with a reason, or fails because its date
 * cannot be judged. The constructor turns the option texts into size bounds, upper-cased exclusion
 * keys and a date window once, so check only has to compare. A date text that does not parse is
 * kept as an error and comes out only when a file reaches the date test. The free functions split
 * semicolon lists and read size texts.
 */
#include "core/engine/FileFilter.h"

#include "core/engine/FileListingTexts.h"
#include "core/engine/PathRoutines.h"
#include "platform/dosfs/DosNameFold.h"
#include "platform/dosfs/DosTime.h"
#include "platform/dosfs/LocaleFormats.h"

#include <QSet>

namespace {

// Only this many leading characters of an exclusion are matched, so a longer one also catches
// names that contain just its beginning.
constexpr qsizetype kExclusionKeyLength = 25;

QString invalidDate(const QString &text)
{
    return QStringLiteral("'%1' is not a valid date").arg(text);
}

FilterVerdict excluded(const QString &reason)
{
    return {FilterVerdict::Excluded, reason};
}

} // namespace

std::optional<qint64> SizeLimit(const QString &text)
{
    if (text.isEmpty() || text.startsWith(QLatin1Char('0')))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // A text that is no number sets a limit of 0 rather than none: as a maximum it keeps out every
    // file above 0 bytes.
    return ok ? value : 0;
}

QStringList ExclusionStrings(const QString &text)
{
    QString pieces = RemoveSpaces(text);
    if (pieces.isEmpty())
        return {};
    if (!pieces.endsWith(QLatin1Char(';')))
        pieces.append(QLatin1Char(';'));
    // Just one closing semicolon goes, so "A;;" still yields "A" and an empty string;
    // exclusionReason skips empty keys.
    pieces.chop(1);
    QStringList strings;
    QSet<QString> folded;
    for (const QString &piece : pieces.split(QLatin1Char(';'))) {
        if (!folded.contains(FoldDosName(piece))) {
            folded.insert(FoldDosName(piece));
            strings.append(piece);
        }
    }
    return strings;
}

QStringList IncludeMasks(const QString &maskList)
{
    QStringList masks = maskList.split(QLatin1Char(';'));
    // split returns at least one piece, so last() is valid even for an empty text, which ends up
    // as no masks.
    if (masks.last().isEmpty())
        masks.removeLast();
    return masks;
}

FileFilter::FileFilter(const FileFilterOptions &options, const LocaleFormats &formats)
    : m_options(options), m_minSize(SizeLimit(options.minFileSize)),
      m_maxSize(SizeLimit(options.maxFileSize))
{
    for (const QString &exclusion : options.exclusions)
        m_exclusionKeys.append(AsciiUpper(exclusion.left(kExclusionKeyLength)));
    // With all dates allowed the window texts are not parsed, so they cannot make a file fail.
    if (options.allDates)
        return;
    bool fromOk = false;
    bool toOk = false;
    m_dateFrom = formats.strToDate(options.dateFrom, &fromOk);
    m_dateTo = formats.strToDate(options.dateTo, &toOk);
    if (!fromOk)
        m_dateError = invalidDate(options.dateFrom);
    else if (!toOk)
        m_dateError = invalidDate(options.dateTo);
}

// The date comes last, so a file kept out by attribute, name or size is Excluded even when its
// stamp is invalid.
FilterVerdict FileFilter::check(const QString &name, qint64 size, qint32 stamp, int attr) const
{
    if (m_options.passEverything)
        return {};
    if (const std::optional<QString> reason = attributeReason(attr))
        return excluded(*reason);
    if (const std::optional<QString> reason = exclusionReason(name))
        return excluded(*reason);
    if (outsideSizeLimits(size))
        return excluded(kSizeExclusionReason);
    return dateVerdict(stamp);
}

bool FileFilter::readsKeptAttributes() const
{
    // With archive, system and hidden all allowed, none of those three bits can change the
    // verdict.
    return !m_options.passEverything
           && !(m_options.archive && m_options.system && m_options.hidden);
}

std::optional<QString> FileFilter::attributeReason(int attr) const
{
    if ((attr & faArchive) && !m_options.archive)
        return kArchiveFileReason;
    if ((attr & faSystem) && !m_options.system)
        return kSystemFileReason;
    if ((attr & faHidden) && !m_options.hidden)
        return kHiddenFileReason;
    if ((attr & faReadOnly) && !m_options.readOnly)
        return kReadOnlyFileReason;
    return std::nullopt;
}

std::optional<QString> FileFilter::exclusionReason(const QString &name) const
{
    if (m_exclusionKeys.isEmpty())
        return std::nullopt;
    const QString upperName = AsciiUpper(name);
    for (const QString &key : m_exclusionKeys) {
        // Every name contains the empty string, so an empty key would exclude every file.
        if (!key.isEmpty() && upperName.contains(key))
            return QStringLiteral("Exclude: \"%1\"").arg(key);
    }
    return std::nullopt;
}

bool FileFilter::outsideSizeLimits(qint64 size) const
{
    // Both limits are inclusive: with 100 and 200, files of exactly 100 or 200 bytes stay in.
    return (m_minSize && *m_minSize > size) || (m_maxSize && *m_maxSize < size);
}

FilterVerdict FileFilter::dateVerdict(qint32 stamp) const
{
    if (m_options.allDates)
        return {};
    const QDateTime dateTime = DosFs::dosToDateTime(stamp);
    if (!dateTime.isValid())
        return {FilterVerdict::Failed, kInvalidStampText};
    if (!m_dateError.isEmpty())
        return {FilterVerdict::Failed, m_dateError};
    const QDate day = dateTime.date();
    // Whole days are compared and both ends count, so a file stamped late on the last day still
    // passes.
    if (m_dateFrom <= day && day <= m_dateTo)
        return {};
    return excluded(kDateExclusionReason);
}
