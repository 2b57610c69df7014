// Start-up and shut-down of the main window.
#include "mainwindow/MainSyncForm.h"

#include "batch/BatchGrids.h"
#include "core/engine/EngineState.h"
#include "core/engine/PathRoutines.h"
#include "core/mainwindow/ProgramExit.h"
#include "engine/FileListingEntries.h"
#include "engine/FolderTreeDeletion.h"
#include "mainwindow/SettingsFile.h"
#include "mainwindow/StartupState.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/ProgramFolders.h"
#include "platform/ui/ApplicationObject.h"
#include "platform/ui/HelpEngine.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/DriveComboBox.h"
#include "platform/zipkit/ZipKit.h"
#include "platform/zipkit/ZipKitDosFs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>

#include <cmath>
#include <utility>

// Null before the window is constructed and again after it is destroyed, so code that may run
// outside that span has to check it.
TMainSyncForm *MainSyncForm = nullptr;

TMainSyncForm::TMainSyncForm(QWidget *parent) : QMainWindow(parent)
{
    // Set before anything else, so code reached during construction that goes through the global
    // already finds the window.
    MainSyncForm = this;
    setupUi(this);
    ConnectZipKitToDosFs();
    ZipControl = new ZipKit(this);
    Timer2 = new QTimer(this);
    ApplicationObject::setMainWindow(this);
    // A run that stays minimized never shows its window: nothing is painted, and the folder
    // lists are read when the window comes back, not at start-up.
    if (StartsMinimized())
        setWindowState(windowState() | Qt::WindowMinimized);
    // Comes before connectHandlers, so the folder and drive changes made while binding reach none
    // of the handlers connected there.
    bindFolderPickers();
    copyHintsToStatusTips();
    connectHandlers();
    installCursorHandlers();
    // Installed on the application object, so eventFilter sees the events of all widgets, not just
    // those of this window.
    qApp->installEventFilter(this);
    FormCreate();
}

TMainSyncForm::~TMainSyncForm()
{
    // The child widgets and the ZIP kit are deleted by the base destructor, after this body, so
    // they can still be used here.
    FreeFileEntries(SourceFileList);
    FreeFileEntries(TargetFileList);
    ZipControl->setAbortRequested(true);
    if (MainSyncForm == this)
        MainSyncForm = nullptr;
}

void TMainSyncForm::connectHandlers()
{
    // Each group connects its own handlers, in the file that defines them.
    connectStatusAndStop();
    connectRunSequence();
    connectWindowCommands();
    connectZipControlEvents();
    connectSettingsCommands();
    connectLogWriterHandlers();
    connectFolderComparison();
    connectRunControls();
    connectCompressionOptions();
    connectReportWindowHandlers();
    connectOptionCoupling();
    connectFolderPickers();
    connectTabsAndMenus();
    connectPaneCommands();
    connectDropRuns();
    connectFilterControls();
    ConnectBatchHandlers(*this);
}

void TMainSyncForm::connectWindowCommands()
{
    connect(CloseButton, &QAbstractButton::clicked, this, &TMainSyncForm::CloseButtonClick);
    connect(Exit1, &QAction::triggered, this, &TMainSyncForm::Exit1Click);
    connect(KVHelpMnu2, &QAction::triggered, this, &TMainSyncForm::KVHelpMnu2Click);
}

void TMainSyncForm::bindFolderPickers()
{
    // Lines of one height: a list of thousands of names is laid out without measuring each
    // (the file panes set it themselves).
    for (QListWidget *list : {static_cast<QListWidget *>(DirectoryListBox1),
                              static_cast<QListWidget *>(DirectoryListBox2)})
        list->setUniformItemSizes(true);
    SourceDriveBox->setDirList(DirectoryListBox1);
    TargetDriveBox->setDirList(DirectoryListBox2);
    BatchSDriveCombo->setDirList(BatchSDirectoryList);
    BatchTDriveCombo->setDirList(BatchTDirectoryList);
    DirectoryListBox1->setDirLabel(SyncSource);
    DirectoryListBox2->setDirLabel(SyncTarget);
    // The folder lists open on the current folder, as a program started from a shell expects.
    QString start = DosFs::toDosPath(QDir::currentPath());
    if (start.isEmpty() || !DosFs::directoryExists(start))
        start = QStringLiteral("C:\\");
    for (TDirectoryListBox *list :
         {DirectoryListBox1, DirectoryListBox2, BatchSDirectoryList, BatchTDirectoryList}) {
        list->setDirectory(start);
    }
    // The fallback above keeps start from being empty, so its first character can be taken as the
    // drive: "C:\" gives C.
    for (TDriveComboBox *box : {SourceDriveBox, TargetDriveBox, BatchSDriveCombo, BatchTDriveCombo})
        box->setDrive(start.at(0));
}

