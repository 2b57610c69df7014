/*
 * Turns a report line into the single file, folder or archive entry it names for deletion, or into
 * nothing when that is in doubt. DeletionTargetOf uses the values kept beside the text when they
 * exist; otherwise it parses the text, which must survive a rebuild and a lookup of its path on
 * disk. Both ways then meet the same mask test for archive entries. ShownPathOf and ShowsFolder
 * choose between values and text by the same rule but verify nothing, so their answers suit a
 * notice and not a deletion.
 */
#include "core/reporting/ReportPageDeletionTargets.h"

#include "core/engine/PathRoutines.h"
#include "core/reporting/ReportFile.h"
#include "core/reporting/ReportLineFields.h"
#include "core/reporting/ReportPages.h"
#include "platform/dosfs/DosPath.h"

#include <QDir>

namespace {

// A text of this length or more is refused because it may have been cut short; one of 254
// characters still passes.
constexpr qsizetype kShownLineLength = 255;
const QString kFolderMark = QStringLiteral("---");

enum Field { fnName = 1, fnSize = 2, fnDate = 3, fnFolder = 4 };

bool isMask(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

bool hasDriveLetter(const QString &folder)
{
    // The size test comes first because it guards the two at() calls. "C:\DATA\" passes, while
    // "\\HOST\DATA\" fails on its second character.
    return folder.size() >= 3 && folder.at(1) == QLatin1Char(':')
           && folder.at(2) == QLatin1Char('\\');
}

// Every name of the path is the one entry of its folder that it could stand for.
bool namesAreUnique(const QString &dosPath)
{
    const DosFs::DosLocation location = DosFs::locateDosPath(dosPath);
    if (!location.isValid())
        return false;
    QString hostFolder = location.hostRoot;
    for (const QString &component : location.components) {
        const QString wanted = TrimSpaces(component);
        // Hidden and system entries are listed too, since a name could stand for one of them just
        // as well.
        const QStringList entries =
            QDir(hostFolder)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Unsorted);
        int alike = 0;
        bool exact = false;
        for (const QString &entry : entries) {
            // With "a.txt" and "A.TXT" side by side, alike reaches 2 and the path is refused. With
            // "A.TXT" alone, a wanted "a.txt" gives alike 1 but exact stays false, which refuses
            // it as well.
            if (TrimSpaces(entry).compare(wanted, Qt::CaseInsensitive) != 0)
                continue;
            ++alike;
            exact = exact || entry == component;
        }
        if (alike != 1 || !exact)
            return false;
        if (!hostFolder.endsWith(QLatin1Char('/')))
            hostFolder += QLatin1Char('/');
        hostFolder += component;
    }
    return true;
}

std::optional<DeletionTarget> targetFromText(const TReportLine &line, int page, bool archiveState)
{
    const QString &text = line.Text;
    // A saved line stands for a line break by a substitute; what it named is not known.
    if (text.size() >= kShownLineLength || text.count(QChar(9)) != 3
        || text.contains(kLineBreakSubstitute)) {
        return std::nullopt;
    }
    DeletionTarget target;
    target.name = GetTabField(text, fnName);
    target.size = GetTabField(text, fnSize);
    target.date = GetTabField(text, fnDate);
    target.folder = GetTabField(text, fnFolder);
    target.isFolder = target.date.contains(kFolderMark);
    target.archiveEntry = archiveState && !target.isFolder;
    if (target.name.isEmpty() || !hasDriveLetter(target.folder)
        || !target.folder.endsWith(QLatin1Char('\\'))) {
        return std::nullopt;
    }
    // The fields are joined again by the routine that lays out report lines. If extraction dropped
    // or changed even one character, the result differs from the text and the line is refused.
    const QString rebuilt =
        ReportPages::buildLineText(target.name, target.folder, target.size, target.date, {}, page);
    if (rebuilt != text)
        return std::nullopt;
    // An archive entry has no file of its own on disk, so only the folder that holds the archive
    // can be looked up.
    const QString checked = target.archiveEntry ? target.folder : target.path();
    if (!namesAreUnique(checked))
        return std::nullopt;
    return target;
}

} // namespace

bool KeepsItsValues(const TReportLine &line)
{
    // Both values are needed to form a path. The page model's keepsValuesOf is looser and accepts
    // either one.
    return !line.Name.isEmpty() && !line.Folder.isEmpty();
}

bool IsDeletablePage(int page)
{
    return page == rpAdded || page == rpUpdated || page == rpUnMatched;
}

std::optional<DeletionTarget> DeletionTargetOf(const TReportLine &line, int page, bool archiveState)
{
    if (!IsDeletablePage(page))
        return std::nullopt;
    std::optional<DeletionTarget> target;
    if (KeepsItsValues(line)) {
        // These initialisers go by position, so they must follow the order of the members in
        // DeletionTarget.
        target = DeletionTarget{
            line.Name,     AddBackslash(line.Folder),     QString::number(line.Size), line.Date,
            line.IsFolder, archiveState && !line.IsFolder};
    } else {
        target = targetFromText(line, page, archiveState);
    }
    // A mask, or no name at all, would take other entries of the archive with it.
    if (target && target->archiveEntry && (target->name.isEmpty() || isMask(target->name)))
        return std::nullopt;
    return target;
}

QString ShownPathOf(const TReportLine &line)
{
    if (KeepsItsValues(line))
        return AddBackslash(line.Folder) + line.Name;
    return GetTabField(line.Text, fnFolder) + GetTabField(line.Text, fnName);
}

bool ShowsFolder(const TReportLine &line)
{
    if (KeepsItsValues(line))
        return line.IsFolder;
    return GetTabField(line.Text, fnDate).contains(kFolderMark);
}
