// The file panes' and folder lists' own commands: open, delete, details, refresh, create and
// delete a folder, by the pop-up menus and by keys.
#include "compression/ArchiveListing.h"
#include "compression/ArchiveResults.h"
#include "compression/ArchiveSides.h"
#include "core/engine/EngineState.h"
#include "core/engine/PathRoutines.h"
#include "core/reporting/ReportPages.h"
#include "engine/FileListingEntries.h"
#include "engine/FolderPairSync.h"
#include "engine/FolderTreeDeletion.h"
#include "engine/FolderTreeDeletionGuard.h"
#include "engine/MessagePrompt.h"
#include "engine/RunControls.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StartupState.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/DosTime.h"
#include "platform/dosfs/DriveTable.h"
#include "platform/dosfs/LocaleFormats.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/Tag.h"
#include "platform/zipkit/ZipKit.h"
#include "reporting/ReportItems.h"
#include "reporting/ViewTextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>

#include <algorithm>

namespace {

constexpr int kCaptionLength = 75;
const QString kBatchPage = QStringLiteral("Build Batch Lists");

// A text shown in a menu: cut to its first characters, and an "&" in a name stays an "&".
QString menuName(const QString &line)
{
    // Cut first and doubled after, so the cut can never split a "&&" pair. "A&B" becomes "A&&B",
    // and a caption may thus grow past kCaptionLength.
    QString name = line.left(kCaptionLength);
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return name;
}

// Pads to 26 characters so that the paths after different labels start in the same column: "Could
// not Delete File:" has 22 and gets 4 spaces.
QString paddedLabel(const char *label)
{
    return QString::fromLatin1(label).leftJustified(26, QLatin1Char(' '));
}

void refreshSourceFreeSpace(TMainSyncForm &form)
{
    form.SDriveSpaceValue->setText(
        FormatByteSize(DosFs::diskFree(DriveNumber(form.DirectoryListBox1->directory()))));
}

// Compares only the drive letters, ignoring case, so "c:\A" and "C:\B" share a drive. An empty
// directory on either side gives false.
bool sameDrive(const TMainSyncForm &form)
{
    const QString source = form.DirectoryListBox1->directory();
    const QString target = form.DirectoryListBox2->directory();
    return !source.isEmpty() && !target.isEmpty()
           && source.at(0).toUpper() == target.at(0).toUpper();
}

// Keeps the first character only: "C:\Work\Sub" gives "C:\". The folder must begin with its drive
// letter.
QString driveRoot(const QString &folder)
{
    return folder.left(1) + QStringLiteral(":\\");
}

// A failed listing is shown to the user here, so callers may ignore the result.
bool listFolder(TMainSyncForm &form, TDirectoryListBox *list)
{
    QString error;
    if (form.BuildFileListing(list, &error))
        return true;
    ShowErrorMessage(error, ecMessage);
    return false;
}

// The host folder of every drive of the table, links resolved.
bool isDriveRootOnHost(const QString &dosFolder)
{
    // Both sides are compared as resolved host paths, so a link or another spelling that leads to
    // a drive's folder still counts as its root. A folder that does not resolve is reported as no
    // root.
    const QString real = RealHostPath(dosFolder);
    if (real.isEmpty())
        return false;
    const DriveTable &table = DriveTable::current();
    for (const QChar letter : table.letters()) {
        const std::optional<DriveInfo> drive = table.drive(letter);
        if (!drive || drive->hostFolder.isEmpty())
            continue;
        const QString root = QFileInfo(drive->hostFolder).canonicalFilePath();
        if (!root.isEmpty() && root == real)
            return true;
    }
    return false;
}

int askYesNo(TMainSyncForm &form, const QString &text, DialogService::MessageKind kind)
{
    return DialogService::instance().messageBox(text, QString(), kind,
                                                DialogService::Yes | DialogService::No, &form);
}

void tell(TMainSyncForm &form, const QString &text)
{
    DialogService::instance().messageBox(text, QString(), DialogService::MessageKind::Information,
                                         DialogService::Ok, &form);
}

} // namespace