void TMainSyncForm::copyHintsToStatusTips()
{
    // Hints reach the status line through status tips.
    for (QWidget *widget : findChildren<QWidget *>()) {
        // Works once, on the widgets that exist now. A widget without a tool tip keeps the status
        // tip it has.
        if (!widget->toolTip().isEmpty())
            widget->setStatusTip(widget->toolTip());
    }
}

// Only tags the controls. The cursor itself is chosen in eventFilter, which reads the cursorRule
// property when the mouse enters or moves over a tagged control.
void TMainSyncForm::installCursorHandlers()
{
    const QList<QWidget *> arrowControls = {
        ShowOptionsButton, CloseButton, StopButton, TabSet1, TabSet2, DisplayReportFormButton};
    const QList<QWidget *> busyControls = {
        MsgPanel,        StatusPanel,   Notebook1,         Notebook2,      MasterControlPanel,
        Panel27,         FileAttrGroup, ExcludeFilesGroup, FileDatesGroup, FileMiscGroup,
        LogFileSettings, GroupBox1,     BatchSyncGrid};
    for (QWidget *widget : arrowControls)
        widget->setProperty("cursorRule", QStringLiteral("arrow"));
    for (QWidget *widget : busyControls)
        widget->setProperty("cursorRule", QStringLiteral("busy"));
    CloseButton->setCursor(Qt::ArrowCursor);
    StopButton->setCursor(Qt::ArrowCursor);
}

// Returning true swallows an event before its target gets it. Tool tips are swallowed while
// m_toolTipsEnabled is false, pressStopByKey decides about key presses, and mouse events are
// always passed on after the cursor was set.
bool TMainSyncForm::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        return !m_toolTipsEnabled;
    case QEvent::KeyPress:
        return pressStopByKey(watched, event);
    case QEvent::Enter:
    case QEvent::MouseMove: {
        const QVariant rule = watched->property("cursorRule");
        // Controls without a cursorRule have no valid property value and are left alone. Any rule
        // other than "arrow" is handled as busy.
        if (rule.isValid())
            rule.toString() == QLatin1String("arrow") ? UseArrowCursor() : CheckCursor();
        return false;
    }
    default:
        return false;
    }
}

// CompactHeight has to be computed before ExpandedHeight, which adds the lower notebook and its
// tabs to it. A MsgPanel 10 high gives 26.5, which rounds to 26; one 30 high gives 79.5, which
// rounds to 80.
void TMainSyncForm::computeWindowSizes()
{
    FormWidth = qint16(MasterControlPanel->width() + 15);
    // Rounding halves to even keeps the window where the Windows version put it.
    CompactHeight =
        qint16(TabSet1->height() + Notebook1->height() + std::lrint(MsgPanel->height() * 2.65));
    ExpandedHeight = qint16(CompactHeight + Notebook2->height() + TabSet2->height() + 2);
    resize(FormWidth, height());
}

void TMainSyncForm::FormCreate()
{
    // Must come first, because setFixedWidth below uses the FormWidth computed here.
    computeWindowSizes();

    TargetFreeSpace = 0;
    setFixedWidth(FormWidth);
    UseLogFileCheckClick();
    ExcludeList.clear();

    m_hintHooked = true;
    m_toolTipsEnabled = false;

    ApplicationObject::setHelpFile(DosFs::programFolder() + QStringLiteral("KVHelp16.HLP"));
    setWindowTitle(kMainWindowCaption);
    ApplicationObject::setTitle(kMainWindowCaption);

    FileGauge->setValue(0);
    DirGauge->setValue(0);

    if (TabSet1->count() == 0) {
        for (const char *caption : {"Folder Selection", "Synchronize", "Build Batch Lists"})
            TabSet1->addTab(QString::fromLatin1(caption));
    }
    if (TabSet2->count() == 0) {
        for (const char *caption : {"File Options", "Compression", "Reporting", "Run Batch Lists"})
            TabSet2->addTab(QString::fromLatin1(caption));
    }

    SetUpBatchGrids(*this);
    NewBatchFileClick(this);

    // The loading flag stays up over the load and the NewBatchFileClick after it. An exception
    // from LoadSettings is caught in between, so the flag is still lowered; settings applied
    // before the exception are not undone here.
    SetSettingsLoading(1);
    try {
        LoadSettings(this);
    } catch (...) {
        // Nothing in the settings file may stop start-up.
    }
    NewBatchFileClick(ClearCurrentBatch);
    SetSettingsLoading(0);

    FolderGauge->setValue(0);
    UpdateBatchItem->setEnabled(false);

    // Runs after the settings are loaded, because it switches DisplayMessages off for a while and
    // then puts back the state it found.
    prepareWorkFolder();
    keepOnScreen();
    StatusMsg(QStringLiteral("Ready"));
}

