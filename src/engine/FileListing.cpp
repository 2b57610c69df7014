// File listing: the two file panes filled from their folders through the filter.
#include "engine/FileListing.h"

#include "compression/ArchiveListing.h"
#include "compression/ArchiveSides.h"
#include "core/engine/EngineState.h"
#include "core/engine/FileCopyTemporary.h"
#include "core/engine/FileListingTexts.h"
#include "core/engine/PathRoutines.h"
#include "core/reporting/ReportPages.h"
#include "engine/FileCopy.h"
#include "engine/MessagePrompt.h"
#include "engine/RunFailures.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StartupState.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosErrors.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosFind.h"
#include "platform/dosfs/DosNameFold.h"
#include "platform/dosfs/DosTime.h"
#include "platform/dosfs/LocaleFormats.h"
#include "platform/zipkit/ZipKit.h"
#include "reporting/ReportForm1.h"
#include "reporting/ReportItems.h"

#include <QCoreApplication>

#include <optional>

namespace {

// Every file: read-only, hidden, system and archive; no folders, no volume label.
constexpr int kAnyFileMask = faReadOnly | faHidden | faSystem | faArchive;

const QString kAllFiles = QStringLiteral("*.*");

QSet<QString> &g_sourceNames = RunState.SourceNames;
QStringList &g_sourcePassedOver = RunState.SourcePassedOver;
const QString kUnMatchedFilesReason = QStringLiteral("UnMatched Files");

QString messageLabel(const QString &label)
{
    return label.leftJustified(26, QLatin1Char(' '));
}

// What an entry needs besides its own values; taken once per listing.
struct EntryRules
{
    FileFilter filter;
    QString zipName;    // the archive in use, when compression is on
    bool listUnmatched; // target files go to the UnMatched page
};

EntryRules entryRulesOf(const TMainSyncForm &form)
{
    const bool useCompression = form.UseCompression->isChecked();
    // With compression on and one folder on both sides, the target is the source's archive.
    const bool sameFolders = SameDosName(FolderListDirectory(form.DirectoryListBox1),
                                         FolderListDirectory(form.DirectoryListBox2));
    return {FileFilter(CurrentFilterOptions(form), LocaleFormats::current()),
            useCompression ? form.ZipControl->ZipFileName() : QString(),
            RunActive && !(useCompression && sameFolders)};
}

TFileListBox *fileListOf(TMainSyncForm &form, TListSide side)
{
    return side == lsSource ? form.SourceFileList : form.TargetFileList;
}

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Lists an excluded source file with its reason; excluded target files are listed nowhere.
void reportExcluded(const QString &name, const QString &folder, qint64 size, qint32 time,
                    const QString &reason, QString *error)
{
    if (!DosFs::isValidDosStamp(time)) {
        fail(error, kInvalidStampText);
        return;
    }
    // The texts are made only for a page that keeps the line.
    if (!ReportTakesItems(rpExcluded))
        return;
    const std::optional<QString> date =
        reason == kArchiveFileReason ? StampDateText(time) : StampDateTimeText(time);
    AddReportItem(name, folder, QString::number(size), date.value_or(QString()), reason,
                  rpExcluded);
}

// attrPending: the search left hidden, system and archive unread; they are read only when the
// filter asks for them, else when someone reads the record's letters.
bool addEntry(const EntryRules &rules, const QString &name, const QString &folder, TListSide side,
              qint64 size, qint32 time, int attr, qint64 packedSize, QString *error,
              bool attrPending = false)
{
    TMainSyncForm &form = *MainSyncForm;
    if (attrPending && rules.filter.readsKeptAttributes()) {
        attr = DosFs::completeAttributes(folder + name, attr);
        attrPending = false;
    }
    const FilterVerdict verdict = rules.filter.check(name, size, time, attr);
    if (verdict.kind == FilterVerdict::Failed)
        return fail(error, verdict.text);
    if (verdict.kind == FilterVerdict::Excluded) {
        if (side == lsSource)
            reportExcluded(name, folder, size, time, verdict.text, error);
        return false;
    }

    const bool unmatched = side == lsTarget && rules.listUnmatched;
    if (unmatched && !DosFs::isValidDosStamp(time))
        return fail(error, kInvalidStampText);

    auto record = std::make_unique<TFileData>(
        name, size, time, packedSize, AttrFlagsToLetters(attr), folder, rules.zipName, attrPending);
    AppendFileEntry(fileListOf(form, side), std::move(record));
    // Until the comparison meets it, every target file is unmatched; its line's texts are made
    // only when the page keeps lines.
    if (unmatched && ReportTakesItems(rpUnMatched))
        AddReportItem(name, folder, QString::number(size),
                      StampDateTimeText(time).value_or(QString()), kUnMatchedFilesReason,
                      rpUnMatched);
    return true;
}

// One listing of one side, from its folder list's folder.
class FolderListing
{
public:
    FolderListing(TMainSyncForm &form, QListWidget *folderList);

