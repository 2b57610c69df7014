// The compression options of the main window and the two "View Compressed" boxes.
#include "mainwindow/MainSyncForm.h"

#include "compression/ArchiveListing.h"
#include "compression/ArchiveSides.h"
#include "compression/ViewCompressed.h"
#include "engine/EngineState.h"
#include "engine/MessagePrompt.h"
#include "platform/widgets/DirectoryListBox.h"

namespace {

constexpr int kSourceSide = 1;
constexpr int kTargetSide = 2;

QCheckBox *viewBox(int side)
{
    return side == kSourceSide ? MainSyncForm->SourceViewCompressed
                               : MainSyncForm->TargetViewCompressed;
}

} // namespace

bool SetRunViewBox(int side, bool on)
{
    QCheckBox *box = viewBox(side);
    if (box->isChecked() == on)
        return false;
    const bool wasActive = RunActive;
    if (side == kSourceSide || !on)
        RunActive = false;
    box->setChecked(on);
    RunActive = wasActive;
    return true;
}

void TMainSyncForm::UseCompressionClick()
{
    const bool on = UseCompression->isChecked();
    SyncOptUseCompression->setChecked(on);
    for (QWidget *widget : std::initializer_list<QWidget *>{PasswordEncrypt, CompressExpand,
                                                            CompressionSpeed, CompressedFileExt,
                                                            CompressedFileExtLabel,
                                                            ChgPassWordButton})
        widget->setEnabled(on);
    RunBatchListClick(UseCompression);
    UpdateBatchItem->setEnabled(true);
}

void TMainSyncForm::SyncOptUseCompressionClick()
{
    UseCompression->setChecked(SyncOptUseCompression->isChecked());
}

void TMainSyncForm::CompressExpandClick()
{
    RunBatchListClick(CompressExpand);
    UpdateBatchItem->setEnabled(true);
}

void TMainSyncForm::ViewCompressedClick(QObject *sender)
{
    const bool source = sender->objectName().startsWith(QLatin1Char('S'));
    const int side = source ? kSourceSide : kTargetSide;
    if (viewBox(side)->isChecked()) {
        ShowArchiveListing(side);
    } else {
        SetArchiveView(side, false);
        QString error;
        if (!BuildFileListing(source ? DirectoryListBox1 : DirectoryListBox2, &error))
            ShowErrorMessage(error, ecMessage);
    }
    StatusMsg(QStringLiteral("Ready"));
}

void TMainSyncForm::connectCompressionOptions()
{
    connect(UseCompression, &QCheckBox::toggled, this, &TMainSyncForm::UseCompressionClick);
    connect(SyncOptUseCompression, &QCheckBox::toggled, this,
            &TMainSyncForm::SyncOptUseCompressionClick);
    connect(CompressExpand, &TRadioGroup::itemIndexChanged, this,
            &TMainSyncForm::CompressExpandClick);
    connect(SourceViewCompressed, &QCheckBox::toggled, this,
            [this] { ViewCompressedClick(SourceViewCompressed); });
    connect(TargetViewCompressed, &QCheckBox::toggled, this,
            [this] { ViewCompressedClick(TargetViewCompressed); });
}