// A key press passes the pane itself as sender, which settles the side. A menu command passes its
// action, so the side comes from the tag that prepareFilePopUp left on the menu.
int TMainSyncForm::fileCommandSide(const QObject *sender) const
{
    if (sender == SourceFileList)
        return lsSource;
    if (sender == TargetFileList)
        return lsTarget;
    return Tag(FilePopUpMenu1) == lsSource ? lsSource : lsTarget;
}

// ---- Pop-up menus ----

void TMainSyncForm::prepareFilePopUp(int side)
{
    // The tag must be set before the menu opens, as the commands chosen from it find their pane
    // through it.
    SetTag(FilePopUpMenu1, side);
    TFileListBox *pane = SideFileList(side);
    // Two different rows matter here: Open and Details act on the current line, Delete on the
    // selected ones.
    const int current = pane->currentRow();
    const QList<int> selected = pane->selectedRows();
    if (pane->count() == 0 || current < 0) {
        OpenFile1->setEnabled(false);
        OpenFile1->setText(QStringLiteral("Open File"));
        DeleteFile1->setEnabled(false);
        DeleteFile1->setText(QStringLiteral("Delete File"));
        ShowFileDetails1->setEnabled(false);
    } else {
        const QString name = menuName(pane->lineName(current));
        OpenFile1->setText((IsProgramFileName(pane->lineName(current)) ? QStringLiteral("Launch: ")
                                                                       : QStringLiteral("View: "))
                           + name);
        // Delete acts on the selection, so its caption names the selection.
        DeleteFile1->setEnabled(!selected.isEmpty());
        // With several lines selected, only Delete has a meaning for all of them; the two commands
        // for a single file are switched off.
        if (selected.size() > 1) {
            DeleteFile1->setText(QStringLiteral("Delete %1 Files").arg(selected.size()));
            ShowFileDetails1->setEnabled(false);
            OpenFile1->setEnabled(false);
        } else {
            DeleteFile1->setText(selected.isEmpty()
                                     ? QStringLiteral("Delete File")
                                     : QStringLiteral("Delete File: ")
                                           + menuName(pane->lineName(selected.first())));
            ShowFileDetails1->setEnabled(true);
            OpenFile1->setEnabled(true);
        }
    }
    // Expanding is offered only where that side's check box for the compressed view is itself
    // enabled.
    ExpandFolder1->setEnabled(
        (side == lsSource ? SourceViewCompressed : TargetViewCompressed)->isEnabled());
}

bool TMainSyncForm::popUpMenusEnabled() const
{
    return EnablePopUpMenus1->isChecked();
}

void TMainSyncForm::SourceFileListMouseUp(Qt::MouseButton button, const QPoint &position)
{
    // Reset on the release of any button, before the early return, so a left click restores the
    // drag mode too.
    SourceFileListDragMode = DragMode::Automatic;
    if (button != Qt::RightButton || !popUpMenusEnabled())
        return;
    prepareFilePopUp(lsSource);
    FilePopUpMenu1->popup(SourceFileList->viewport()->mapToGlobal(position + QPoint(3, 3)));
}

void TMainSyncForm::TargetFileListMouseUp(Qt::MouseButton button, const QPoint &position)
{
    if (button != Qt::RightButton || !popUpMenusEnabled())
        return;
    prepareFilePopUp(lsTarget);
    FilePopUpMenu1->popup(TargetFileList->viewport()->mapToGlobal(position + QPoint(3, 3)));
}

void TMainSyncForm::folderListMouseUp(TDirectoryListBox *list, int side, Qt::MouseButton button,
                                      const QPoint &position)
{
    // Without a current item there is no name for the Delete caption, so no menu opens.
    if (!list->currentItem() || button != Qt::RightButton || !popUpMenusEnabled())
        return;
    // folderCommandList reads this tag later, so it has to be renewed for each opening of the
    // menu.
    SetTag(DirPopUpMenu1, side);
    DeleteDirectory1->setText(QStringLiteral("Delete: ") + menuName(list->currentItem()->text()));
    DirPopUpMenu1->popup(list->viewport()->mapToGlobal(position + QPoint(3, 3)));
}

