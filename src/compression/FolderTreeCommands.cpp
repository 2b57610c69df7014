// Archive work on a whole folder or folder tree from a file pane: compress, consolidate,
// expand, and the repair of one archive from the File menu.
#include "compression/FolderTreeCommands.h"

#include "compression/ArchiveOperation.h"
#include "compression/ArchiveRepair.h"
#include "compression/ArchiveSides.h"
#include "core/compression/FolderArchives.h"
#include "core/engine/EngineState.h"
#include "core/engine/PathRoutines.h"
#include "core/reporting/ReportPages.h"
#include "engine/FileListingEntries.h"
#include "engine/MessagePrompt.h"
#include "engine/RunControls.h"
#include "engine/TargetFolders.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosFind.h"
#include "platform/dosfs/DosNameFold.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/DosTime.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/Tag.h"
#include "platform/zipkit/ZipKit.h"
#include "reporting/ReportItems.h"

#include <QFileInfo>
#include <QSignalBlocker>

namespace {

enum { kCompress = 1, kExpand = 2 };

QString paddedLabel(const char *label)
{
    return QString::fromLatin1(label).leftJustified(26, QLatin1Char(' '));
}

void noteMessage(const QString &text)
{
    AddReportItem({}, {}, {}, {}, text, rpMessages);
}

bool listFolder(TMainSyncForm *form, TDirectoryListBox *dirList)
{
    QString error;
    if (form->BuildFileListing(dirList, &error))
        return true;
    ShowErrorMessage(error, ecMessage);
    return false;
}

// The sub-folders of a folder that a tree walk visits: found with the folder attribute
// alone, so hidden and system folders are passed over, and never a link to a folder.
// A folder that cannot be read gets a Messages line: its sub-folders were not visited.
QStringList subFolders(const QString &folder)
{
    QStringList names;
    DosFinder finder;
    TSearchRec rec;
    const int found = finder.findFirst(AddBackslash(folder) + QStringLiteral("*.*"),
                                       DosFs::faDirectory, rec, DosFinder::Reading::FoldersOnly);
    if (found != 0 && found != 18) {
        noteMessage(paddedLabel("Could not read Folder:") + folder);
        return names;
    }
    for (int next = found; next == 0; next = finder.findNext(rec)) {
        if ((rec.Attr & DosFs::faDirectory) && rec.Name != QLatin1String(".")
            && rec.Name != QLatin1String(".."))
            names.append(rec.Name);
    }
    finder.close();
    return names;
}

// Each sub-folder of the folder in hand, in turn, shown in dirList and worked on by visit.
// Every child's path is made from the folder in hand, never read back from the list, which
// the deeper levels move. A poll that asks to stop ends this level.
template<typename Visit>
void walkSubFolders(TMainSyncForm *form, TDirectoryListBox *dirList, const QString &folder,
                    Visit visit)
{
    for (const QString &name : subFolders(folder)) {
        if (CheckForStop() > 0)
            return;
        const QString child = AddBackslash(folder) + name;
        if (!dirList->setDirectory(child)) {
            // It went away meanwhile.
            noteMessage(paddedLabel("Could not open Folder:") + child);
            continue;
        }
        visit(form, child);
    }
}

// The current size and DOS time of the file named exactly; false when it is no file now.
bool currentState(const QString &dosPath, qint64 *size, qint32 *time)
{
    const QFileInfo info(DosFs::resolveForWrite(dosPath));
    if (!info.isFile())
        return false;
    *size = info.size();
    *time = DosFs::hostTimeToDos(info.lastModified().toSecsSinceEpoch());
    return true;
}

// The Yes/No question a folder-tree command asks before it touches anything.
bool confirmed(QWidget *parent, const QString &question)
{
    return DialogService::instance().messageBox(question, QStringLiteral("Confirm"),
                                                DialogService::MessageKind::Confirmation,
                                                DialogService::Yes | DialogService::No, parent)
           == DialogService::idYes;
}

} // namespace

