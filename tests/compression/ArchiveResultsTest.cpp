// How the message of every result code reaches the user.
#include "ArchiveWindow.h"

#include "compression/ArchiveResults.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/zipkit/ZipKit.h"
#include "support/ArchiveResultCodes.h"
#include "support/QtPrinters.h"

#include <QSignalSpy>

namespace {

using namespace ArchiveResultCodes;

// The rows of kTable pair a result code and an operation with the expected message, outcome and
// quiet flag. The tests pass them to ReportArchiveResult and watch the box, the messages page and
// the display option. The kit gets an archive name first, because the access message quotes it.
class ReportArchiveResultTest : public ArchiveWindow
{
protected:
    ReportArchiveResultTest()
    {
        kit->setZipFileName(kArchive);
        form->DisplayMessages->setChecked(true);
    }
};

} // namespace

TEST_F(ReportArchiveResultTest, MessagesShowABoxUnlessQuietAndAlwaysReachTheMessagesPage)
{
    // Created after the constructor has switched the option on, so it counts only changes made
    // while reporting.
    QSignalSpy toggles(form->DisplayMessages, &QAction::toggled);
    for (const Row &row : kTable) {
        SCOPED_TRACE(row.code);
        // Lines pile up from row to row, so each row is judged by the difference.
        const qsizetype linesBefore = messages().size();
        if (!row.message.isEmpty() && !row.quiet)
            app.dialogs().expectMessage(DialogService::idOk, row.message);
        EXPECT_EQ(ReportArchiveResult(row.code, row.operation), row.outcome);
        // Nothing pending means that the box scripted for this row really came up.
        EXPECT_EQ(app.dialogs().pendingCount(), 0);
        // A quiet row shows no box but still adds its line; a row without a message adds none.
        EXPECT_EQ(messages().size(), linesBefore + (row.message.isEmpty() ? 0 : 1));
        if (!row.message.isEmpty()) {
            EXPECT_EQ(messages().last(), row.message);
        }
        EXPECT_TRUE(form->DisplayMessages->isChecked());
    }
    // The quiet switch is invisible to whatever listens to the option.
    EXPECT_EQ(toggles.count(), 0);
}

TEST_F(ReportArchiveResultTest, WithoutDisplayNoMessageAsksAndTheOptionStaysOff)
{
    form->DisplayMessages->setChecked(false);
    // No box is scripted here. Both codes still return their error and add one line each, which
    // makes the 2 below.
    EXPECT_EQ(ReportArchiveResult(200, kListing), aoError);
    EXPECT_EQ(ReportArchiveResult(190, kListing), aoError);
    EXPECT_FALSE(form->DisplayMessages->isChecked());
    EXPECT_EQ(messages().size(), 2);
}

TEST_F(ReportArchiveResultTest, AccessMessageNamesTheKitsCurrentArchive)
{
    // Replaces the name set by the constructor. The message must follow the kit's present archive
    // and keep a long path with spaces whole.
    kit->setZipFileName("D:\\LONG FOLDER NAME\\LONG FOLDER NAME.ZIP");
    app.dialogs().expectMessage(DialogService::idOk,
                                "Could not access the Zip file: D:\\LONG FOLDER NAME\\LONG FOLDER "
                                "NAME.ZIP or one of the files to process.");
    EXPECT_EQ(ReportArchiveResult(ZipKit::zkNoAccess, "expanding"), aoError);
}
