#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class LocaleFormats;

// The listing filter: which files take part in a listing, and why the others do not.

inline const QString kArchiveFileReason = QStringLiteral("Archive File");
inline const QString kSystemFileReason = QStringLiteral("System File");
inline const QString kHiddenFileReason = QStringLiteral("Hidden File");
inline const QString kReadOnlyFileReason = QStringLiteral("Read Only File");
inline const QString kSizeExclusionReason = QStringLiteral("Size Exclusion");
inline const QString kDateExclusionReason = QStringLiteral("Date Exclusion");

// The options the filter reads, as the controls hold them.
struct FileFilterOptions
{
    bool passEverything = false; // "Delete Unmatched" together with "Replicate Folders"
    bool archive = true;
    bool system = false;
    bool hidden = false;
    bool readOnly = true;
    QStringList exclusions; // as ExcludeList holds them
    QString minFileSize = QStringLiteral("0");
    QString maxFileSize = QStringLiteral("0");
    bool allDates = true;
    QString dateFrom; // the texts of the date window's labels
    QString dateTo;
};

struct FilterVerdict
{
    enum Kind { Passes, Excluded, Failed };

    Kind kind = Passes;
    // The exclusion reason; for a failure, why the file's date could not be judged.
    QString text;
};

class FileFilter
{
public:
    FileFilter(const FileFilterOptions &options, const LocaleFormats &formats);

    // The tests in their order; the first that keeps the file out gives the reason.
    FilterVerdict check(const QString &name, qint64 size, qint32 stamp, int attr) const;
    // Whether check looks at hidden, system or archive (read-only and folder it may always).
    bool readsKeptAttributes() const;

private:
    std::optional<QString> attributeReason(int attr) const;
    std::optional<QString> exclusionReason(const QString &name) const;
    bool outsideSizeLimits(qint64 size) const;
    FilterVerdict dateVerdict(qint32 stamp) const;

    FileFilterOptions m_options;
    QStringList m_exclusionKeys; // upper-cased and cut, in the list's order
    std::optional<qint64> m_minSize;
    std::optional<qint64> m_maxSize;
    QDate m_dateFrom;
    QDate m_dateTo;
    QString m_dateError;
};

// A size limit as its edit holds it: none for an empty text or one that begins with "0";
// otherwise its decimal value, 0 for a text that is no number.
std::optional<qint64> SizeLimit(const QString &text);

// The exclusion strings of the exclusion box's text: the pieces between semicolons, blanks
// removed, each once (pieces that differ only in case count as one), in their order.
QStringList ExclusionStrings(const QString &text);

// The include masks of a mask list: the pieces before each ";", then a non-empty rest.
QStringList IncludeMasks(const QString &maskList);
