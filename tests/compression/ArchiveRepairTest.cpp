// Verifying and repairing an archive the user picks.
#include "ArchiveWindow.h"

#include "compression/ArchiveRepair.h"
#include "core/compression/FolderArchives.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/zipkit/ZipKit.h"
#include "support/FileBuilder.h"
#include "support/QtPrinters.h"

#include <QFile>

namespace {

const QString kFolder = "C:\\DATA";
const QString kArchive = "C:\\DATA\\DATA.ZIP";

// FixCompressedFile asks for an archive, checks or repairs it and tells the result in a box. Each
// test therefore scripts the dialogs in the order they appear, pickArchive() first and the
// expected message after it, and then makes the call. Damage is done to the file on the host
// beforehand through rewriteArchive().
class ArchiveRepairTest : public ArchiveWindow
{
protected:
    ArchiveRepairTest() { form->DisplayMessages->setChecked(true); }

    QString archiveHost() { return app.drives().hostPath(kArchive); }

    void rewriteArchive(const std::function<void(QByteArray *)> &damage)
    {
        // Closed when the method returns, so the damage is on disk before the repair opens the
        // archive.
        QFile file(archiveHost());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        damage(&bytes);
        // Emptied before writing, so that bytes the callback has cut short leave no tail of the
        // old content behind.
        file.resize(0);
        file.seek(0);
        file.write(bytes);
    }

    void pickArchive() { app.dialogs().expectOpenFile(archiveHost()); }
};

} // namespace

TEST_F(ArchiveRepairTest, SoundArchiveIsFineAndTheKitForgetsIt)
{
    makeArchive(kFolder, {"a.txt", "b.txt"});
    pickArchive();
    app.dialogs().expectMessage(DialogService::idOk, "Compressed file: " + kArchive + " is fine.");
    FixCompressedFile();

    const auto &shown = app.dialogs().shown();
    // The first entry is the file picker and the second is the message box.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].title, "Fix Compressed File");
    EXPECT_EQ(shown[0].filter, "(*.ZIP);;All files (*)");
    EXPECT_EQ(shown[1].buttons, DialogService::Ok);
    // The kit lets go of the archive when the work is done; a cancelled pick, tested below, leaves
    // its name alone.
    EXPECT_EQ(kit->ZipFileName(), "");
    EXPECT_TRUE(form->StatusPanel->text().startsWith("Verifying compressed file: "));
}

TEST_F(ArchiveRepairTest, DamagedArchiveIsRepairedWithItsEntries)
{
    makeArchive(kFolder, {"a.txt", "b.txt", "c.txt"});
    rewriteArchive([](QByteArray *bytes) {
        // These four bytes open a record of the zip central directory, the index at the end of the
        // archive. The entries' own headers and data lie before it and stay whole, so the index
        // can be rebuilt from them.
        const qsizetype central = bytes->indexOf(QByteArray("PK\x01\x02", 4));
        // XOR with a value other than zero changes each of the 60 bytes. The fixed part of a
        // record is 46 bytes long, so the first one is ruined, signature included.
        for (qsizetype i = central; i < central + 60; ++i)
            (*bytes)[i] = char((*bytes)[i] ^ 0x5a);
    });
    pickArchive();
    app.dialogs().expectMessage(DialogService::idOk, "Compressed file: " + kArchive + " is fine.");
    FixCompressedFile();

    // A second kit reads the result from disk, independent of the state left in the window's own
    // kit.
    ZipKit checker;
    checker.setZipFileName(kArchive);
    EXPECT_EQ(checker.CountEntries(), 3);
    EXPECT_EQ(checker.FixArchive(true), ZipKit::zkOk);
}

TEST_F(ArchiveRepairTest, FileWithNothingToSalvageIsTooCorrupt)
{
    // A run of one letter holds no zip signature, so there is no entry to start from.
    makeFile(kArchive, {.content = QByteArray(3000, 'x')});
    pickArchive();
    app.dialogs().expectMessage(DialogService::idOk,
                                "Compressed file: " + kArchive + " is too corrupt to be repaired.");
    FixCompressedFile();
    EXPECT_EQ(kit->ZipFileName(), "");
}

TEST_F(ArchiveRepairTest, StopEndsTheRepairWithItsMessage)
{
    makeArchive(kFolder, {"a.txt", "b.txt"});
    // The request waits until the repair meets it; then the question comes up, and after Yes the
    // message that the work was aborted.
    form->StopButtonClick();
    pickArchive();
    app.dialogs().expectMessage(DialogService::idYes,
                                "Are you sure you want to terminate the current operation?");
    app.dialogs().expectMessage(DialogService::idOk, "The fixing operation was aborted.");
    FixCompressedFile();
    EXPECT_EQ(kit->ZipFileName(), "");
}

TEST_F(ArchiveRepairTest, CancelTouchesNothing)
{
    // Stands for an archive the kit is already set to. Cancelling must not disturb it.
    kit->setZipFileName("D:\\LISTED\\LISTED.ZIP");
    app.dialogs().expectOpenFile("");
    FixCompressedFile();
    EXPECT_EQ(kit->ZipFileName(), "D:\\LISTED\\LISTED.ZIP");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ArchiveRepairTest, DialogOffersTheExtensionInUse)
{
    // The picker's filter is built from this setting when the dialog opens, so it has to change
    // before the call.
    ArchiveExtension = ".LZH";
    app.dialogs().expectOpenFile("");
    FixCompressedFile();
    EXPECT_EQ(app.dialogs().shown().first().filter, "(*.LZH);;All files (*)");
}

// A repair that could not keep every entry says which are lost and where the damaged archive is
// kept.
TEST_F(ArchiveRepairTest, RepairThatLostEntriesNamesThemAndTheKeptOriginal)
{
    makeArchive(kFolder, {"a.txt", "b.txt", "c.txt"});
    QByteArray damaged;
    rewriteArchive([&damaged](QByteArray *bytes) {
        // Cut inside the last entry's data: the central directory is gone with it.
        const qsizetype last = bytes->lastIndexOf(QByteArray("PK\x03\x04", 4));
        // Keeps the last entry's fixed header of 30 bytes, the 5 letters of "c.txt" and 20 bytes
        // more. The name can still be read and reported as lost, but the content is incomplete.
        bytes->truncate(last + 30 + 5 + 20);
        // Kept for the comparison at the end, because the repair replaces the file under this
        // name.
        damaged = *bytes;
    });
    pickArchive();
    const QString kept = kFolder + "\\DATA.DAMAGED.ZIP";
    app.dialogs().expectMessage(
        DialogService::idOk,
        "Compressed file: " + kArchive
            + " was repaired, but not every file could be saved. Lost: c.txt. Files after the"
              " damaged part could not be named. The damaged original is kept as "
            + kept + ".");
    FixCompressedFile();
    EXPECT_EQ(kit->ZipFileName(), "");

    ZipKit checker;
    checker.setZipFileName(kArchive);
    // Of the three entries the two before the cut survive.
    EXPECT_EQ(checker.CountEntries(), 2);
    QFile original(app.drives().hostPath(kept));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The kept file must match the damaged one byte for byte, so that a further attempt at saving
    // it starts from the same data.
    EXPECT_EQ(original.readAll(), damaged);
}