void TMainSyncForm::DirectoryListBox1MouseUp(Qt::MouseButton button, const QPoint &position)
{
    folderListMouseUp(DirectoryListBox1, lsSource, button, position);
}

void TMainSyncForm::DirectoryListBox2MouseUp(Qt::MouseButton button, const QPoint &position)
{
    folderListMouseUp(DirectoryListBox2, lsTarget, button, position);
}

// The pane is handed on as sender, so a key acts on the pane that received it even if the menu was
// last opened over the other one. Enter needs exactly one selected line.
void TMainSyncForm::FileListKeyUp(QObject *sender, int key)
{
    TFileListBox *pane = sender == SourceFileList ? SourceFileList : TargetFileList;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && pane->selectedRows().size() == 1)
        OpenFile1Click(sender);
    else if (key == Qt::Key_Delete)
        DeleteFile1Click(sender);
}

// ---- Open ----

void TMainSyncForm::OpenFile1Click(QObject *sender)
{
    const int side = fileCommandSide(sender);
    TFileListBox *pane = SideFileList(side);
    const int current = pane->currentRow();
    if (pane->count() == 0 || current < 0) {
        StatusMsg(QStringLiteral("Ready"));
        return;
    }
    const QString name = pane->lineName(current);
    // In a plain folder view the file is opened where it stands; only an archive entry takes the
    // way through the work folder.
    if (!ArchiveView(pane)) {
        ViewTextFile(AddBackslash(SideFolder(side)) + name);
        StatusMsg(QStringLiteral("Ready"));
        return;
    }
    // The entry is extracted into the emptied work folder and opened there.
    RunActive = true;
    DeleteFolderTree(TempFolder);
    RunActive = false;
    QCoreApplication::processEvents();
    const QString extracted = AddBackslash(TempFolder) + name;
    // A file of that name the emptying left behind is no part of this archive.
    const bool stale = QFileInfo::exists(DosFs::resolveForRead(extracted));
    // ZipControl is shared with the other archive commands, so its archive, target folder and file
    // list are all set afresh before the extraction.
    ZipControl->setZipFileName(FolderArchiveName(side));
    ZipControl->setExtractDirectory(TempFolder);
    ZipControl->setFilesToProcess({name});
    // If the old file could not be removed, nothing is extracted and the result is zkNoAccess;
    // otherwise the user could be shown the old content as the archive's.
    int result = stale ? int(ZipKit::zkNoAccess) : ZipControl->ExtractFiles(ZipKit::xpmPlain);
    const QFileInfo host(DosFs::resolveForRead(extracted));
    // Success alone is not enough: the extracted name must now be a regular file and no symbolic
    // link. Anything else is turned into zkNothingToDo and reported instead of opened.
    if (result == ZipKit::zkOk && !(host.isFile() && !host.isSymLink()))
        result = ZipKit::zkNothingToDo;
    if (result == ZipKit::zkOk)
        ViewTextFile(extracted);
    else
        ReportArchiveResult(result, QStringLiteral("Expanding"));
    StatusMsg(QStringLiteral("Ready"));
}

// ---- Delete files ----

void TMainSyncForm::DeleteFile1Click(QObject *sender)
{
    const int side = fileCommandSide(sender);
    TFileListBox *pane = SideFileList(side);
    TDirectoryListBox *folders = side == lsSource ? DirectoryListBox1 : DirectoryListBox2;
    if (pane->count() == 0) {
        StatusMsg(QStringLiteral("Ready"));
        return;
    }
    DeleteMultipleFiles(sender, pane, AddBackslash(folders->directory()));
    // The relisting happens even after a "No" or a failed deletion, so the pane ends up showing
    // what is really there.
    listFolder(*this, folders);
    refreshSourceFreeSpace(*this);
    if (side == lsTarget)
        RefreshTargetFreeSpace(DirectoryListBox2->directory());
    // When both lists stand in the same folder, the other pane shows the same files and has to be
    // read again too.
    if (DirectoryListBox1->directory() == DirectoryListBox2->directory())
        listFolder(*this, side == lsSource ? DirectoryListBox2 : DirectoryListBox1);
    StatusMsg(QStringLiteral("Ready"));
}

