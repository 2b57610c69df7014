// The outcome and message of every result code, and how the message reaches the user.
#include "ArchiveWindow.h"

#include "compression/ArchiveResults.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/zipkit/ZipKit.h"
#include "support/QtPrinters.h"

#include <QSignalSpy>

namespace {

const QString kArchive = "C:\\A\\A.ZIP";
const QString kListing = "reading archive contents";

struct Row
{
    int code;
    QString operation;
    TArchiveOutcome outcome;
    QString message;
    bool quiet;
};

const Row kTable[] = {
    {0, "compressing", aoOk, "", false},
    {1, "compressing", aoOk, "", false},
    {10, "compressing", aoOk, "", false},
    {30, "compressing", aoWarning, "", false},
    {140, "expanding", aoWarning, "", false},
    {40, "compressing", aoError, "", false},
    {100, "compressing", aoError, "", false},
    {110, "fixing", aoError, "", false},
    {120, "compressing", aoError, "", false},
    {160, "compressing", aoError, "", false},
    {410, "compressing", aoError, "", false},
    {150, "compressing", aoError, "Disk full while compressing.", false},
    {150, kListing, aoError, "Disk full while reading archive contents.", true},
    {180, "expanding", aoError,
     "Another application is currently performing a similar task. Wait until the other "
     "application has completed its operation.",
     false},
    {190, "expanding", aoError, "The expanding operation was aborted.", false},
    {190, "fixing", aoError, "The fixing operation was aborted.", false},
    {190, kListing, aoError, "The reading archive contents operation was aborted.", true},
    {200, kListing, aoError, "Test failed - Errors in the archive.", false},
    {210, "fixing", aoError, "No files ended up being tested in the archive.", true},
    {240, "compressing", aoError,
     "The XCDZIP.DLL or the XCDUNZIP.DLL file could not be found.", false},
    {280, "compressing", aoError, "Problem with the temporary file.", true},
    {350, "Deleting", aoError, "Attempt to remove parent directory.", false},
    {370, "compressing", aoError, "Names repeated in archive after discarding pathnames.", false},
    {380, "compressing", aoError,
     "Could not update the Zip archive date. Archive only contains folders or is empty.", false},
    {400, kListing, aoError,
     "Could not access the Zip file: C:\\A\\A.ZIP or one of the files to process.", false},
    // Failures that must never read as success: a kit that could not start, a code
    // nobody knows.
    {-1, "compressing", aoError, "The compressing operation could not be started.", false},
    {-1, kListing, aoError, "The reading archive contents operation could not be started.", true},
    {999, "expanding", aoError, "The expanding operation failed with result 999.", false},
    {11, "expanding", aoError, "The expanding operation failed with result 11.", false},
};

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

TEST(ArchiveResultPlan, EveryCodeHasItsOutcomeAndMessage)
{
    for (const Row &row : kTable) {
        const ArchiveResultPlan plan = PlanArchiveResult(row.code, row.operation, kArchive);
        SCOPED_TRACE(row.code);
        EXPECT_EQ(plan.outcome, row.outcome);
        EXPECT_EQ(plan.message, row.message);
        EXPECT_EQ(plan.quiet, row.quiet);
    }
}

TEST_F(ReportArchiveResultTest, MessagesShowABoxUnlessQuietAndAlwaysReachTheMessagesPage)
{
    QSignalSpy toggles(form->DisplayMessages, &QAction::toggled);
    for (const Row &row : kTable) {
        SCOPED_TRACE(row.code);
        const qsizetype linesBefore = messages().size();
        if (!row.message.isEmpty() && !row.quiet)
            app.dialogs().expectMessage(DialogService::idOk, row.message);
        EXPECT_EQ(ReportArchiveResult(row.code, row.operation), row.outcome);
        EXPECT_EQ(app.dialogs().pendingCount(), 0);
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
    EXPECT_EQ(ReportArchiveResult(200, kListing), aoError);
    EXPECT_EQ(ReportArchiveResult(190, kListing), aoError);
    EXPECT_FALSE(form->DisplayMessages->isChecked());
    EXPECT_EQ(messages().size(), 2);
}

TEST_F(ReportArchiveResultTest, AccessMessageNamesTheKitsCurrentArchive)
{
    kit->setZipFileName("D:\\LONG FOLDER NAME\\LONG FOLDER NAME.ZIP");
    app.dialogs().expectMessage(DialogService::idOk,
                                "Could not access the Zip file: D:\\LONG FOLDER NAME\\LONG FOLDER "
                                "NAME.ZIP or one of the files to process.");
    EXPECT_EQ(ReportArchiveResult(ZipKit::zkNoAccess, "expanding"), aoError);
}
