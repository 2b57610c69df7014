#pragma once

#include "engine/FileCopy.h"
#include "platform/ui/ScreenCursor.h"
#include "platform/zipkit/ZipKit.h"
#include "ui_MainSyncForm.h"

#include <QMainWindow>

class QMenu;
class QTimer;

// The main window. It is declared once here; each subsystem defines the handlers it owns in
// its own files.
class TMainSyncForm : public QMainWindow, public Ui::MainSyncFormLayout
{
    Q_OBJECT

public:
    explicit TMainSyncForm(QWidget *parent = nullptr);
    ~TMainSyncForm() override;

    // Start-up and shut-down
    void FormCreate();
    void Exit1Click();
    void CloseButtonClick();
    void FormMinimized();
    void FormRestored();
    void KVHelpMnu2Click();

    // Status line, busy state and stop poll
    void StatusMsg(const QString &text);
    void SetCursor(TCursor cursor);
    void StopButtonClick();
    void ShowHints1Click();
    void ShowApplicationHint(const QString &hint);
    void UseArrowCursor();
    void CheckCursor();

    // The one ZIP kit of the program.
    ZipKit *ZipControl = nullptr;

    // Handlers and routines of the other subsystems, each group defined in its own files.
    // File listing and filters
    QStringList ExcludeList;
    bool BuildFileListing(QListWidget *folderList, QString *error = nullptr);
    void RefreshFileListings();
    void UpdateExcludeList(QComboBox *excludeBox);

    // Folder pickers and filter controls
    void UseDatesFromToClick();
    void UseDatesNoDaysClick();
    void UseDatesAllClick();
    void UseDateFromChange();
    void UseDateToChange();
    void PastDaysCountChange();
    void TodayFromClick();
    void SetSyncDateLabel();
    void ExcludeStringChange();
    // Set when the exclusion list drops down; a pick from it lists both panes again.
    quint8 ExcludeDropDownFlag = 0;

    // Folder comparison
    void ClearDeltaButtonClick();

    // File copy and target folders
    // Below exactBelow (a run's target folder) every name is taken exactly as given.
    bool CreateDirectory(const QString &path, const QObject *sender,
                         const QString &exactBelow = {});

    // Log writer
    void UseLogFileCheckClick();
    void ViewPreLogClick();
    void ViewLogClick();
    void ReportPreLogOverwriteClick();
    void ReportLogOverwriteClick();
    void LogFileNameChange();

    // Report window
    void DisplayReportFormButtonClick();
    void DisplayReportingForm1Click();
    void UseReportFormClick();
    void UseLogFileCheckKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void StatusPanelMouseUp(Qt::MouseButton button);
    void TotFilesAddedMouseUp(Qt::MouseButton button);
    void TotFilesUpdatedMouseUp(Qt::MouseButton button);
    void connectReportWindowHandlers();

    // Folder archives and the ZIP kit's events
    void ZipControlListing(const QString &name, qint64 size, qint64 compressedSize, int attributes,
                           qint32 dosDateTime);
    void ZipControlAdding(const QString &name, qint64 size, qint64 compressedSize, int attributes,
                          qint32 dosDateTime);
    void ZipControlUpdating(const QString &name, qint64 size, qint64 compressedSize, int attributes,
                            qint32 dosDateTime);
    void ZipControlExtracting(const QString &name, qint64 size, qint64 compressedSize,
                              int attributes, qint32 dosDateTime);
    void ZipControlStatus(const QString &name, qint64 size, qint64 compressedSize, int attributes,
                          qint32 dosDateTime, int percent);
    void ZipControlTesting(const QString &name, qint64 size, qint64 compressedSize, int attributes,
                           qint32 dosDateTime);
    void ZipControlDeleting(const QString &name);
    void ZipControlFixing(const QString &name);
    void ZipControlPwdQuery(const QString &name, QString *password = nullptr,
                            ZipKit::PwdAnswer *answer = nullptr);

    // Compression options and the "View Compressed" boxes
    void UseCompressionClick();
    void SyncOptUseCompressionClick();
    void SyncOptUseCompressionMouseUp(Qt::MouseButton button);
    void CompressExpandClick();
    void CompressionSpeedClick();
    void PassWordNameChange();
    void CompressedFileExtChange();
    void CompressedFileExtKeyUp(int key);
    void ViewCompressedClick(QObject *sender);

    // Folder-tree archive commands of the file panes and the File menu
    void CompressFolder1Click(QObject *sender);
    void ExpandFolder1Click(QObject *sender);
    void FileFix1Click();

    // The archive password
    void ChgPassWordButtonClick();
    void SavePasswordClick();

    // Settings file
    void LoadDefaultSettings1Click();
    void SaveDefaultData1Click();

    // Command line
    void CheckForAppArguments(QObject *sender);

    // Run sequence and folder-pair synchronization
    void SyncButtonClick(QObject *sender);
    void PreReportButtonClick();
    TCopyResult SyncDirectories(QObject *sender);
    void StartTimingEvent();
    void Timer2Timer();
    QTimer *Timer2 = nullptr;

    // Run controls and drag-and-drop runs
    void RunBatchListClick(QObject *sender);
    void CheckBox4Click();
    // The drop onto the target pane; source is the list the drag came from.
    bool FileListDragOver(const QObject *source) const;
    void TargetFileListDragDrop(QObject *source);
    void SourceFileListMouseDown();

