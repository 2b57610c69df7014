/*
 * Turns a message text and a code into a dialog, a log line, a Messages line and an answer.
 * PlanPrompt decides all of this from its arguments alone, without touching the window;
 * ShowErrorMessage gathers the options of the moment, carries the plan out and returns the answer.
 * When no dialog is shown, the plan's silent answer goes back to the caller, so a run can go on
 * unattended.
 */
#include "engine/MessagePrompt.h"

#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/ui/ScreenCursor.h"
#include "reporting/LogWriter.h"
#include "reporting/ReportItems.h"

namespace {

const QChar kCarriageReturn(13);

bool batchRowsFollow()
{
    if (!MainSyncForm || !MainSyncForm->RunBatchList->isChecked())
        return false;
    // The grid's header is not one of its rows: the first item is row 0.
    const int row = MainSyncForm->BatchSyncGrid->currentRow();
    // With three rows, a current row of 0 or 1 gives true and row 2, the last, gives false; -1 (no
    // current cell) is false too.
    return row >= 0 && row < MainSyncForm->BatchSyncGrid->rowCount() - 1;
}

} // namespace

PromptPlan PlanPrompt(const QString &text, int code, bool displayMessages, bool batchRowsFollow)
{
    PromptPlan plan;
    plan.ask = displayMessages;
    plan.buttons = DialogService::Ok;
    plan.dialogText = text;
    plan.listedText = text;
    plan.silentAnswer = DialogService::idOk;

    switch (code) {
    case ecAccessDenied:
        plan.buttons = DialogService::Yes | DialogService::Cancel;
        plan.dialogText = text + kCarriageReturn + QStringLiteral("Do you want to continue?");
        plan.silentAnswer = DialogService::idYes;
        break;
    case ecNetworkPath:
        // The caller's text is dropped here, from the dialog and from the Messages page alike.
        plan.dialogText = plan.listedText =
            QStringLiteral("Network Path Error, Drive not available.");
        break;
    case ecNoTargetSpace:
        if (batchRowsFollow) {
            plan.buttons = DialogService::Yes | DialogService::Cancel;
            plan.dialogText = QStringLiteral("Disk full error, drive: ") + text + kCarriageReturn
                              + QStringLiteral("Do you want to continue batch processing?");
            plan.silentAnswer = DialogService::idYes;
        }
        // Set outside the test above, so a full target disk is logged with or without batch rows
        // to come.
        plan.logText = QStringLiteral("Disk Full Error: ") + text;
        break;
    case ecAbortIgnore:
        plan.buttons = DialogService::Abort | DialogService::Ignore;
        plan.silentAnswer = DialogService::idIgnore;
        break;
    case ecDiskFull:
        plan.buttons = DialogService::Abort | DialogService::Retry | DialogService::Ignore;
        // Cancel is not among the three buttons offered, so callers must also handle an answer
        // that no button stands for.
        plan.silentAnswer = DialogService::idCancel;
        break;
    case ecLogOnly:
        // Overrides the display option: this code never opens a dialog, whatever the user has set.
        plan.ask = false;
        plan.logText = text;
        break;
    default:
        break;
    }
    return plan;
}

int ShowErrorMessage(const QString &text, int code)
{
    const bool displayMessages = MainSyncForm && MainSyncForm->DisplayMessages->isChecked();
    const PromptPlan plan = PlanPrompt(text, code, displayMessages, batchRowsFollow());

    const TCursor savedCursor = ScreenCursor::current();
    int answer = plan.silentAnswer;
    if (plan.ask) {
        ScreenCursor::set(crArrow);
        answer = DialogService::instance().messageBox(
            plan.dialogText, QStringLiteral("Information"), DialogService::MessageKind::Information,
            plan.buttons, MainSyncForm);
    }
    if (!plan.logText.isEmpty())
        WriteLog(plan.logText, lcFileError);
    // Lists listedText rather than dialogText, so the "Do you want to continue" questions do not
    // reach the page.
    AddReportItem({}, {}, {}, {}, plan.listedText, rpMessages);
    ScreenCursor::set(savedCursor);
    return answer;
}