// Deletes the selected lines of one pane, from the folder directly or, in an archive view, from
// the archive in one go. The folder must end with a backslash, because names are appended to it as
// they are.
void TMainSyncForm::DeleteMultipleFiles(QObject *sender, TFileListBox *list, const QString &folder)
{
    const QList<int> selected = list->selectedRows();
    // The question names what the loop deletes; with nothing selected there is nothing to ask.
    if (selected.isEmpty())
        return;
    const bool archiveView = ArchiveView(list);
    QString tail;
    if (selected.size() > 1) {
        tail = QStringLiteral("these %1 files?").arg(selected.size());
    } else {
        const QString name = list->lineName(selected.first());
        const int attr = DosFs::fileGetAttr(folder + name);
        // A negative attribute value means the file could not be queried; the question then leaves
        // the attributes blank.
        tail = QStringLiteral("\n\tFile: ") + name + QStringLiteral("\n\tAttr: ")
               + (attr < 0 ? QString() : AttrFlagsToLetters(attr));
    }
    // ConsolidateFolder1 as sender skips the question; for other senders anything but Yes ends the
    // command before any state is changed.
    if (sender != ConsolidateFolder1
        && askYesNo(*this, QStringLiteral("Are you sure you want to delete ") + tail,
                    DialogService::MessageKind::Warning)
               != DialogService::idYes)
        return;

    SetCursor(crHourGlass);
    EnableSyncControls(false);
    RunActive = true;
    // Outside an archive view the shared control is left naming no archive.
    if (!archiveView)
        ZipControl->setZipFileName(QString());
    // The lines are read before the loop: its stop polls let events through.
    struct Doomed
    {
        QString name;
        qint64 size;
        QString date;
    };
    QList<Doomed> doomed;
    for (const int line : selected) {
        // A line without a record still gets deleted; it is reported with size 0 and an empty
        // date.
        const TFileData *record = list->record(line);
        doomed.append(
            {list->lineName(line), record ? record->Size : 0,
             record ? LocaleFormats::current().dateTimeToStr(DosFs::dosToDateTime(record->Time))
                    : QString()});
    }
    QStringList entries;
    for (const Doomed &file : doomed) {
        StatusMsg(QStringLiteral("Deleting file: ") + file.name);
        // A stop ends the loop but undoes nothing. In an archive view the names gathered so far
        // still go on to deleteArchiveEntries: with 5 selected and a stop at the third, 2 are
        // passed.
        if (CheckForStop() > 0)
            break;
        if (archiveView) {
            // Archive entries are only collected here, so that the archive is changed once and not
            // once for each file.
            entries << file.name;
            continue;
        }
        // One failure does not end the run: it is shown, the loop goes on, and no deletion is
        // entered in the report for that file.
        if (!DeleteFileEntry(folder + file.name)) {
            ShowErrorMessage(paddedLabel("Could not Delete File:") + folder + file.name, ecMessage);
            continue;
        }
        AddReportItem(file.name, folder, QString::number(file.size), file.date,
                      QStringLiteral("File Deleted"), rpDeletions);
    }
    if (archiveView && !entries.isEmpty())
        deleteArchiveEntries(list == SourceFileList ? lsSource : lsTarget, list, entries);
    EnableSyncControls(true);
    RunActive = false;
    StatusMsg(QStringLiteral("Ready"));
    SetCursor(crDefault);
}

void TMainSyncForm::deleteArchiveEntries(int side, TFileListBox *list, const QStringList &entries)
{
    const QString archive = FolderArchiveName(side);
    // The archive must be named before CountEntries, which counts the entries of the archive set
    // here.
    ZipControl->setZipFileName(archive);
    ZipControl->setTag(side);
    // Equal counts mean that the whole archive was selected, for example 4 names out of 4 entries.
    // With 3 out of 4 the entries are removed singly below.
    if (ZipControl->CountEntries() == entries.size()) {
        // Every entry goes: the archive file goes instead, and the pane shows the folder.
        if (!DeleteFileEntry(archive)) {
            ShowErrorMessage(paddedLabel("Could not Delete File:") + archive, ecMessage);
            return;
        }
        (side == lsSource ? SourceViewCompressed : TargetViewCompressed)->setChecked(false);
        return;
    }
    ZipControl->setFilesToProcess(entries);
    ReportArchiveResult(ZipControl->DeleteFiles(), QStringLiteral("Deleting"));
    // Named and tagged again so that the relisting starts from this side's archive, whatever the
    // deletion and its report left in the control.
    ZipControl->setZipFileName(archive);
    ZipControl->setTag(side);
    BuildArchiveListing(list);
}