    bool run(QString *error);

private:
    void prepare();
    bool showsArchive();
    bool fill(QString *error);
    bool listMask(const QString &mask, QString *error);
    bool takeEntry(const TSearchRec &entry, QString *error);
    void notePassedOver(const QStringList &names);
    std::optional<qint32> checkedStamp(const TSearchRec &entry) const;
    void finish(bool sizesFromDisk = true);
    void showFileCount();

    TMainSyncForm &m_form;
    const TListSide m_side;
    const QString m_shownFolder; // as the folder list shows it
    const QString m_folder;      // with its backslash
    TFileListBox *const m_list;
    std::optional<EntryRules> m_rules;
    std::optional<QString> m_previousName;
    qint64 m_byteTotal = 0;
    qint64 m_uncounted = 0; // source files listed that the run's file count does not show yet
};

FolderListing::FolderListing(TMainSyncForm &form, QListWidget *folderList)
    : m_form(form), m_side(folderList == form.DirectoryListBox1 ? lsSource : lsTarget),
      m_shownFolder(FolderListDirectory(folderList)), m_folder(AddBackslash(m_shownFolder)),
      m_list(fileListOf(form, m_side))
{
}

bool FolderListing::run(QString *error)
{
    // While the kit works on an archive, the panes hold what that work was decided on.
    if (m_form.ZipControl->Busy())
        return true;
    prepare();
    if (showsArchive()) {
        // The archive's listing has set the size labels from its entries.
        finish(false);
        return true;
    }
    const bool listed = fill(error);
    finish();
    return listed;
}

// A folder that holds its archive can be viewed as the archive's entries instead of its files.
bool FolderListing::showsArchive()
{
    const TListSide side = m_side;
    QCheckBox *view = side == lsSource ? m_form.SourceViewCompressed : m_form.TargetViewCompressed;
    const QString archive = FolderArchiveName(side);
    if (archive.isEmpty() || !DosFs::fileExists(archive)) {
        view->setEnabled(false);
        SetArchiveView(side, false);
        return false;
    }
    view->setEnabled(true);
    if (!view->isChecked())
        return false;
    m_form.ZipControl->setZipFileName(archive);
    ShowArchiveListing(side);
    return true;
}

void FolderListing::prepare()
{
    m_form.StatusMsg(QStringLiteral("Working....."));
    (m_side == lsSource ? m_form.SourceFileCount : m_form.TargetFileCount)
        ->setText(QStringLiteral("0"));
    if (m_side == lsTarget && ReportForm1)
        ReportForm1->pages()->setUnMatchedInsertIndex(0);
    if (m_side == lsSource && RunActive) {
        const QString target = FolderListDirectory(m_form.DirectoryListBox2);
        m_form.SyncTarget->setText(target.left(1) + QStringLiteral(":\\"));
    }
}

bool FolderListing::fill(QString *error)
{
    FreeFileEntries(m_list);
    const FileListFill filling(m_list);
    (m_side == lsSource ? m_form.SDirSize : m_form.TDirSize)->setText(QStringLiteral("0"));

    if (m_side == lsTarget && RunActive) {
        const QString source = m_form.SyncSource->text();
        const QString folderName = source.size() <= 3 ? source : LastPathComponent(source);
        m_form.StatusMsg(QStringLiteral("Synchronizing folder: ") + AsciiUpper(folderName));
    }

    if (m_side == lsSource) {
        g_sourceNames.clear();
        g_sourcePassedOver.clear();
    }
    const QStringList maskList = ListingIncludeMasks(m_form);
    // A folder list that shows no folder yet has nothing to list.
    if (m_shownFolder.isEmpty())
        return true;
    m_rules.emplace(entryRulesOf(m_form));
    for (const QString &mask : maskList) {
        if (!listMask(mask, error))
            return false;
    }
    return true;
}

bool FolderListing::listMask(const QString &mask, QString *error)
{
    DosFinder finder;
    TSearchRec entry;
    const int found = finder.findFirst(m_folder + mask, kAnyFileMask, entry,
                                       DosFinder::Reading::AttributesOnDemand);
    if (m_side == lsSource)
        notePassedOver(finder.passedOver());
    if (found == DosFs::deNoMoreFiles)
        return true;
    if (found != DosFs::deNone) {
        // A folder that cannot be read is no empty folder: its files must not read as missing.
        return fail(error, messageLabel(QStringLiteral("Could Not Read Folder:")) + m_folder);
    }
    do {
        // The same file found by the mask before, directly before this one.
        if (m_previousName == entry.Name)
            continue;
        m_previousName = entry.Name;
        if (CheckForStop() > 0)
            break;
        if (!takeEntry(entry, error))
            return false;
    } while (finder.findNext(entry) == DosFs::deNone);
    return true;
}

bool FolderListing::takeEntry(const TSearchRec &entry, QString *error)
{
    // "." and ".." only: a host name that begins with a dot carries hidden, which the filter
    // judges.
    if (entry.Name.isEmpty() || entry.Name == QLatin1String(".")
        || entry.Name == QLatin1String("..") || (entry.Attr & faDirectory))
        return true;
    // A copy's temporary file is no file of the user's.
    if (IsCopyTemporaryName(entry.Name))
        return true;
    if (m_side == lsSource)
        g_sourceNames.insert(entry.Name);
    if (m_side == lsSource && RunActive) {
        ++m_uncounted;
        // Shown when the window may be drawn next, and at the end of the listing.
        if (StopPollDrainsNext())
            showFileCount();
    }
    if (m_side == lsTarget && RunActive && m_form.UseCompression->isChecked()
        && SameDosName(m_folder + entry.Name, m_form.ZipControl->ZipFileName()))
        return true;
    const std::optional<qint32> stamp = checkedStamp(entry);
    if (!stamp)
        return true;

    QString entryError;
    const bool added = addEntry(*m_rules, entry.Name, m_folder, m_side, entry.Size, *stamp,
                                entry.Attr, -1, &entryError, entry.AttrPending);
    if (!entryError.isEmpty())
        return fail(error, entryError);
    if (added)
        m_byteTotal += entry.Size;
    return true;
}

// What the search passed over in the source still exists: it is no file the run may copy, and
// its target counterpart is no unmatched one.
void FolderListing::notePassedOver(const QStringList &names)
{
    for (const QString &name : names) {
        if (g_sourceNames.contains(name))
            continue;
        g_sourceNames.insert(name);
        // A dot-name is hidden: passed over as such, without a word.
        if (name.startsWith(QLatin1Char('.')))
            continue;
        g_sourcePassedOver.append(name);
        if (!RunActive)
            continue;
        ShowErrorMessage(messageLabel(QStringLiteral("Entry Passed Over:")) + m_folder + name,
                         ecLogOnly);
        NoteRunFailure();
    }
}

std::optional<qint32> FolderListing::checkedStamp(const TSearchRec &entry) const
{
    // A search gives 0 for a time before 1980; stamps of 2044 on are later, not earlier.
    if (DosFs::dosStampLater(DosFs::firstDosStamp, entry.Time)) {
        ShowErrorMessage(
            m_folder + entry.Name
                + QStringLiteral("  Date stamp is older than 1980!  Using date: 1980."),
            ecLogOnly);
        return DosFs::firstDosStamp;
    }
    // The search read the stamp already; only one that names no real day is refused.
    if (!DosFs::isValidDosStamp(entry.Time)) {
        ShowErrorMessage(m_folder + entry.Name
                             + QStringLiteral("  Date stamp is not valid!  Skipping file!."),
                         ecLogOnly);
        return std::nullopt;
    }
    return entry.Time;
}

void FolderListing::showFileCount()
{
    if (m_uncounted == 0)
        return;
    QLabel *count = m_form.TotalFileCount;
    count->setText(QString::number(count->text().toLongLong() + m_uncounted));
    m_uncounted = 0;
}

void FolderListing::finish(bool sizesFromDisk)
{
    showFileCount();
    const bool source = m_side == lsSource;
    (source ? m_form.SourcePath : m_form.TargetPath)
        ->setText((source ? m_form.SyncSource : m_form.SyncTarget)->text());
    (source ? m_form.SourceFileCount : m_form.TargetFileCount)
        ->setText(QString::number(m_list->count()));
    if (sizesFromDisk) {
        (source ? m_form.SDirSize : m_form.TDirSize)->setText(QString::number(m_byteTotal));
        (source ? m_form.SourceDirSize : m_form.TargetDirSize)
            ->setText(m_byteTotal == 0 ? QStringLiteral("0") : FormatByteSize(m_byteTotal));
    }

    const qint64 free = DosFs::diskFree(DriveNumber(m_folder));
    if (source) {
        m_form.SDriveSpaceValue->setText(FormatByteSize(free));
        return;
    }
    if (m_folder.startsWith(QLatin1Char('\\'))) {
        TargetFreeSpace = -1;
        m_form.TDriveSpaceValue->setText(QStringLiteral("Unknown"));
    } else {
        TargetFreeSpace = free;
        m_form.TDriveSpaceValue->setText(FormatByteSize(free));
    }
    m_form.RemainingTargetSpace->setText(m_form.TDriveSpaceValue->text());
}

} // namespace