TArchiveOutcome CompressFolderFiles(QCheckBox *viewBox, TFileListBox *list,
                                    TDirectoryListBox *dirList)
{
    TMainSyncForm *form = MainSyncForm;
    form->DirFileCount->setText(QString::number(list->count()));
    viewBox->setChecked(false);
    if (ArchiveView(list))
        listFolder(form, dirList);
    const QString folder = dirList->directory();
    const QString archive = FolderArchiveNameOf(folder, ArchiveExtension);
    const QString archiveBare = LastPathComponent(archive);
    QStringList files;
    for (int row = 0; row < list->count(); ++row) {
        const QString name = list->lineName(row);
        if (!SameDosName(name, archiveBare))
            files.append(AddBackslash(folder) + name);
    }
    ZipKit *kit = form->ZipControl;
    kit->setFilesToProcess(files);
    kit->setExtractDirectory(folder);
    kit->setZipFileName(archive);
    const TArchiveOutcome outcome = RunArchiveOperation(kCompress);
    if (DosFs::fileExists(archive))
        viewBox->setEnabled(true);
    form->FileGauge->setValue(0);
    return outcome;
}

void ConsolidateFolderFiles(QCheckBox *viewBox, TFileListBox *list, TDirectoryListBox *dirList)
{
    TMainSyncForm *form = MainSyncForm;
    viewBox->setChecked(false);
    // The deletion below acts on what the pane lists: it must be the folder's files.
    if (ArchiveView(list) && !listFolder(form, dirList))
        return;
    if (ArchiveView(list))
        return;
    const QString folder = AddBackslash(dirList->directory());
    const QString archive = FolderArchiveNameOf(dirList->directory(), ArchiveExtension);
    const QString archiveBare = LastPathComponent(archive);

    // A result of success does not say that every file reached the archive: the archive
    // itself is read again, and only a file it holds under exactly its name, with its
    // current size and time, may go.
    ZipKit *kit = form->ZipControl;
    kit->setZipFileName(archive);
    QList<ZipKit::StoredEntry> entries;
    const bool readable = kit->ReadStoredEntries(&entries);
    QList<int> lines;
    QList<ListedFileState> states;
    for (int row = 0; row < list->count(); ++row) {
        const QString name = list->lineName(row);
        if (SameDosName(name, archiveBare))
            continue;
        ListedFileState state;
        state.name = name;
        state.exists = currentState(folder + name, &state.size, &state.dosDateTime);
        lines.append(row);
        states.append(state);
    }
    const QList<bool> keeps =
        readable ? ConsolidationKeeps(states, entries) : QList<bool>(states.size(), true);
    list->clearSelection();
    bool anySelected = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (keeps.at(i)) {
            noteMessage(paddedLabel("Not Consolidated:") + folder + states.at(i).name);
            continue;
        }
        list->setRowSelected(lines.at(i), true);
        anySelected = true;
    }
    if (anySelected)
        form->DeleteFile1Click(form->ConsolidateFolder1);
}

void CompressFolderTree(QCheckBox *viewBox, TFileListBox *list, TDirectoryListBox *dirList,
                        bool recursive, bool consolidate)
{
    const QString folder = dirList->directory();
    const TArchiveOutcome outcome = CompressFolderFiles(viewBox, list, dirList);
    if (consolidate && outcome == aoOk)
        ConsolidateFolderFiles(viewBox, list, dirList);
    if (!recursive)
        return;
    walkSubFolders(MainSyncForm, dirList, folder, [=](TMainSyncForm *form, const QString &) {
        if (listFolder(form, dirList))
            CompressFolderTree(viewBox, list, dirList, recursive, consolidate);
    });
}

void ExpandFolderArchive(QCheckBox *viewBox, TDirectoryListBox *dirList)
{
    TMainSyncForm *form = MainSyncForm;
    viewBox->setChecked(false);
    const QString folder = dirList->directory();
    ZipKit *kit = form->ZipControl;
    kit->setFilesToProcess({});
    kit->setExtractDirectory(folder);
    kit->setZipFileName(FolderArchiveNameOf(folder, ArchiveExtension));
    RunArchiveOperation(kExpand);
    form->FileGauge->setValue(0);
}

void ExpandFolderTree(QCheckBox *viewBox, TDirectoryListBox *dirList, bool recursive)
{
    const QString folder = dirList->directory();
    ExpandFolderArchive(viewBox, dirList);
    if (!recursive)
        return;
    walkSubFolders(MainSyncForm, dirList, folder, [=](TMainSyncForm *, const QString &) {
        ExpandFolderTree(viewBox, dirList, recursive);
    });
}

