// The ZIP kit's events: progress of archive work on the main window. They run inside the
// kit's operation and poll the stop, so the window stays live; a stop reaches the kit
// through its abort flag, never through a handler's result.
#include "mainwindow/MainSyncForm.h"

#include "compression/ArchiveListing.h"
#include "compression/ArchiveOperation.h"
#include "core/compression/FolderArchives.h"
#include "core/engine/PathRoutines.h"
#include "engine/FolderComparisonWorkList.h"
#include "engine/MessagePrompt.h"
#include "mainwindow/StopState.h"
#include "platform/zipkit/ZipKit.h"
#include "platform/zipkit/ZipKitNames.h"

namespace {

const QString kNoFile = QStringLiteral("none");
constexpr int kFileDone = 100;
constexpr int kWritingArchive = 50;

void startFile(TMainSyncForm *form, const QString &message, const QString &status,
               const QString &name, qint64 size)
{
    form->CurrentFileNo->setText(QString::number(form->CurrentFileNo->text().toLongLong() + 1));
    form->CompressionMessage->setText(message);
    const QString bare = ZipKitNames::bareName(name);
    form->CurrentFileName->setText(bare);
    form->StatusMsg(status + bare);
    form->FileGauge->setValue(0);
    form->ActiveFileSize->setText(FormatByteSize(size));
    ArchiveBytesDone += size;
    CheckForStop();
}

} // namespace

void TMainSyncForm::connectZipControlEvents()
{
    // Direct connections: the events run inside the kit's operation, on this thread.
    connect(ZipControl, &ZipKit::Listing, this, &TMainSyncForm::ZipControlListing,
            Qt::DirectConnection);
    connect(ZipControl, &ZipKit::Adding, this, &TMainSyncForm::ZipControlAdding,
            Qt::DirectConnection);
    connect(ZipControl, &ZipKit::Updating, this, &TMainSyncForm::ZipControlUpdating,
            Qt::DirectConnection);
    connect(ZipControl, &ZipKit::Extracting, this, &TMainSyncForm::ZipControlExtracting,
            Qt::DirectConnection);
    connect(ZipControl, &ZipKit::Status, this, &TMainSyncForm::ZipControlStatus,
            Qt::DirectConnection);
    connect(ZipControl, &ZipKit::Testing, this, &TMainSyncForm::ZipControlTesting,
            Qt::DirectConnection);
    connect(ZipControl, &ZipKit::Deleting, this, &TMainSyncForm::ZipControlDeleting,
            Qt::DirectConnection);
    connect(ZipControl, &ZipKit::Fixing, this, &TMainSyncForm::ZipControlFixing,
            Qt::DirectConnection);
    connect(ZipControl, &ZipKit::PwdQuery, this, &TMainSyncForm::ZipControlPwdQuery,
            Qt::DirectConnection);
}

void TMainSyncForm::ZipControlListing(const QString &name, qint64 size, qint64 compressedSize,
                                      int attributes, qint32 dosDateTime)
{
    ListArchiveEntry(name, size, compressedSize, attributes, dosDateTime);
    CheckForStop();
}

void TMainSyncForm::ZipControlAdding(const QString &name, qint64 size, qint64, int, qint32)
{
    startFile(this, QStringLiteral("Compressing"), QStringLiteral("Compressing file: "), name,
              size);
}

void TMainSyncForm::ZipControlUpdating(const QString &name, qint64 size, qint64, int, qint32)
{
    startFile(this, QStringLiteral("Updating"), QStringLiteral("Updating files: "), name, size);
}

void TMainSyncForm::ZipControlExtracting(const QString &name, qint64 size, qint64, int, qint32)
{
    startFile(this, QStringLiteral("Expanding"), QStringLiteral("Expanding file: "), name, size);
}

void TMainSyncForm::ZipControlStatus(const QString &, qint64, qint64, int, qint32, int percent)
{
    if (CurrentFileName->text() != kNoFile) {
        FileGauge->setValue(percent);
        if (const auto folderPercent = FolderGaugePercent(ArchiveBytesDone, FolderBytesQueued))
            DirGauge->setValue(*folderPercent);
        if (percent == kFileDone) {
            // The file is read; the kit now writes it into the archive.
            CompressionMessage->setText(QStringLiteral("Writing"));
            CurrentFileName->setText(ZipKitNames::bareName(ZipControl->ZipFileName()));
            ActiveFileSize->setText(QString());
            FileGauge->setValue(kWritingArchive);
        }
    }
    CheckForStop();
}

void TMainSyncForm::ZipControlTesting(const QString &, qint64, qint64, int, qint32)
{
    CheckForStop();
}

void TMainSyncForm::ZipControlDeleting(const QString &name)
{
    StatusMsg(QStringLiteral("Deleting compressed file: ") + name);
}

void TMainSyncForm::ZipControlFixing(const QString &name)
{
    StatusMsg(QStringLiteral("Verifying compressed file: ") + name);
    CheckForStop();
}

void TMainSyncForm::ZipControlPwdQuery(const QString &name, QString *, ZipKit::PwdAnswer *answer)
{
    // No password is asked for or handed back: Ignore lets the kit go on without the entry.
    // Abort ends the archive call at once, also on its last entry, where no later event would
    // see a stop; the run goes on. Without an answer to give, the next poll stops the call.
    const QString text = QStringLiteral("File (") + ZipKitNames::bareName(name)
                         + QStringLiteral(") cannot be accessed.  Password is incorrect!");
    if (ShowErrorMessage(text, ecAbortIgnore) != DialogService::idAbort)
        return;
    if (answer)
        *answer = ZipKit::pqAbort;
    else
        StopLevel = slSilent;
}