// ---- Details ----

void TMainSyncForm::ShowFileDetails1Click()
{
    TFileListBox *pane = SideFileList(Tag(FilePopUpMenu1) == lsSource ? lsSource : lsTarget);
    const TFileData *record = pane->record(pane->currentRow());
    if (pane->count() == 0 || !record)
        return;
    const LocaleFormats &formats = LocaleFormats::current();
    const QDateTime stamp = DosFs::dosToDateTime(record->Time);
    QStringList lines;
    lines << QStringLiteral("Detail File Information:") + QString(13, QLatin1Char(' '))
          << QString(61, QLatin1Char('-')) << QStringLiteral("Name: \t") + record->FileName
          << QStringLiteral("Size: \t") + FormatByteSize(record->Size)
          << QStringLiteral("Date: \t") + formats.dateToStr(stamp.date())
          << QStringLiteral("Time: \t") + formats.timeToStr(stamp.time())
          << QStringLiteral("Attr: \t") + record->attrLetters();
    // The compressed size appears only when the record holds one above 0.
    if (record->PackedSize > 0)
        lines << QString()
              << QStringLiteral("Compressed Size: ") + FormatByteSize(record->PackedSize);
    // Half of 250 by 150 is taken from the window's centre, so a box of that size would sit in the
    // middle. A window at 100,100 measuring 800 by 600 gives the corner 375,325.
    const QPoint corner(x() + width() / 2 - 125, y() + height() / 2 - 75);
    DialogService::instance().messageBoxAt(lines.join(QLatin1Char('\r')), QString(),
                                           DialogService::MessageKind::Information,
                                           DialogService::Ok, corner, this);
}

// ---- Folder lists ----

TDirectoryListBox *TMainSyncForm::folderCommandList() const
{
    return Tag(DirPopUpMenu1) == lsSource ? DirectoryListBox1 : DirectoryListBox2;
}

void TMainSyncForm::RefreshFileListing1Click()
{
    TDirectoryListBox *list = folderCommandList();
    if (list->count() == 0)
        return;
    const QString folder = list->directory();
    // Through the drive root and back, so that the whole tree is read again.
    list->setDirectory(driveRoot(folder));
    // If the folder can no longer be entered, its parent is tried, so the list need not stay at
    // the drive root.
    if (!list->setDirectory(folder))
        list->setDirectory(ExtractParentFolder(folder));
    listFolder(*this, list);
}

void TMainSyncForm::CreateDirectory1Click()
{
    // On the batch page the command works on that page's own folder lists; the menu's tag still
    // chooses between source and target.
    const bool batchPage =
        TabSet1->currentIndex() >= 0 && TabSet1->tabText(TabSet1->currentIndex()) == kBatchPage;
    TDirectoryListBox *list = Tag(DirPopUpMenu1) == lsSource
                                  ? (batchPage ? BatchSDirectoryList : DirectoryListBox1)
                                  : (batchPage ? BatchTDirectoryList : DirectoryListBox2);
    // The dialog works with host paths, so the folder is translated on the way in and the choice
    // translated back to a DOS path. A choice that has no DOS path ends the command.
    QString chosen = DosFs::resolveForRead(list->directory());
    if (!DialogService::instance().selectDirectoryWithCreate(this, QStringLiteral("Create Folder"),
                                                             &chosen))
        return;
    const QString folder = DosFs::toDosPath(chosen);
    if (folder.isEmpty())
        return;
    // The folder is named exactly: NEW and new are two folders.
    if (!QFileInfo(chosen).isDir() && !DosFs::createDirectory(folder))
        return;
    if (folder != list->directory()) {
        // The list goes up to the parent before it enters the chosen folder, so it is moved even
        // when the new folder lies beside or below the current one.
        list->setDirectory(ExtractParentFolder(list->directory()));
        list->setDirectory(folder);
    }
    if (!sameDrive(*this))
        return;
    TDirectoryListBox *other = list == DirectoryListBox1 ? DirectoryListBox2 : DirectoryListBox1;
    // Shifts the menu's tag by one so that RefreshFileListing1Click, which finds its list through
    // the tag, works on the other side. This holds only while lsSource and lsTarget are
    // neighbouring values, source first. The next right click sets the tag anew.
    SetTag(DirPopUpMenu1, Tag(DirPopUpMenu1) + (list == DirectoryListBox1 ? 1 : -1));
    const QString otherFolder = other->directory();
    // The other list normally returns to where it was: from C:\B it comes back to C:\B. If it
    // stood in the chosen folder itself, it ends at the drive root.
    const QString back = otherFolder == folder ? driveRoot(otherFolder) : otherFolder;
    other->setDirectory(driveRoot(otherFolder));
    RefreshFileListing1Click();
    other->setDirectory(back);
}