void TMainSyncForm::folderCommandSide(QObject *sender, QCheckBox **viewBox, TFileListBox **list,
                                      TDirectoryListBox **dirList)
{
    const bool source = sender == SourceFileList || Tag(FilePopUpMenu1) == lsSource;
    *viewBox = source ? SourceViewCompressed : TargetViewCompressed;
    *list = source ? SourceFileList : TargetFileList;
    *dirList = source ? DirectoryListBox1 : DirectoryListBox2;
}

void TMainSyncForm::CompressFolder1Click(QObject *sender)
{
    for (QLabel *counter :
         {TotFilesAdded, TotFilesUpdated, TotFileSize, TotalFilesCheckedValue, TotalFileCount})
        counter->setText(QStringLiteral("0"));
    FolderGauge->setValue(0);
    ClearReport();
    DirDelList.clear();

    QCheckBox *viewBox = nullptr;
    TFileListBox *list = nullptr;
    TDirectoryListBox *dirList = nullptr;
    folderCommandSide(sender, &viewBox, &list, &dirList);
    const bool consolidate = sender == ConsolidateFolder1;
    const bool recursive = IncludeSubFolderOption->isChecked();
    const QString start = dirList->directory();
    const QString question =
        QStringLiteral("Are you sure you want to ")
        + (consolidate ? QStringLiteral("Consolidate ") : QStringLiteral("Compress ")) + start
        + (recursive ? QStringLiteral(" and all of the sub-folders?") : QStringLiteral("?"));
    if (!confirmed(this, question))
        return;

    SetCursor(crHourGlass);
    EnableSyncControls(false);
    CompressFolderTree(viewBox, list, dirList, recursive, consolidate);
    if (!dirList->setDirectory(start))
        ShowErrorMessage(paddedLabel("Could not open Folder:") + start, ecMessage);
    {
        // The listing below shows the start folder's archive; the box's own handler would
        // list it once more.
        const QSignalBlocker quiet(viewBox);
        viewBox->setChecked(true);
    }
    listFolder(this, dirList);
    SetCursor(crDefault);
    StopLevel = slNone;
    EnableSyncControls(true);
    StatusMsg(QStringLiteral("Ready"));
}

void TMainSyncForm::ExpandFolder1Click(QObject *sender)
{
    QCheckBox *viewBox = nullptr;
    TFileListBox *list = nullptr;
    TDirectoryListBox *dirList = nullptr;
    folderCommandSide(sender, &viewBox, &list, &dirList);
    const bool recursive = IncludeSubFolderOption->isChecked();
    const QString start = dirList->directory();
    const QString question =
        QStringLiteral("Are you sure you want to Expand the compressed folder: ") + start
        + (recursive ? QStringLiteral(" and all of the sub-folders?") : QStringLiteral("?"));
    if (!confirmed(this, question))
        return;

    SetCursor(crHourGlass);
    EnableSyncControls(false);
    ExpandFolderTree(viewBox, dirList, recursive);
    if (!dirList->setDirectory(start))
        ShowErrorMessage(paddedLabel("Could not open Folder:") + start, ecMessage);
    viewBox->setChecked(false);
    listFolder(this, dirList);
    EnableSyncControls(true);
    SetCursor(crDefault);
    StopLevel = slNone;
    StatusMsg(QStringLiteral("Ready"));
}

void TMainSyncForm::FileFix1Click()
{
    // The screen cursor only: no busy state, so Stop stays disabled during a repair.
    ScreenCursor::set(crHourGlass);
    FixCompressedFile();
    StatusMsg(QStringLiteral("Ready"));
    ScreenCursor::set(crDefault);
}

void TMainSyncForm::connectFolderTreeCommands()
{
    connect(CompressFolder1, &QAction::triggered, this,
            [this] { CompressFolder1Click(CompressFolder1); });
    connect(ConsolidateFolder1, &QAction::triggered, this,
            [this] { CompressFolder1Click(ConsolidateFolder1); });
    connect(ExpandFolder1, &QAction::triggered, this,
            [this] { ExpandFolder1Click(ExpandFolder1); });
    connect(FileFix1, &QAction::triggered, this, &TMainSyncForm::FileFix1Click);
}