void TMainSyncForm::prepareWorkFolder()
{
    const QString programFolder = DosFs::programFolder();
    // The program folder must not be empty, as its first character is taken as the drive letter
    // for the fixed-drive test.
    TempFolder =
        WorkFolderFor(programFolder, IsFixedDrive(programFolder.at(0)), DosFs::windowsFolder());
    if (!DosFs::directoryExists(TempFolder)) {
        DosFs::createDirectory(TempFolder);
    } else {
        // What an earlier run left there goes, without a single prompt: nothing here may stop
        // start-up.
        RunActive = true;
        // The blocker lives until the end of this block, so neither setChecked below emits a
        // signal and the handlers never see the brief change.
        const QSignalBlocker blocker(DisplayMessages);
        const bool displayed = DisplayMessages->isChecked();
        DisplayMessages->setChecked(false);
        // Swallowing the exception also makes sure that the check box is restored and RunActive is
        // cleared when the deletion fails halfway.
        try {
            DeleteFolderTree(TempFolder);
        } catch (...) {
        }
        DisplayMessages->setChecked(displayed);
        RunActive = false;
    }
    // The kit gets the folder on both paths, whether it was just created or emptied.
    ZipControl->setTempPath(TempFolder);
    ZipControl->setUseTempFile(true);
}

void TMainSyncForm::keepOnScreen()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize screenSize = screen->geometry().size();
    // The frame with its title bar and borders is measured, not the client area, because move()
    // positions the frame's corner too.
    const QRect frame = frameGeometry();
    const WindowPlacement placement =
        KeepWindowOnScreen(frame.left(), frame.top(), frame.width(), frame.height(),
                           screenSize.width(), screenSize.height());
    move(placement.left, placement.top);
}

void TMainSyncForm::Exit1Click()
{
    // Menu item and button both go through close(), so closeEvent applies the same checks to them
    // as to the title bar's close box.
    close();
}

void TMainSyncForm::CloseButtonClick()
{
    Exit1Click();
}

// While an operation runs, the close is refused and at most noted in m_closePending. Otherwise the
// settings are saved if wanted, and the event loop is ended.
void TMainSyncForm::closeEvent(QCloseEvent *event)
{
    if (OperationRunning()) {
        event->ignore();
        // The stop is already confirmed, so another attempt to close does not ask again.
        if (m_closePending)
            return;
        // Asked as Stop would ask; the close waits until the stopped operation has returned.
        StopLevel = slRequested;
        // The outcome is read back from StopLevel. Anything but slConfirmed resets it to slNone,
        // so the request does not linger and the operation carries on.
        CheckForStop();
        if (StopLevel == slConfirmed)
            m_closePending = true;
        else
            StopLevel = slNone;
        return;
    }
    // The save is tried only when SaveSettingsOnExit1 is checked and RunBatchList is not; in the
    // other cases the window closes without calling SaveSettings.
    m_closePending = false;
    // A failed save keeps the window open, so the settings are not lost unseen.
    if (SaveSettingsOnExit1->isChecked() && !RunBatchList->isChecked() && !SaveSettings()) {
        event->ignore();
        return;
    }
    event->accept();
    // Called explicitly so the event loop returns the code from ExitCodeOnClose; Qt's own quit on
    // the last closed window would return 0.
    QCoreApplication::exit(ExitCodeOnClose());
}

void TMainSyncForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // A state change also arrives when the window is maximized, for example. Comparing with
    // m_wasMinimized lets FormMinimized and FormRestored run once for each real switch.
    if (isMinimized() && !m_wasMinimized) {
        m_wasMinimized = true;
        FormMinimized();
    } else if (!isMinimized() && m_wasMinimized) {
        m_wasMinimized = false;
        FormRestored();
    }
}

void TMainSyncForm::FormMinimized()
{
    AppMinimized = true;
    // While minimized the window carries the application title, which can differ from the caption;
    // FormRestored sets both back to kMainWindowCaption.
    setWindowTitle(ApplicationObject::title());
    // Nothing of a minimized window is seen; a run need not paint it.
    centralWidget()->setUpdatesEnabled(false);
}

void TMainSyncForm::FormRestored()
{
    AppMinimized = false;
    centralWidget()->setUpdatesEnabled(true);
    // The folder lists are brought up to date before the file panes are listed again below.
    for (TDirectoryListBox *list : findChildren<TDirectoryListBox *>())
        list->refreshIfStale();
    // The flag is read and cleared in one step, so any number of moves made while minimized leads
    // to at most one listing.
    if (std::exchange(m_panesStale, false) && PanesMayBeListed())
        RefreshFileListings();
    // Removes only the minimized bit, so a window that was maximized before stays so.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    setWindowTitle(kMainWindowCaption);
    ApplicationObject::setTitle(kMainWindowCaption);
}

void TMainSyncForm::KVHelpMnu2Click()
{
    // Uses the path FormCreate set, and resolves it anew at each call.
    HelpEngine::showContents(DosFs::resolveForRead(ApplicationObject::helpFile()), this);
}
