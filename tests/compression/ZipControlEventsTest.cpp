// The ZIP kit's event handlers: status line, gauges, the stop poll and the password query.
#include "ArchiveWindow.h"

#include "compression/ArchiveOperation.h"
#include "core/engine/PathRoutines.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/zipkit/ZipKit.h"
#include "support/FileBuilder.h"
#include "support/QtPrinters.h"

#include <functional>

namespace {

using EntryEvent = void (TMainSyncForm::*)(const QString &, qint64, qint64, int, qint32);

// The text names the entry without its folder, so sub\a.txt and a.txt both lead to this same
// message.
const QString kQuery = "File (a.txt) cannot be accessed.  Password is incorrect!";

class ZipControlEventsTest : public ArchiveWindow
{
protected:
    // Puts D:\DATA in the second side's folder list; the base class makes the folder if it does
    // not exist.
    ZipControlEventsTest() { showFolder(2, "D:\\DATA"); }
};

} // namespace

TEST_F(ZipControlEventsTest, FileStartShowsTheEntryAndCountsItsBytes)
{
    const struct
    {
        EntryEvent event;
        QString message;
        QString status;
    } cases[] = {
        {&TMainSyncForm::ZipControlAdding, "Compressing", "Compressing file: "},
        {&TMainSyncForm::ZipControlUpdating, "Updating", "Updating files: "},
        {&TMainSyncForm::ZipControlExtracting, "Expanding", "Expanding file: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The values before each event differ from those expected after it: 4 must become 5, and
        // the gauge must fall from 70 to 0.
        form->CurrentFileNo->setText("4");
        form->FileGauge->setValue(70);
        // Already above 2,147,483,647, the most a signed 32-bit number can hold, so the sum comes
        // out right only if it is kept in 64 bits.
        ArchiveBytesDone = 3'000'000'000;
        (form->*c.event)("sub\\a.txt", 2'048, 1'000, 0x20, 0);
        EXPECT_EQ(form->CurrentFileNo->text(), "5");
        EXPECT_EQ(form->CompressionMessage->text(), c.message);
        EXPECT_EQ(form->CurrentFileName->text(), "a.txt");
        EXPECT_EQ(form->StatusPanel->text(), c.status + "a.txt");
        EXPECT_EQ(form->FileGauge->value(), 0);
        // The size shown and added is the unpacked one, 2,048, not the packed 1,000.
        EXPECT_EQ(form->ActiveFileSize->text(), FormatByteSize(2'048));
        EXPECT_EQ(ArchiveBytesDone, 3'000'002'048);
    }
}

TEST_F(ZipControlEventsTest, StatusMovesTheFileGaugeOnlyWhileAFileIsCurrent)
{
    form->FileGauge->setValue(10);
    // The word "none" marks that no file is current. Progress must then be passed over, including
    // the 100 percent that would otherwise switch the display to the archive.
    form->CurrentFileName->setText("none");
    form->ZipControlStatus("a.txt", 100, 50, 0x20, 0, 40);
    EXPECT_EQ(form->FileGauge->value(), 10);
    form->ZipControlStatus("a.txt", 100, 50, 0x20, 0, 100);
    EXPECT_EQ(form->CurrentFileName->text(), "none");

    form->CurrentFileName->setText("a.txt");
    form->ZipControlStatus("a.txt", 100, 50, 0x20, 0, 40);
    EXPECT_EQ(form->FileGauge->value(), 40);
    EXPECT_EQ(form->CurrentFileName->text(), "a.txt");
}

TEST_F(ZipControlEventsTest, StatusAtAHundredShowsTheArchiveBeingWritten)
{
    kit->setZipFileName("D:\\DATA\\DATA.ZIP");
    form->CurrentFileName->setText("a.txt");
    form->ActiveFileSize->setText("2.00 KB");
    form->ZipControlStatus("a.txt", 100, 50, 0x20, 0, 100);
    EXPECT_EQ(form->CompressionMessage->text(), "Writing");
    // The archive takes the file's place in the display, by its bare name without drive and
    // folder.
    EXPECT_EQ(form->CurrentFileName->text(), "DATA.ZIP");
    EXPECT_EQ(form->ActiveFileSize->text(), "");
    // The gauge is set to 50, not to the 100 percent that was reported.
    EXPECT_EQ(form->FileGauge->value(), 50);
}

TEST_F(ZipControlEventsTest, DeletingAndFixingNameTheEntryAsTheKitGivesIt)
{
    // Unlike the events that start a file, these two keep the folder part of the name.
    form->ZipControlDeleting("sub\\a.txt");
    EXPECT_EQ(form->StatusPanel->text(), "Deleting compressed file: sub\\a.txt");
    form->ZipControlFixing("sub\\b.txt");
    EXPECT_EQ(form->StatusPanel->text(), "Verifying compressed file: sub\\b.txt");
}

TEST_F(ZipControlEventsTest, EveryEventButDeletingAndThePasswordQueryPollsTheStop)
{
    // Without a current file the Status event would have nothing to move.
    form->CurrentFileName->setText("a.txt");
    const struct
    {
        const char *event;
        std::function<void()> raise;
        bool polls;
    } cases[] = {
        {"Listing", [&] { form->ZipControlListing("a.txt", 1, 1, 0x20, 0); }, true},
        {"Adding", [&] { form->ZipControlAdding("a.txt", 1, 1, 0x20, 0); }, true},
        {"Updating", [&] { form->ZipControlUpdating("a.txt", 1, 1, 0x20, 0); }, true},
        {"Extracting", [&] { form->ZipControlExtracting("a.txt", 1, 1, 0x20, 0); }, true},
        {"Status", [&] { form->ZipControlStatus("a.txt", 1, 1, 0x20, 0, 30); }, true},
        {"Testing", [&] { form->ZipControlTesting("a.txt", 1, 1, 0x20, 0); }, true},
        {"Fixing", [&] { form->ZipControlFixing("a.txt"); }, true},
        {"Deleting", [&] { form->ZipControlDeleting("a.txt"); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.event);
        kit->setAbortRequested(false);
        // A stop is left waiting before each event. A poll uses it up, setting StopLevel back to
        // slNone, and passes it to the kit as an abort request; Deleting must leave both as they
        // were.
        StopLevel = slSilent;
        c.raise();
        EXPECT_EQ(StopLevel, c.polls ? slNone : slSilent);
        EXPECT_EQ(kit->AbortRequested(), c.polls);
    }
}

TEST_F(ZipControlEventsTest, PasswordQueryAbortStopsSilentlyWithoutPolling)
{
    form->DisplayMessages->setChecked(true);
    app.dialogs().expectMessage(DialogService::idAbort, kQuery);
    form->ZipControlPwdQuery("sub\\a.txt");
    EXPECT_EQ(app.dialogs().shown().last().buttons, DialogService::Abort | DialogService::Ignore);
    // The answer only leaves a stop waiting. The kit is asked to abort when a later event polls,
    // as the test above shows.
    EXPECT_EQ(StopLevel, slSilent);
    EXPECT_FALSE(kit->AbortRequested());

    // The first half left the stop waiting, which would hide whether Ignore sets one.
    StopLevel = slNone;
    app.dialogs().expectMessage(DialogService::idIgnore, kQuery);
    form->ZipControlPwdQuery("a.txt");
    EXPECT_EQ(StopLevel, slNone);
}

TEST_F(ZipControlEventsTest, PasswordQueryWithoutDisplayIgnoresAndListsTheMessage)
{
    form->DisplayMessages->setChecked(false);
    form->ZipControlPwdQuery("a.txt");
    EXPECT_EQ(StopLevel, slNone);
    // No dialog may appear: the query goes on as if Ignore had been chosen, and the text is left
    // on the Messages page.
    EXPECT_TRUE(app.dialogs().shown().isEmpty());
    EXPECT_EQ(messages(), QStringList({kQuery}));
}

// An archive whose first entry a.txt is encrypted and whose second, b.txt, is not.
class PasswordQueryTest : public ZipControlEventsTest
{
protected:
    PasswordQueryTest()
    {
        // The order of the two calls matters: the encrypted entry must come first, so that b.txt
        // follows and its event can pick up a stop.
        makeArchive("D:\\DATA", {"a.txt"}, "Secret-1");
        makeArchive("D:\\DATA", {"b.txt"});
        makeFolder("D:\\OUT");
        form->DisplayMessages->setChecked(true);
        form->PassWordName->setText("");
        kit->setZipFileName("D:\\DATA\\DATA.ZIP");
        // Kept apart from D:\DATA, where makeArchive leaves the loose files, so that a file found
        // in D:\OUT can only come from the expansion.
        kit->setExtractDirectory("D:\\OUT");
    }
};

TEST_F(PasswordQueryTest, AbortEndsTheExpansionAtTheNextEntryWithoutTheStopQuestion)
{
    // Two dialogs are queued and no more: the question and the closing message, with no query
    // about stopping between them.
    app.dialogs().expectMessage(DialogService::idAbort, kQuery);
    app.dialogs().expectMessage(DialogService::idOk, "The expanding operation was aborted.");
    EXPECT_EQ(RunArchiveOperation(2), aoError);
    EXPECT_FALSE(DosFs::fileExists("D:\\OUT\\a.txt"));
    // b.txt needs no password, so its absence shows that the expansion ended and did not just skip
    // a.txt.
    EXPECT_FALSE(DosFs::fileExists("D:\\OUT\\b.txt"));
    EXPECT_EQ(StopLevel, slNone);
}

// The last (here the only) encrypted entry: no later event could see a stop, so the answer
// itself ends the call.
TEST_F(PasswordQueryTest, AbortOnTheLastEncryptedEntryEndsTheExpansionAborted)
{
    makeArchive("D:\\LAST", {"b.txt"});
    // Added second, so that no entry comes after z.txt to poll the stop.
    makeArchive("D:\\LAST", {"z.txt"}, "Secret-1");
    kit->setZipFileName("D:\\LAST\\LAST.ZIP");
    app.dialogs().expectMessage(DialogService::idAbort,
                                "File (z.txt) cannot be accessed.  Password is incorrect!");
    app.dialogs().expectMessage(DialogService::idOk, "The expanding operation was aborted.");
    int code = 0;
    EXPECT_EQ(RunArchiveOperation(2, &code), aoError);
    // aoError alone would also fit other failures; the kit's own code shows that the call ended as
    // aborted.
    EXPECT_EQ(code, ZipKit::zkAborted);
    EXPECT_FALSE(DosFs::fileExists("D:\\OUT\\z.txt"));
    EXPECT_EQ(StopLevel, slNone);
}

TEST_F(PasswordQueryTest, IgnoreGoesOnWithoutTheEntry)
{
    app.dialogs().expectMessage(DialogService::idIgnore, kQuery);
    // An entry passed over makes the result a warning and not an error, since the rest was
    // expanded.
    EXPECT_EQ(RunArchiveOperation(2), aoWarning);
    EXPECT_FALSE(DosFs::fileExists("D:\\OUT\\a.txt"));
    EXPECT_TRUE(DosFs::fileExists("D:\\OUT\\b.txt"));
}