    // File-management commands of the panes and folder lists
    QMenu *FilePopUpMenu1 = nullptr;
    QMenu *DirPopUpMenu1 = nullptr;
    enum class DragMode { Automatic, Manual };
    DragMode SourceFileListDragMode = DragMode::Automatic;
    void SourceFileListMouseUp(Qt::MouseButton button, const QPoint &position);
    void TargetFileListMouseUp(Qt::MouseButton button, const QPoint &position);
    void DirectoryListBox1MouseUp(Qt::MouseButton button, const QPoint &position);
    void DirectoryListBox2MouseUp(Qt::MouseButton button, const QPoint &position);
    void FileListKeyUp(QObject *sender, int key);
    void OpenFile1Click(QObject *sender);
    void DeleteFile1Click(QObject *sender);
    void DeleteMultipleFiles(QObject *sender, TFileListBox *list, const QString &folder);
    void ShowFileDetails1Click();
    void RefreshFileListing1Click();
    void CreateDirectory1Click();
    void DeleteLocalDir();

    // Unmatched deletion

    // Option coupling: the option boxes, their mirrors on the "Synchronize" page, and the
    // locks that "Delete Unmatched" and "Replicate Folders" set.
    void AddFilesOptionClick();
    void UpdateFilesOptionClick();
    void IncludeSubFolderOptionClick();
    void SyncOptAddClick();
    void SyncOptUpdateClick();
    void SyncOptIncludeSubClick();
    void SyncOptReplicateClick();
    void CheckArchiveClick();
    void CreateSubFolderClick();
    void DeleteUnmatchedClick(QObject *sender);
    void ReplicateFoldersClick(QObject *sender);

    // Folder pickers and filter controls
    void DirectoryListBox1Change(QObject *sender);
    void DirectoryListBox1Click();
    void DirectoryListBox2Click();
    void SourceDriveBoxClick();
    void TargetDriveBoxClick();
    void IncludeStringKeyDown(int key);
    void ExcludeStringKeyDown(int key);
    void ExcludeStringDropDown();
    void IncludeString1KeyUp(int key);
    void MaxFileSizeChange(QObject *sender);
    void SortFileLists1Click();
    void SwapSourceandTarget1Click();
    void RecentFolder1Click(QObject *sender);
    // A control may list the panes again: no run and no other operation holds records of them.
    bool PanesMayBeListed() const;
    // Lists both panes again when a control may.
    void RelistPanesFromControl();

    // Tabs and menus
    void TabSet1Change(int newIndex);
    void TabSet1Click();
    void TabSet2Click();
    void SetTabs1AndMenus(int index);
    void SetTabs2AndMenus(int index);
    void DirectorySelections1Click();
    void Synchronization1Click();
    void BuildBatchList1Click();
    void FileOptions1Click();
    void Compression1Click();
    void ReportingOptions1Click();
    void RunBatchLists1Click();
    void Image1Click();
    void ShowOptionsButtonClick();
    void DisplayMessagesClick();
    void SaveSettingsOnExit1Click();
    void EnablePopUpMenus1Click();

    int StopPressCount() const;
    void SetStopPressCount(int count);
    // An operation is under way: a busy section was entered and not yet left.
    bool OperationRunning() const { return m_operationDepth > 0; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The handlers' connections, one group per file of handlers.
    void connectHandlers();
    void connectWindowCommands();
    void connectStatusAndStop();
    void connectRunSequence();
    void connectZipControlEvents();
    void connectSettingsCommands();
    void connectLogWriterHandlers();
    void connectFolderComparison();
    void connectFilterControls();
    void connectRunControls();
    void connectCompressionOptions();
    void connectFolderTreeCommands();
    void connectPasswordButtons();
    void folderCommandSide(QObject *sender, QCheckBox **viewBox, TFileListBox **list,
                           TDirectoryListBox **dirList);
    void connectOptionCoupling();
    void connectFolderPickers();
    void connectTabsAndMenus();
    void applyExpandOptions(bool expanded);
    void applySortFileLists(bool sorted);
    void applyPopUpMenus(bool enabled);
    void onTabSet1Changed(int index);
    void connectPaneCommands();
    void connectDropRuns();
    int fileCommandSide(const QObject *sender) const;
    void prepareFilePopUp(int side);
    bool popUpMenusEnabled() const;
    void folderListMouseUp(TDirectoryListBox *list, int side, Qt::MouseButton button,
                           const QPoint &position);
    void deleteArchiveEntries(int side, TFileListBox *list, const QStringList &entries);
    TDirectoryListBox *folderCommandList() const;
    void bindFolderPickers();
    void installCursorHandlers();
    void copyHintsToStatusTips();
    void applyShowHints(bool checked);
    bool pressStopByKey(QObject *watched, QEvent *event);
    void computeWindowSizes();
    void prepareWorkFolder();
    void keepOnScreen();

    int m_operationDepth = 0;
    bool m_closePending = false;
    bool m_hintHooked = false;
    bool m_toolTipsEnabled = false;
    bool m_wasMinimized = false;
    // The panes were not listed for a move made while the window was minimized.
    bool m_panesStale = false;
    int m_shownTopTab = -1;
};

extern TMainSyncForm *MainSyncForm;