// Refuses what must not go, shows the folder, asks, and only then deletes. Each refusal comes
// before the list is moved or any control is disabled.
void TMainSyncForm::DeleteLocalDir()
{
    ZipControl->setZipFileName(QString());
    TDirectoryListBox *list = folderCommandList();
    const QListWidgetItem *item = list->currentItem();
    // The first row is refused outright, as is having no current item.
    if (!item || list->row(item) == 0)
        return;
    QString folder = item->data(TDirectoryListBox::PathRole).toString();
    // "C:\" has 3 characters, so a plain drive root stops here; roots reached under longer names
    // are caught by the next test.
    if (folder.size() <= 3)
        return;
    // A path that names a drive's root another way is a root all the same.
    if (isDriveRootOnHost(folder)) {
        tell(*this, QStringLiteral("Cannot delete a drive's root folder: ") + folder);
        return;
    }
    if (IsProtectedFolder(folder)) {
        tell(*this, QStringLiteral("Cannot delete folder: ") + folder
                        + QStringLiteral("\nIt is or holds the source folder of the last run."));
        return;
    }
    StatusMsg(QStringLiteral("Deleting folder: ") + LastPathComponent(folder));
    // The folder is entered and listed before the question, so the user can see its files while
    // deciding. After a "No" the list stays there.
    list->setDirectory(folder);
    listFolder(*this, list);
    if (askYesNo(*this,
                 QStringLiteral("Are you sure you want to delete:\nFolder: ") + folder
                     + QStringLiteral("\nand all of its contents?"),
                 DialogService::MessageKind::Confirmation)
        != DialogService::idYes) {
        RunActive = false;
        StatusMsg(QStringLiteral("Ready"));
        EnableSyncControls(true);
        return;
    }
    SetCursor(crHourGlass);
    EnableSyncControls(false);
    // The list leaves the folder before the deletion, so it does not stand in a tree that is
    // disappearing. Only the drive letter counts for sameDrive, so the move does not alter its
    // answer.
    list->setDirectory(driveRoot(folder));
    const bool shared = sameDrive(*this);
    RunActive = true;
    // The contents go first and RemoveFolder then takes the folder itself. If the contents cannot
    // all be deleted, the folder is left alone and the list returns to it.
    if (DeleteFolderTree(folder)) {
        RunActive = false;
        // Once the folder is gone, the variable moves up to the parent, because the list is sent
        // to it below and needs a folder that exists.
        if (RemoveFolder(folder))
            folder = ExtractParentFolder(folder);
        else
            ShowErrorMessage(paddedLabel("Could Not Delete Folder:") + folder, ecMessage);
        if (list == DirectoryListBox1) {
            refreshSourceFreeSpace(*this);
            // With both lists on one drive there is one free space figure, so it is copied to the
            // other label and not measured again.
            if (shared)
                TDriveSpaceValue->setText(SDriveSpaceValue->text());
        } else {
            RefreshTargetFreeSpace(DirectoryListBox2->directory());
            if (shared)
                SDriveSpaceValue->setText(TDriveSpaceValue->text());
        }
    }
    list->setDirectory(folder);
    list->refresh();
    SetCursor(crDefault);
    listFolder(*this, list);
    if (shared) {
        // The other list may still show the deleted folder. Turning the tag to its side lets
        // RefreshFileListing1Click read it again from the drive root.
        SetTag(DirPopUpMenu1, Tag(DirPopUpMenu1) + (list == DirectoryListBox1 ? 1 : -1));
        RefreshFileListing1Click();
    }
    // Needed for a failed DeleteFolderTree, since the earlier reset is reached only when it
    // succeeds.
    RunActive = false;
    StatusMsg(QStringLiteral("Ready"));
    EnableSyncControls(true);
}