QStringList ListingIncludeMasks(TMainSyncForm &form)
{
    QComboBox *include = form.IncludeString;
    if (include->currentText().isEmpty())
        include->setEditText(kAllFiles);
    if (form.ReplicateFolders->isChecked())
        return {kAllFiles};
    include->setEditText(RemoveSpaces(include->currentText()));
    return IncludeMasks(include->currentText());
}

const QSet<QString> &SourceNamesOnDisk()
{
    return g_sourceNames;
}

const QStringList &SourceEntriesPassedOver()
{
    return g_sourcePassedOver;
}

FileFilterOptions CurrentFilterOptions(const TMainSyncForm &form)
{
    FileFilterOptions options;
    options.passEverything =
        form.DeleteUnmatched->isChecked() && form.ReplicateFolders->isChecked();
    options.archive = form.CheckArchive->isChecked();
    options.system = form.CheckSystem->isChecked();
    options.hidden = form.CheckHidden->isChecked();
    options.readOnly = form.CheckReadOnly->isChecked();
    options.exclusions = form.ExcludeList;
    options.minFileSize = form.MinFileSize->text();
    options.maxFileSize = form.MaxFileSize->text();
    options.allDates = form.UseDatesAll->isChecked();
    options.dateFrom = form.DateFromLabel->text();
    options.dateTo = form.DateToLabel->text();
    return options;
}

