// The compression options of the main window and the two "View Compressed" boxes.
#include "mainwindow/MainSyncForm.h"

#include "compression/ArchiveListing.h"
#include "compression/ArchiveSides.h"
#include "compression/ViewCompressed.h"
#include "core/compression/FolderArchives.h"
#include "core/engine/EngineState.h"
#include "engine/FileListingEntries.h"
#include "engine/MessagePrompt.h"
#include "platform/ui/widgets/DirectoryListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

QCheckBox *viewBox(int side)
{
    return side == lsSource ? MainSyncForm->SourceViewCompressed
                            : MainSyncForm->TargetViewCompressed;
}

// Mouse and key releases that the option handlers answer: they are not signals of the controls.
class CompressionOptionEvents : public QObject
{
public:
    // The form is also the parent, so the filter is deleted along with it and needs no owner of
    // its own.
    explicit CompressionOptionEvents(TMainSyncForm *form) : QObject(form), m_form(form) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // One filter serves two controls, so both the event type and the watched object are
        // tested; the type test also makes the cast valid.
        if (event->type() == QEvent::MouseButtonRelease && watched == m_form->SyncOptUseCompression)
            m_form->SyncOptUseCompressionMouseUp(static_cast<QMouseEvent *>(event)->button());
        else if (event->type() == QEvent::KeyRelease && watched == m_form->CompressedFileExt)
            m_form->CompressedFileExtKeyUp(static_cast<QKeyEvent *>(event)->key());
        // False passes the event on, so a left click still toggles the check box and the edit
        // still gets its keys.
        return false;
    }

private:
    TMainSyncForm *m_form;
};

} // namespace

// Ticks or clears a side's view box and returns whether it changed. RunActive is lowered meanwhile
// for the source side in both directions and for the target when it is cleared; ticking the target
// leaves RunActive as it was.
bool SetRunViewBox(TListSide side, bool on)
{
    QCheckBox *box = viewBox(side);
    // A box already in the wanted state would not emit toggled, so no listing would follow; false
    // tells the caller so.
    if (box->isChecked() == on)
        return false;
    const bool wasActive = RunActive;
    if (side == lsSource || !on)
        RunActive = false;
    // The toggled signal runs ViewCompressedClick before setChecked returns, so the listing is
    // made under the RunActive value set above, and the old value can be restored right after.
    box->setChecked(on);
    RunActive = wasActive;
    return true;
}

void TMainSyncForm::UseCompressionClick()
{
    const bool on = UseCompression->isChecked();
    // The two boxes mirror each other without looping: ticking this one ticks
    // SyncOptUseCompression, whose handler sets this one to the value it already has, and that
    // emits no second toggled.
    SyncOptUseCompression->setChecked(on);
    for (QWidget *widget : std::initializer_list<QWidget *>{
             PasswordEncrypt, CompressExpand, CompressionSpeed, CompressedFileExt,
             CompressedFileExtLabel, ChgPassWordButton})
        widget->setEnabled(on);
    RunBatchListClick(UseCompression);
    UpdateBatchItem->setEnabled(true);
}

void TMainSyncForm::SyncOptUseCompressionClick()
{
    UseCompression->setChecked(SyncOptUseCompression->isChecked());
}

void TMainSyncForm::SyncOptUseCompressionMouseUp(Qt::MouseButton button)
{
    // A right click switches the mode of a run with compression: compress or expand.
    if (button != Qt::RightButton || !UseCompression->isChecked())
        return;
    // Index 0 becomes 1, and any other index becomes 0.
    CompressExpand->setItemIndex(CompressExpand->itemIndex() == 0 ? 1 : 0);
}

void TMainSyncForm::CompressionSpeedClick()
{
    UpdateBatchItem->setEnabled(true);
}

void TMainSyncForm::PassWordNameChange()
{
    UpdateBatchItem->setEnabled(true);
    // Text set by the program gets here too, which is why LoadPasswordFile disables SavePassword
    // after it has filled the field.
    SavePassword->setEnabled(true);
}

void TMainSyncForm::CompressedFileExtChange()
{
    UpdateBatchItem->setEnabled(true);
    // The extension changes with each edit of the text, so archive names built from now on use it,
    // while the panes are listed again only on Return or Enter.
    ArchiveExtension = ArchiveExtensionFromText(CompressedFileExt->text());
}

void TMainSyncForm::CompressedFileExtKeyUp(int key)
{
    // The panes look for archives with the new extension.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        RefreshFileListings();
}

void TMainSyncForm::CompressExpandClick()
{
    RunBatchListClick(CompressExpand);
    UpdateBatchItem->setEnabled(true);
}

void TMainSyncForm::ViewCompressedClick(QObject *sender)
{
    // The side comes from the sender's object name: one that starts with S is the source, any
    // other the target. Renaming a box can therefore switch its side.
    const bool source = sender->objectName().startsWith(QLatin1Char('S'));
    const TListSide side = source ? lsSource : lsTarget;
    if (viewBox(side)->isChecked()) {
        ShowArchiveListing(side);
    } else {
        // The colour goes back to black before the files are listed, so a listing that fails does
        // not depend on reaching a later reset.
        SetArchiveView(side, false);
        QString error;
        if (!BuildFileListing(source ? DirectoryListBox1 : DirectoryListBox2, &error))
            ShowErrorMessage(error, ecMessage);
    }
    StatusMsg(QStringLiteral("Ready"));
}

// The boxes are connected through toggled, which also fires when code changes them. Code that sets
// a view box and lists the folder itself must block the box's signals, as CompressFolder1Click
// does, or the folder is listed twice.
void TMainSyncForm::connectCompressionOptions()
{
    connect(UseCompression, &QCheckBox::toggled, this, &TMainSyncForm::UseCompressionClick);
    connect(SyncOptUseCompression, &QCheckBox::toggled, this,
            &TMainSyncForm::SyncOptUseCompressionClick);
    connect(CompressExpand, &TRadioGroup::itemIndexChanged, this,
            &TMainSyncForm::CompressExpandClick);
    connect(CompressionSpeed, &TRadioGroup::itemIndexChanged, this,
            &TMainSyncForm::CompressionSpeedClick);
    connect(PassWordName, &QLineEdit::textChanged, this, &TMainSyncForm::PassWordNameChange);
    connect(CompressedFileExt, &QLineEdit::textChanged, this,
            &TMainSyncForm::CompressedFileExtChange);
    auto *events = new CompressionOptionEvents(this);
    SyncOptUseCompression->installEventFilter(events);
    CompressedFileExt->installEventFilter(events);
    connectFolderTreeCommands();
    connectPasswordButtons();
    connect(SourceViewCompressed, &QCheckBox::toggled, this,
            [this] { ViewCompressedClick(SourceViewCompressed); });
    connect(TargetViewCompressed, &QCheckBox::toggled, this,
            [this] { ViewCompressedClick(TargetViewCompressed); });
}