// ---- Wiring ----

namespace {

// Hands the panes' and folder lists' mouse releases and key releases to their handlers.
class PaneEventFilter : public QObject
{
public:
    explicit PaneEventFilter(TMainSyncForm *form) : QObject(form), m_form(form) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        TMainSyncForm &f = *m_form;
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The position is relative to the viewport that got the event, which is what the
            // handlers map to the screen.
            const QPoint position = mouse->position().toPoint();
            if (watched == f.SourceFileList->viewport())
                f.SourceFileListMouseUp(mouse->button(), position);
            else if (watched == f.TargetFileList->viewport())
                f.TargetFileListMouseUp(mouse->button(), position);
            else if (watched == f.DirectoryListBox1->viewport())
                f.DirectoryListBox1MouseUp(mouse->button(), position);
            else if (watched == f.DirectoryListBox2->viewport())
                f.DirectoryListBox2MouseUp(mouse->button(), position);
        } else if (event->type() == QEvent::KeyRelease
                   && (watched == f.SourceFileList || watched == f.TargetFileList)) {
            f.FileListKeyUp(watched, static_cast<QKeyEvent *>(event)->key());
        }
        // False lets the event go on to the widget, so its normal selection and key handling still
        // take place.
        return false;
    }

private:
    TMainSyncForm *m_form;
};

QMenu *menuOfActions(TMainSyncForm *form, const char *name)
{
    auto *menu = new QMenu(form);
    menu->setObjectName(QString::fromLatin1(name));
    // The layout names each item's menu; they go in in the layout's order.
    for (QAction *action : form->findChildren<QAction *>(Qt::FindDirectChildrenOnly)) {
        if (action->property("popupMenu").toString() == QLatin1String(name))
            menu->addAction(action);
    }
    return menu;
}

} // namespace

// Has to run once the form's widgets and actions exist and before the first right click, since the
// menus that the mouse handlers tag and open are created here.
void TMainSyncForm::connectPaneCommands()
{
    FilePopUpMenu1 = menuOfActions(this, "FilePopUpMenu1");
    DirPopUpMenu1 = menuOfActions(this, "DirPopUpMenu1");
    auto *filter = new PaneEventFilter(this);
    // In Qt's item views mouse events arrive at the viewport and key events at the view itself, so
    // the two file panes are watched at both levels.
    for (QWidget *widget : {SourceFileList->viewport(), TargetFileList->viewport(),
                            DirectoryListBox1->viewport(), DirectoryListBox2->viewport()})
        widget->installEventFilter(filter);
    SourceFileList->installEventFilter(filter);
    TargetFileList->installEventFilter(filter);
    // The action is passed as sender, which makes fileCommandSide fall back on the menu's tag.
    connect(OpenFile1, &QAction::triggered, this, [this] { OpenFile1Click(OpenFile1); });
    connect(DeleteFile1, &QAction::triggered, this, [this] { DeleteFile1Click(DeleteFile1); });
    connect(ShowFileDetails1, &QAction::triggered, this, &TMainSyncForm::ShowFileDetails1Click);
    connect(RefreshFileListing1, &QAction::triggered, this,
            &TMainSyncForm::RefreshFileListing1Click);
    connect(CreateDirectory1, &QAction::triggered, this, &TMainSyncForm::CreateDirectory1Click);
    connect(DeleteDirectory1, &QAction::triggered, this, &TMainSyncForm::DeleteLocalDir);
}
