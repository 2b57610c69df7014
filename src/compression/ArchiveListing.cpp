#include "compression/ArchiveListing.h"

#include "engine/FileListing.h"
#include "engine/FileListingEntries.h"

#include "compression/ArchiveResults.h"
#include "compression/ArchiveSides.h"
#include "core/compression/FolderArchives.h"
#include "core/engine/EngineState.h"
#include "core/engine/PathRoutines.h"
#include "engine/MessagePrompt.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/zipkit/ZipKit.h"
#include "platform/zipkit/ZipKitNames.h"

#include <exception>

namespace {

constexpr int kNothingListed = ZipKit::zkNothingToDo;
constexpr int kEntriesNamedInStatus = 100;

ArchiveEntryHandler &entryHandler()
{
    static ArchiveEntryHandler handler;
    return handler;
}

void emptyFileList(TFileListBox *list)
{
    FreeFileEntries(list);
}

// Entries go into the pane through the listing's filter.
bool addToPane(const QString &name, const QString &folder, TListSide side, qint64 size, qint32 time,
               int attr, qint64 packedSize)
{
    return AddFileEntry(name, folder, side, size, time, attr, packedSize);
}

// The kit's events run inside its loop over the archive; an exception must end there.
bool handOver(const QString &name, const QString &folder, TListSide side, qint64 size, qint32 time,
              int attr, qint64 packedSize)
{
    const ArchiveEntryHandler handler =
        entryHandler() ? entryHandler() : ArchiveEntryHandler(addToPane);
    QString failure;
    try {
        return handler(name, folder, side, size, time, attr, packedSize);
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    } catch (...) {
        failure = QStringLiteral("Listing failed at ") + folder + name;
    }
    MainSyncForm->ZipControl->setAbortRequested(true);
    ShowErrorMessage(failure, ecException);
    return false;
}

// The include field always ends with ";", so every mask typed is closed.
QString closedIncludeText(TMainSyncForm *form)
{
    QString text = form->IncludeString->currentText();
    if (!text.endsWith(QLatin1Char(';'))) {
        text += QLatin1Char(';');
        form->IncludeString->setCurrentText(text);
    }
    return text;
}

} // namespace

void SetArchiveEntryHandler(ArchiveEntryHandler handler)
{
    entryHandler() = std::move(handler);
}

void ShowArchiveListing(TListSide side)
{
    TMainSyncForm *form = MainSyncForm;
    ZipKit *kit = form->ZipControl;
    // A listing would take the kit from the work it is doing; the pane stays as it is.
    if (kit->Busy())
        return;
    ArchiveBytesListed = 0;
    kit->setTag(side);
    kit->setZipFileName(FolderArchiveName(side));

    SetArchiveView(side, true);
    TFileListBox *list = SideFileList(side);
    QLabel *count = SideCountLabel(side);
    QLabel *size = SideSizeLabel(side);
    if (DosFs::fileExists(kit->ZipFileName())) {
        count->setText(QString::number(BuildArchiveListing(list)));
        size->setText(FormatByteSize(ArchiveBytesListed));
    } else {
        emptyFileList(list);
        count->setText(QStringLiteral("0"));
        size->setText(QStringLiteral("0"));
    }
    form->StatusMsg(QStringLiteral("Ready"));
}

int BuildArchiveListing(TFileListBox *list)
{
    TMainSyncForm *form = MainSyncForm;
    ZipKit *kit = form->ZipControl;
    if (kit->Busy())
        return list->count();
    emptyFileList(list);
    // The masks of a listing from disk, whole: an entry hidden here but listed from disk on the
    // other side would look unmatched there.
    const QStringList masks = ListingIncludeMasks(*form);
    closedIncludeText(form);
    kit->setFilesToProcess(masks);

    const int entries = kit->CountEntries();
    if (entries > kEntriesNamedInStatus)
        form->StatusMsg(QStringLiteral("Listing ") + QString::number(entries)
                        + QStringLiteral(" files..."));

    int result = kNothingListed;
    {
        const FileListFill filling(list);
        result = kit->ListArchive();
    }
    if (result != kNothingListed)
        ReportArchiveResult(result, QStringLiteral("reading archive contents"));

    // The run counts every entry of a source archive, also those the filter left out.
    if (RunActive && list == form->SourceFileList) {
        form->TotalFileCount->setText(
            QString::number(form->TotalFileCount->text().toLongLong() + entries));
    }
    return list->count();
}

void ListArchiveEntry(const QString &entryName, qint64 size, qint64 packedSize, int attributes,
                      qint32 dosDateTime)
{
    const QString name = ZipKitNames::bareName(entryName);
    if (ZipKitNames::isRefusedBareName(name))
        return;
    const TListSide side = MainSyncForm->ZipControl->Tag() == lsSource ? lsSource : lsTarget;
    const QString folder = AddBackslash(SideFolder(side));
    if (handOver(name, folder, side, size, dosDateTime, ArchiveAttrToFileAttr(attributes),
                 packedSize)) {
        ArchiveBytesListed += size;
    }
}