bool AddFileEntry(const QString &name, const QString &folder, TListSide side, qint64 size,
                  qint32 time, int attr, qint64 packedSize, QString *error)
{
    if (!MainSyncForm)
        return false;
    return addEntry(entryRulesOf(*MainSyncForm), name, folder, side, size, time, attr, packedSize,
                    error);
}

bool TMainSyncForm::BuildFileListing(QListWidget *folderList, QString *error)
{
    FolderListing listing(*this, folderList);
    return listing.run(error);
}

void TMainSyncForm::RefreshFileListings()
{
    if (SettingsLoading() > 0)
        return;
    for (QListWidget *folderList : {DirectoryListBox1, DirectoryListBox2}) {
        if (CheckForStop() != 1) {
            QString error;
            if (!BuildFileListing(folderList, &error)) {
                ShowErrorMessage(error, ecException);
                return;
            }
        }
        QCoreApplication::processEvents();
    }
    StatusMsg(QStringLiteral("Ready"));
}

void TMainSyncForm::UpdateExcludeList(QComboBox *excludeBox)
{
    StatusMsg(QStringLiteral("Update File Listings"));
    UpdateBatchItem->setEnabled(true);
    ExcludeList.clear();
    const QString text = RemoveSpaces(excludeBox->currentText());
    if (text.isEmpty())
        return;
    ExcludeList = ExclusionStrings(text);
    StatusMsg(QStringLiteral("Ready"));
}
