// The drive boxes, folder lists and file lists of the "Folder Selection" page, the filter
// fields of the "File Options" page with their keys and histories, the recent folder pairs,
// "Swap Source and Target" and "Sort File Lists".
#include "mainwindow/MainSyncForm.h"

#include "batch/BatchSelection.h"
#include "core/engine/EngineState.h"
#include "core/mainwindow/SettingsFileHistory.h"
#include "engine/FileListingEntries.h"
#include "engine/MessagePrompt.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosNameFold.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/DriveComboBox.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr int kEnterKey = 13;
constexpr int kDeleteKey = 46;

int windowsKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kEnterKey;
    case Qt::Key_Delete:
        return kDeleteKey;
    default:
        return 0;
    }
}

// Hands the Enter and Delete keys of a control to the main window's key handlers.
class KeyWatcher : public QObject
{
public:
    using Handler = std::function<bool(int)>; // true: the key is used up

    KeyWatcher(QWidget *control, Handler onDown, std::function<void(int)> onUp)
        : QObject(control), m_onDown(std::move(onDown)), m_onUp(std::move(onUp))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const int code = windowsKeyCode(key->key());
        if (code == 0)
            return false;
        if (event->type() == QEvent::KeyPress)
            return m_onDown && !key->isAutoRepeat() ? m_onDown(code) : false;
        if (!key->isAutoRepeat() && m_onUp)
            m_onUp(code);
        return false;
    }

private:
    Handler m_onDown;
    std::function<void(int)> m_onUp;
};

// Tells when a combo box's list drops down.
class DropDownWatcher : public QObject
{
public:
    DropDownWatcher(QComboBox *box, std::function<void()> onDropDown)
        : QObject(box), m_onDropDown(std::move(onDropDown))
    {
        box->view()->window()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            m_onDropDown();
        return false;
    }

private:
    std::function<void()> m_onDropDown;
};

