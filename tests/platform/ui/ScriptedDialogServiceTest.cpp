/*
 * Drives the scripted dialog service from both ends: a test queues answers with the expect calls,
 * then asks for dialogs through DialogService::instance() as the program would. The scripted
 * object is that instance from its construction to its destruction, hands out the answers in the
 * order they were queued, and records what it was asked to show in shown(). A call that doesn't
 * fit the next answer, or an answer still queued at destruction, is reported as a test failure.
 * The tests of those failures therefore build the object inside EXPECT_NONFATAL_FAILURE, so that
 * its destructor runs there too.
 */
#include "support/ScriptedDialogService.h"

#include "support/QtPrinters.h"

#include <QDialog>
#include <QPrinter>
#include <QPushButton>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using Kind = ScriptedDialogService::Kind;

TEST(ScriptedDialogService, InstallsItselfWhileItLives)
{
    // Taken before a scripted object exists, so that the last check can tell that the original
    // service is back.
    DialogService *real = &DialogService::instance();
    {
        ScriptedDialogService outer;
        EXPECT_EQ(&DialogService::instance(), &outer);
        {
            // Objects nest like a stack: the inner one hides the outer, and its end brings back
            // the outer one, not the original service.
            ScriptedDialogService inner;
            EXPECT_EQ(&DialogService::instance(), &inner);
        }
        EXPECT_EQ(&DialogService::instance(), &outer);
    }
    EXPECT_EQ(&DialogService::instance(), real);
}

TEST(ScriptedDialogService, AnswersInTurnAndRecordsWhatWasShown)
{
    ScriptedDialogService dialogs;
    // The second argument is a part of the text the box must show; "terminate" occurs in the
    // question asked below.
    dialogs.expectMessage(DialogService::idYes, "terminate");
    dialogs.expectOpenFile("/tmp/A.SNC");
    dialogs.expectSaveFile("");
    dialogs.expectDirectory("/tmp/NEW");

    DialogService &service = DialogService::instance();
    EXPECT_EQ(service.messageBox("Are you sure you want to terminate the current operation?",
                                 "Koravine", DialogService::MessageKind::Information,
                                 DialogService::Yes | DialogService::No),
              DialogService::idYes);
    EXPECT_EQ(service.getOpenFileName(nullptr, "Open", "/tmp", "Batch (*.SNC)"), "/tmp/A.SNC");
    EXPECT_EQ(service.getSaveFileName(nullptr, "Save", "/tmp", "Added.KVR", "Report (*.KVR)"), "");
    // Goes in as the folder to start from and comes back as the one chosen. The record keeps the
    // first value, "/tmp", although the variable then holds "/tmp/NEW".
    QString folder = "/tmp";
    EXPECT_TRUE(service.selectDirectoryWithCreate(nullptr, "Create Folder", &folder));
    EXPECT_EQ(folder, "/tmp/NEW");

    const QList<ScriptedDialogService::Shown> &shown = dialogs.shown();
    // Stops the test here if a record is lacking, since the indexes below would run past the end
    // of the list.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0].kind, Kind::Message);
    EXPECT_EQ(shown[0].title, "Koravine");
    EXPECT_EQ(shown[0].buttons, DialogService::Yes | DialogService::No);
    EXPECT_EQ(shown[1].kind, Kind::OpenFile);
    EXPECT_EQ(shown[1].filter, "Batch (*.SNC)");
    EXPECT_EQ(shown[2].fileName, "Added.KVR");
    EXPECT_EQ(shown[3].folder, "/tmp");
    EXPECT_EQ(dialogs.pendingCount(), 0);
}

TEST(ScriptedDialogService, RecordsWhereAPlacedBoxStands)
{
    ScriptedDialogService dialogs;
    dialogs.expectMessage(DialogService::idOk, "Detail File Information:");
    DialogService::instance().messageBoxAt("Detail File Information:", "",
                                           DialogService::MessageKind::Information,
                                           DialogService::Ok, QPoint(139, 107));
    EXPECT_EQ(dialogs.shown().at(0).topLeft, QPoint(139, 107));
}

TEST(ScriptedDialogService, CancelledFolderChoiceLeavesTheFolder)
{
    ScriptedDialogService dialogs;
    // An empty answer stands for a cancelled choice: the call returns false and must not touch the
    // caller's folder.
    dialogs.expectDirectory("");
    QString folder = "/tmp/KEEP";
    EXPECT_FALSE(DialogService::instance().selectDirectoryWithCreate(nullptr, "", &folder));
    EXPECT_EQ(folder, "/tmp/KEEP");
}

TEST(ScriptedDialogService, FailsOnADialogNobodyExpected)
{
    // The macro passes only on exactly one nonfatal failure that contains the text. The unexpected
    // call must therefore report once, go on, and answer idCancel.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogService dialogs;
            EXPECT_EQ(DialogService::instance().messageBox("Could not Delete File:", "",
                                                           DialogService::MessageKind::Information,
                                                           DialogService::Ok),
                      DialogService::idCancel);
        },
        "Unexpected message box \"\": Could not Delete File:");
}

