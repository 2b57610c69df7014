// Folder comparison: the two listed folders of a pair turned into the pair's work list.
#include "engine/FolderComparison.h"

#include "core/engine/EngineState.h"
#include "core/engine/FileListingTexts.h"
#include "core/engine/PathRoutines.h"
#include "core/reporting/ReportPages.h"
#include "engine/FileListing.h"
#include "engine/FileListingEntries.h"
#include "engine/MessagePrompt.h"
#include "engine/RunFailures.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosNameFold.h"
#include "platform/dosfs/DosTime.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/zipkit/ZipKit.h"
#include "reporting/LogWriter.h"
#include "reporting/ReportItems.h"

#include <QSet>

#include <vector>

namespace {

const QString kDeleteUnMatchedFilesReason = QStringLiteral("Delete UnMatched Files");

// The lines of a pane as they stood when the comparison began.
struct PaneSnapshot
{
    std::vector<const TFileData *> items;
    QStringList names;
};

PaneSnapshot snapshotOf(const TFileListBox *list)
{
    PaneSnapshot pane;
    const int count = list->count();
    pane.items.reserve(size_t(count));
    pane.names.reserve(count);
    for (int row = 0; row < count; ++row) {
        const TFileData *record = list->record(row);
        pane.items.push_back(record);
        pane.names.append(record->FileName);
    }
    return pane;
}

class PairComparison
{
public:
    PairComparison(TMainSyncForm &form, QObject *sender);

    void run();

private:
    void examine(qsizetype position);
    void writeFolderHeading();
    void meet(const TFileData &source, const QList<qsizetype> &targets);
    void meetOnDisk(const TFileData &source);
    void decide(const TFileData &source, qint32 targetTime, qint64 targetSize,
                const QString &targetName);
    bool isCaseTwin(const QString &name) const;
    void keepTargetsWithSourceOnDisk();
    void strike(const TFileData &target);
    void reportSizeClash(const TFileData &source, qint64 targetSize, qint32 targetTime);
    void queue(const TFileData &source, const QString &reason, const QString &targetName = {});
    void countChecked();
    void showChecked();
    void consumePanes(qsizetype examined);
    void removeMetTargets();