// Enter adds a new text to the history; Delete takes the shown entry out of it.
bool historyKey(QComboBox *box, int key)
{
    const QString text = box->currentText();
    if (key == kEnterKey) {
        if (!text.isEmpty()
            && box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
            box->addItem(text);
        return true;
    }
    const int entry = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // A text being typed keeps the key for its own editing.
    if (entry < 0)
        return false;
    box->removeItem(entry);
    if (box->count() > 0) {
        box->setCurrentIndex(0);
        box->setEditText(box->itemText(0));
    }
    return true;
}

std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

bool TMainSyncForm::PanesMayBeListed() const
{
    // A run or another operation holds records of the listed panes; a listing would free them.
    return !OperationRunning() && BusyCount == 0 && !RunActive;
}

void TMainSyncForm::RelistPanesFromControl()
{
    if (PanesMayBeListed())
        RefreshFileListings();
}

void TMainSyncForm::connectFolderPickers()
{
    for (TDirectoryListBox *list : {DirectoryListBox1, DirectoryListBox2}) {
        connect(list, &TDirectoryListBox::directoryChanged, this,
                [this, list] { DirectoryListBox1Change(list); });
    }
    connect(DirectoryListBox1, &QListWidget::itemClicked, this,
            &TMainSyncForm::DirectoryListBox1Click);
    connect(DirectoryListBox2, &QListWidget::itemClicked, this,
            &TMainSyncForm::DirectoryListBox2Click);
    connect(SourceDriveBox, &TDriveComboBox::driveChanged, this,
            &TMainSyncForm::SourceDriveBoxClick);
    connect(TargetDriveBox, &TDriveComboBox::driveChanged, this,
            &TMainSyncForm::TargetDriveBoxClick);
    connect(MinFileSize, &QLineEdit::textChanged, this, [this] { MaxFileSizeChange(MinFileSize); });
    connect(MaxFileSize, &QLineEdit::textChanged, this, [this] { MaxFileSizeChange(MaxFileSize); });
    connect(SortFileLists1, &QAction::toggled, this, &TMainSyncForm::applySortFileLists);
    connect(SwapSourceandTarget1, &QAction::triggered, this,
            &TMainSyncForm::SwapSourceandTarget1Click);
    for (QAction *item : {RecentFolder1, RecentFolder2, RecentFolder3, RecentFolder4})
        connect(item, &QAction::triggered, this, [this, item] { RecentFolder1Click(item); });
    connect(IncludeString, &QComboBox::currentIndexChanged, this,
            &TMainSyncForm::RelistPanesFromControl);

    // Enter and Delete: the histories take or lose the text when pressed; every filter
    // control lists again when they are released.
    for (QComboBox *box : {IncludeString, ExcludeString})
        box->setInsertPolicy(QComboBox::NoInsert);
    new DropDownWatcher(ExcludeString, [this] { ExcludeStringDropDown(); });
    auto keyUp = [this](int key) {
        IncludeString1KeyUp(key);
    };
    new KeyWatcher(
        IncludeString, [this](int key) { return historyKey(IncludeString, key); }, keyUp);
    new KeyWatcher(
        ExcludeString, [this](int key) { return historyKey(ExcludeString, key); }, keyUp);
    for (QWidget *control : std::initializer_list<QWidget *>{
             CheckArchive, CheckReadOnly, CheckSystem, CheckHidden, MinFileSize, MaxFileSize,
             UseDatesFromTo, UseDatesNoDays, UseDatesAll, PastDaysCount, UseDateFrom, UseDateTo})
        new KeyWatcher(control, {}, keyUp);
}

void TMainSyncForm::DirectoryListBox1Change(QObject *sender)
{
    auto *list = static_cast<TDirectoryListBox *>(sender);
    // The run and the other operations move the lists themselves and list them at their end;
    // a minimized window's panes are listed when it comes back.
    if (PanesMayBeListed() && isMinimized()) {
        m_panesStale = true;
    } else if (PanesMayBeListed()) {
        StatusMsg(QStringLiteral("Working....."));
        if (StopLevel == slNone)
            SetCursor(crHourGlass);
        QString error;
        if (!BuildFileListing(list, &error))
            ShowErrorMessage(error, ecMessage);
        if (StopLevel == slNone)
            SetCursor(crDefault);
    }
    TDriveComboBox *box = list == DirectoryListBox1 ? SourceDriveBox : TargetDriveBox;
    if (!list->directory().isEmpty())
        box->setDrive(list->directory().at(0));
    StatusMsg(QStringLiteral("Ready"));
    // The run's stop poll drains the events of its moves, at most fifty times a second.
    if (!RunActive)
        QCoreApplication::processEvents();
    ClearDeltaButtonClick();
}

void TMainSyncForm::DirectoryListBox1Click()
{
    ResetBatchToggle();
    if (SourceDriveBox->currentText().isEmpty())
        SourceDriveBox->setDrive(QLatin1Char('C'));
    if (!OperationRunning())
        RunActive = false;
}

void TMainSyncForm::DirectoryListBox2Click()
{
    ResetBatchToggle();
    if (TargetDriveBox->currentText().isEmpty())
        TargetDriveBox->setDrive(QLatin1Char('C'));
    if (!OperationRunning())
        RunActive = false;
}

namespace {

void driveBoxClick(TDriveComboBox *box, const TDirectoryListBox *list)
{
    if (box->currentText().isEmpty()) {
        box->setDrive(QLatin1Char('C'));
        return;
    }
    // A drive that is not ready leaves the list where it was; the box shows the list's drive.
    const QString folder = list->directory();
    if (!folder.isEmpty() && folder.at(0).toUpper() != box->drive())
        box->setDrive(folder.at(0));
}

} // namespace

// Moves the source list and the target list, or, when a folder vanished or a drive went away
// on the way, leaves both where they were: a source over an old target would let "Delete
// Unmatched" remove what that target holds.
static void showFolderNotFound(TMainSyncForm &form, const QString &folder)
{
    DialogService::instance().messageBox(
        QStringLiteral("Folder Not Found:").leftJustified(26, QLatin1Char(' ')) + folder, {},
        DialogService::MessageKind::Warning, DialogService::Ok, &form);
}

static bool moveBothLists(TMainSyncForm &form, const QString &source, const QString &target)
{
    const QString oldSource = form.DirectoryListBox1->directory();
    const QString oldTarget = form.DirectoryListBox2->directory();
    if (form.DirectoryListBox1->setDirectory(source)
        && form.DirectoryListBox2->setDirectory(target))
        return true;
    form.DirectoryListBox1->setDirectory(oldSource);
    form.DirectoryListBox2->setDirectory(oldTarget);
    showFolderNotFound(form, DosFs::directoryExists(source) ? target : source);
    return false;
}

void TMainSyncForm::SourceDriveBoxClick()
{
    driveBoxClick(SourceDriveBox, DirectoryListBox1);
}

void TMainSyncForm::TargetDriveBoxClick()
{
    driveBoxClick(TargetDriveBox, DirectoryListBox2);
}

void TMainSyncForm::IncludeStringKeyDown(int key)
{
    historyKey(IncludeString, key);
}

void TMainSyncForm::ExcludeStringKeyDown(int key)
{
    historyKey(ExcludeString, key);
}

void TMainSyncForm::ExcludeStringDropDown()
{
    ExcludeDropDownFlag = 1;
}

void TMainSyncForm::IncludeString1KeyUp(int key)
{
    if (key == kEnterKey || key == kDeleteKey)
        RelistPanesFromControl();
}

void TMainSyncForm::MaxFileSizeChange(QObject *sender)
{
    auto *edit = static_cast<QLineEdit *>(sender);
    if (edit->text().isEmpty()) {
        edit->setText(QStringLiteral("0"));
        return;
    }
    // Sizes are 64-bit: a limit of several gigabytes is an ordinary one.
    if (!wholeNumber(edit->text()))
        DialogService::instance().messageBox(QStringLiteral("Please enter a number in this field!"),
                                             {}, DialogService::MessageKind::Information,
                                             DialogService::Ok, this);
    StatusMsg(QStringLiteral("Update File Listings"));
    UpdateBatchItem->setEnabled(true);
    StatusMsg(QStringLiteral("Ready"));
}

void TMainSyncForm::SortFileLists1Click()
{
    SortFileLists1->setChecked(!SortFileLists1->isChecked());
}

void TMainSyncForm::applySortFileLists(bool sorted)
{
    // A run works through the panes by position; it sorts them again at its end.
    if (OperationRunning())
        return;
    SetFileListSorted(SourceFileList, sorted);
    SetFileListSorted(TargetFileList, sorted);
}

void TMainSyncForm::SwapSourceandTarget1Click()
{
    if (!PanesMayBeListed())
        return;
    ResetBatchToggle();
    FreeFileEntries(SourceFileList);
    FreeFileEntries(TargetFileList);
    if (TabSet1->currentIndex() == 2) {
        const QString source = BatchSDirectoryList->directory();
        const QString target = BatchTDirectoryList->directory();
        BatchSDirectoryList->setDirectory(target);
        BatchTDirectoryList->setDirectory(source);
    } else {
        const bool sourceView = SourceViewCompressed->isChecked();
        const bool targetView = TargetViewCompressed->isChecked();
        TargetViewCompressed->setChecked(false);
        SourceViewCompressed->setChecked(false);
        const QString source = DirectoryListBox1->directory();
        const QString target = DirectoryListBox2->directory();
        if (!moveBothLists(*this, target, source))
            RefreshFileListings();
        TargetViewCompressed->setChecked(sourceView);
        SourceViewCompressed->setChecked(targetView);
        // One folder on both sides moves neither list; its panes were emptied all the same.
        if (SameDosName(source, target))
            RefreshFileListings();
    }
}

void TMainSyncForm::RecentFolder1Click(QObject *sender)
{
    if (!PanesMayBeListed())
        return;
    const auto *item = static_cast<const QAction *>(sender);
    const std::optional<RecentPairFolders> pair = SplitRecentFolderPair(item->text());
    if (!pair)
        return;
    // Both folders or neither: a source moved over an old target would let "Delete
    // Unmatched" remove what the old target holds.
    for (const QString &folder : {pair->source, pair->target}) {
        if (!DosFs::directoryExists(folder)) {
            showFolderNotFound(*this, folder);
            return;
        }
    }
    if (!moveBothLists(*this, pair->source, pair->target))
        RefreshFileListings();
}
