/*
 * Turns a ZIP kit result code into a plan of message and outcome, shows the message if there is
 * one, and returns the outcome either way. An empty message means nothing is shown.
 */
#include "compression/ArchiveResults.h"

#include "engine/MessagePrompt.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/zipkit/ZipKit.h"

#include <QSignalBlocker>

TArchiveOutcome ReportArchiveResult(int code, const QString &operation)
{
    const ArchiveResultPlan result =
        PlanArchiveResult(code, operation, MainSyncForm->ZipControl->ZipFileName());
    if (result.message.isEmpty())
        return result.outcome;
    if (!result.quiet) {
        ShowErrorMessage(result.message, ecArchiveMessage);
        return result.outcome;
    }
    // The option is off for this one message only; nothing else hears of the switch.
    QAction *display = MainSyncForm->DisplayMessages;
    // Must stand before the first setChecked: toggled stays blocked through both switches, until
    // the function returns.
    const QSignalBlocker blocker(display);
    const bool wasChecked = display->isChecked();
    display->setChecked(false);
    ShowErrorMessage(result.message, ecArchiveMessage);
    display->setChecked(wasChecked);
    return result.outcome;
}