    TMainSyncForm &m_form;
    const bool m_selectedOnly;
    const QString m_sourceFolder;
    const QString m_targetFolder;
    const bool m_useCompression;
    const QString m_ownArchive; // the target folder's archive, relative to the folder
    const PaneSnapshot m_source;
    const PaneSnapshot m_target;
    // Names that differ only in case are one file on the target's medium (FAT, exFAT, SMB).
    const bool m_targetIgnoresCase;
    TargetNameIndex m_index;
    QHash<QString, int> m_sourceFolds; // source names by the folding rule, counted
    QSet<const TFileData *> m_selected;
    QSet<QString> m_metSourceNames;
    qint64 m_addBytes = 0;
    qint64 m_updateBytes = 0;
    qint64 m_checkedNotShown = 0;
    // The target folder's names on disk, read at the first source file the listing did not
    // match: nothing is written while the pair is compared.
    std::optional<QSet<QString>> m_targetNames;
    bool m_targetNamesRead = false;
};

PairComparison::PairComparison(TMainSyncForm &form, QObject *sender)
    : m_form(form), m_selectedOnly(sender == form.TargetFileList),
      m_sourceFolder(AddBackslash(FolderListDirectory(form.DirectoryListBox1))),
      m_targetFolder(AddBackslash(FolderListDirectory(form.DirectoryListBox2))),
      m_useCompression(form.UseCompression->isChecked()),
      m_ownArchive(ZipKit::MakeRelativePath(form.ZipControl->ZipFileName(), m_targetFolder)),
      m_source(snapshotOf(form.SourceFileList)), m_target(snapshotOf(form.TargetFileList)),
      // An archive's entries keep the folding match of the archive's own rules.
      m_targetIgnoresCase(m_useCompression || !DosFs::folderKeepsCase(m_targetFolder)),
      m_index(m_target.names, QSet<QString>(m_source.names.cbegin(), m_source.names.cend()),
              m_targetIgnoresCase)
{
    if (m_targetIgnoresCase && !m_useCompression) {
        QSet<QString> exact;
        for (const QString &name : m_source.names) {
            if (!exact.contains(name)) {
                exact.insert(name);
                ++m_sourceFolds[FoldDosName(name)];
            }
        }
    }
    if (m_selectedOnly) {
        for (const int row : form.SourceFileList->selectedRows())
            m_selected.insert(form.SourceFileList->record(row));
    }
}

void PairComparison::run()
{
    FolderBytesQueued = 0;
    m_form.UpdateByteValue->setText(QStringLiteral("0"));
    m_form.AddByteValue->setText(QStringLiteral("0"));
    m_form.FileGauge->setValue(0);
    m_form.DirGauge->setValue(0);
    DeltaWorkList.clear();

    qsizetype examined = 0;
    const qsizetype count = qsizetype(m_source.items.size());
    while (examined < count && StopLevel <= 0) {
        // A confirmed stop raises StopLevel, which ends the loop at the next turn.
        CheckForStop();
        examine(examined++);
    }
    showChecked();
    if (examined == qsizetype(m_source.items.size()))
        keepTargetsWithSourceOnDisk();
    consumePanes(examined);

    m_form.DeltaCount->setText(QString::number(DeltaWorkList.rowCount()));
    m_form.AddByteValue->setText(QString::number(m_addBytes));
    m_form.UpdateByteValue->setText(QString::number(m_updateBytes));
    writeFolderHeading();
}

void PairComparison::writeFolderHeading()
{
    if (!RunActive)
        return;
    if (DeltaWorkList.rowCount() == 0 && !m_form.ReportEmptyFoldersCheck->isChecked())
        return;
    const QString source = m_form.DirectoryListBox1->directory();
    const QString target = m_form.DirectoryListBox2->directory();
    for (const QString &line : FolderHeadingLines(source, target))
        WriteLog(line, lcLine);
}

void PairComparison::examine(qsizetype position)
{
    const TFileData *source = m_source.items.at(size_t(position));
    const QString &name = m_source.names.at(position);
    if (name.isEmpty() || !source)
        return;
    // A file that two masks listed twice is compared once: a second meeting would find its
    // target gone and copy an older source over a newer target.
    if (m_metSourceNames.contains(name))
        return;
    if (RunActive) {
        if (m_useCompression && SameDosName(name, m_ownArchive))
            return; // the target folder's own archive
        countChecked();
    }
    if (m_selectedOnly && !m_selected.contains(source))
        return;
    m_metSourceNames.insert(name);

    if (isCaseTwin(name)) {
        // One file on the target's medium cannot hold two: copying both would let one
        // overwrite the other, run after run.
        ShowErrorMessage(QStringLiteral("Differs Only In Case:").leftJustified(26) + m_sourceFolder
                             + name,
                         ecLogOnly);
        NoteRunFailure();
        m_index.take(name);
        return;
    }
    const QList<qsizetype> targets = m_index.take(name);
    if (targets.isEmpty()) {
        meetOnDisk(*source);
        return;
    }
    meet(*source, targets);
}

bool PairComparison::isCaseTwin(const QString &name) const
{
    return m_sourceFolds.value(FoldDosName(name)) > 1;
}

// A target the listing did not show (a filter hid it) is still the file a copy would replace:
// it is compared like any other.
void PairComparison::meetOnDisk(const TFileData &source)
{
    if (m_useCompression) {
        queue(source, kNoMatch);
        return;
    }
    // One read of the target folder tells of most names that no file is there (a new folder
    // holds none), where a status call for each would look them up one by one.
    if (!m_targetNamesRead) {
        m_targetNames = DosFs::folderNamesOnAnyMedium(m_targetFolder);
        m_targetNamesRead = true;
    }
    if (m_targetNames && !m_targetNames->contains(DosFs::nameOnAnyMedium(source.FileName))) {
        queue(source, kNoMatch);
        return;
    }
    const std::optional<DosFs::FileOnDisk> target =
        DosFs::fileAtWritePath(m_targetFolder + source.FileName);
    if (!target) {
        queue(source, kNoMatch);
        return;
    }
    decide(source, std::max(target->time, DosFs::firstDosStamp), target->size, target->name);
}

// Target items whose source exists on disk but was not compared (a filter kept it out, or the
// listing passed it over) have their source: they are no unmatched items.
void PairComparison::keepTargetsWithSourceOnDisk()
{
    const QSet<QString> &onDisk = SourceNamesOnDisk();
    if (onDisk.isEmpty())
        return;
    QSet<QString> folded;
    if (m_targetIgnoresCase) {
        for (const QString &name : onDisk)
            folded.insert(FoldDosName(name));
    }
    for (qsizetype position = 0; position < m_target.names.size(); ++position) {
        if (m_index.isTaken(position))
            continue;
        const QString &name = m_target.names.at(position);
        if (!onDisk.contains(name) && !folded.contains(FoldDosName(name)))
            continue;
        if (const TFileData *target = m_target.items.at(size_t(position)))
            strike(*target);
        m_index.setTaken(position);
    }
}

void PairComparison::meet(const TFileData &source, const QList<qsizetype> &targets)
{
    // Every line of the target's name leaves the UnMatched page, so that "Delete Unmatched"
    // never deletes a file whose source exists.
    for (const qsizetype position : targets) {
        if (const TFileData *target = m_target.items.at(size_t(position)))
            strike(*target);
    }
    // No event drain here: the loop's stop poll drains the queue at its own pace, not once per
    // matched file.

    const TFileData *target = m_target.items.at(size_t(targets.first()));
    if (!target) {
        queue(source, kNoMatch);
        return;
    }
    decide(source, target->Time, target->Size, target->FileName);
}

void PairComparison::decide(const TFileData &source, qint32 targetTime, qint64 targetSize,
                            const QString &targetName)
{
    switch (CompareWithTarget(source.Time, source.Size, targetTime, targetSize)) {
    case TargetComparison::TargetOlder:
        // Updated under the name the target has: on a medium that ignores case a copy under
        // the source's name would stand beside it, or take its place under another name.
        queue(source, kOlderFile, targetName == source.FileName ? QString() : targetName);
        break;
    case TargetComparison::SizeClash:
        reportSizeClash(source, targetSize, targetTime);
        break;
    case TargetComparison::TargetNewer:
    case TargetComparison::SameFile:
        break;
    }
}

void PairComparison::strike(const TFileData &target)
{
    if (!ReportTakesItems(rpUnMatched))
        return;
    // The values the listing put the line there with.
    AddReportItem(target.FileName, target.Path, QString::number(target.Size),
                  StampDateTimeText(target.Time).value_or(QString()), kDeleteUnMatchedFilesReason,
                  rpUnMatched);
}

void PairComparison::reportSizeClash(const TFileData &source, qint64 targetSize, qint32 targetTime)
{
    const QStringList lines =
        SizeClashLines(source.FileName, source.Size, m_sourceFolder,
                       StampDateTimeText(source.Time).value_or(QString()), targetSize,
                       m_targetFolder, StampDateTimeText(targetTime).value_or(QString()));
    for (const QString &line : lines)
        AddReportItem({}, {}, {}, {}, line, rpMessages);
}

void PairComparison::queue(const TFileData &source, const QString &reason,
                           const QString &targetName)
{
    FolderBytesQueued += source.Size;
    TDeltaRow row;
    row.FileName = source.FileName;
    row.Size = QString::number(source.Size);
    row.DateText = StampDateText(source.Time).value_or(QString());
    row.TimeText = StampTimeText(source.Time).value_or(QString());
    row.Attr = source.attrLetters();
    row.Reason = reason;
    row.SourceFolder = m_sourceFolder;
    row.TargetFolder = m_targetFolder;
    row.Stamp = QString::number(source.Time);
    row.PackedSize = QString::number(source.PackedSize);
    DeltaWorkList.append(std::move(row));
    if (!targetName.isEmpty())
        DeltaWorkList.setTargetName(DeltaWorkList.rowCount(), targetName);
    (reason == kNoMatch ? m_addBytes : m_updateBytes) += source.Size;
}

// The count is drawn only when the stop poll lets the window be drawn (or asks its question):
// it is set then and at the end, not for every file.
void PairComparison::countChecked()
{
    ++m_checkedNotShown;
    if (StopPollDrainsNext() || StopLevel == slRequested)
        showChecked();
}

void PairComparison::showChecked()
{
    if (m_checkedNotShown == 0)
        return;
    QLabel *checked = m_form.TotalFilesCheckedValue;
    checked->setText(QString::number(checked->text().toLongLong() + m_checkedNotShown));
    m_checkedNotShown = 0;
}

void PairComparison::consumePanes(qsizetype examined)
{
    // Removed in one go: one line at a time from a long pane costs a move of the rest each.
    if (examined > 0)
        m_form.SourceFileList->lines()->removeFirst(int(examined));
    removeMetTargets();
}

void PairComparison::removeMetTargets()
{
    TFileListBox *list = m_form.TargetFileList;
    const int count = list->count();
    bool anyMet = false;
    for (int row = 0; row < count && !anyMet; ++row)
        anyMet = m_index.isTaken(row);
    if (!anyMet || count != int(m_target.items.size()))
        return;
    // The unmet lines stay in their order, in one pass over the pane.
    std::vector<bool> taken(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row)
        taken[size_t(row)] = m_index.isTaken(row);
    list->lines()->removeTaken(taken);
}

} // namespace

void CompareFileLists(QObject *sender)
{
    if (!MainSyncForm)
        return;
    MainSyncForm->SetCursor(crHourGlass);
    {
        // The panes are taken as they stand once the busy section is entered.
        PairComparison comparison(*MainSyncForm, sender);
        comparison.run();
    }
    MainSyncForm->SetCursor(crDefault);
}

void TMainSyncForm::ClearDeltaButtonClick()
{
    DeltaWorkList.clear();
    for (QLabel *label : {DeltaCount, AddByteValue, UpdateByteValue, CurrentFileNo, DirFileCount})
        label->setText(QStringLiteral("0"));
    FileGauge->setValue(0);
    DirGauge->setValue(0);
}

void TMainSyncForm::connectFolderComparison()
{
    connect(ClearDeltaButton, &QAbstractButton::clicked, this,
            &TMainSyncForm::ClearDeltaButtonClick);
}