TEST(ScriptedDialogService, FailsOnAnotherKindOrText)
{
    // The open-file answer is used up by the mismatch. If it stayed queued, the destructor would
    // report it as well, and two failures would not satisfy the macro.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogService dialogs;
            dialogs.expectOpenFile("/tmp/A.SNC");
            EXPECT_EQ(DialogService::instance().messageBox(
                          "text", "", DialogService::MessageKind::Information, DialogService::Ok),
                      DialogService::idCancel);
        },
        "Expected open dialog but got message box");
    // Here the kind fits and the text doesn't: "Network Path Error" lacks "Disk full".
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogService dialogs;
            dialogs.expectMessage(DialogService::idOk, "Disk full");
            DialogService::instance().messageBox("Network Path Error", "",
                                                 DialogService::MessageKind::Information,
                                                 DialogService::Ok);
        },
        "Expected a message with \"Disk full\"");
}

TEST(ScriptedDialogService, FailsOnAnAnswerThatIsNoButton)
{
    // The box offers Ok alone, while the script answers idYes, which is the 6 in the failure text.
    // No text is given to expectMessage, so the text of the box is not what fails.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogService dialogs;
            dialogs.expectMessage(DialogService::idYes);
            DialogService::instance().messageBox("text", "", DialogService::MessageKind::Warning,
                                                 DialogService::Ok);
        },
        "Answer 6 is no button");
}

TEST(ScriptedDialogService, ClosingIsAlwaysAPossibleAnswer)
{
    ScriptedDialogService dialogs;
    // idCancel is accepted although the box offers just Abort and Retry, as a user can close a box
    // without pressing a button.
    dialogs.expectMessage(DialogService::idCancel);
    EXPECT_EQ(DialogService::instance().messageBox("text", "",
                                                   DialogService::MessageKind::Information,
                                                   DialogService::Abort | DialogService::Retry),
              DialogService::idCancel);
}

TEST(ScriptedDialogService, FailsOnExpectationsLeftUnused)
{
    // Nothing is shown in the block; the failure comes from the destructor at its closing brace.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogService dialogs;
            dialogs.expectMessage(DialogService::idOk, "Ready");
        },
        "Expected message box was never shown (text with \"Ready\")");
}

// Counts show events, which proves that execDialog really shows the dialog even when the script
// never looks at it.
class ShowCountingDialog : public QDialog
{
public:
    int shows = 0;

protected:
    void showEvent(QShowEvent *event) override
    {
        ++shows;
        QDialog::showEvent(event);
    }
};

TEST(ScriptedDialogService, ShowsTheProgramsOwnDialogsToTheScript)
{
    ScriptedDialogService dialogs;
    ShowCountingDialog dialog;
    dialog.setWindowTitle("Password Change");
    auto *ok = new QPushButton("&Ok", &dialog);
    // done(1) hides the dialog and sets its result to 1, which the first script then returns.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(1); });

    // The script runs while the dialog is visible, and what it returns becomes the result of
    // execDialog.
    dialogs.expectDialog([](QDialog *shown) {
        EXPECT_TRUE(shown->isVisible());
        shown->findChild<QPushButton *>()->click();
        return shown->result();
    });
    // This script closes nothing, so the service itself has to hide the dialog and set its result
    // to 2, as the checks below require.
    dialogs.expectDialog([](QDialog *) { return 2; });

    EXPECT_EQ(DialogService::instance().execDialog(&dialog), 1);
    EXPECT_EQ(DialogService::instance().execDialog(&dialog), 2);
    EXPECT_EQ(dialog.shows, 2);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 2);
    EXPECT_EQ(dialogs.shown().at(0).title, "Password Change");
}

TEST(ScriptedDialogService, PrintsToAFileAndChoosesFonts)
{
    ScriptedDialogService dialogs;
    dialogs.expectPrint(true);
    // The answers for one kind are taken in turn: the first print dialog is accepted, the second
    // cancelled.
    dialogs.expectPrint(false);
    dialogs.expectFont(QFont("DejaVu Sans Mono", 10));
    dialogs.expectFont(std::nullopt);

    QPrinter printer;
    EXPECT_TRUE(DialogService::instance().printDialog(&printer, nullptr));
    // Accepting turns the printer to a PDF file with a name of its own, so the test needs no real
    // printer.
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_FALSE(printer.outputFileName().isEmpty());
    EXPECT_EQ(dialogs.shown().at(0).fileName, printer.outputFileName());
    EXPECT_FALSE(DialogService::instance().printDialog(&printer, nullptr));

    // Starts at size 8, so that 10 shows the scripted font was taken. The cancelled second call
    // must leave that 10 alone.
    QFont font("Courier New", 8);
    EXPECT_TRUE(DialogService::instance().fontDialog(font, nullptr));
    EXPECT_EQ(font.pointSize(), 10);
    EXPECT_FALSE(DialogService::instance().fontDialog(font, nullptr));
    EXPECT_EQ(font.pointSize(), 10);
}

} // namespace
