#pragma once

#include "platform/ui/DialogService.h"

#include <QString>

// The code of a prompt: a DOS error number or one of the program's own codes.
enum TErrorCode : int {
    ecMessage = 0,
    ecAbortIgnore = 2,
    ecAccessDenied = 5,
    ecInvalidDrive = 15,
    ecNetworkPath = 53,
    ecException = 100,
    ecNoTargetSpace = 101,
    ecDiskFull = 112,
    ecArchiveMessage = 1000,
    ecLogOnly = 2500,
};

// What one prompt does, decided from its code and the options of the moment.
struct PromptPlan
{
    bool ask = false;               // a dialog is shown
    DialogService::Buttons buttons; // its buttons
    QString dialogText;             // the text the dialog shows
    QString listedText;             // the text listed on the Messages page
    int silentAnswer = 1;           // the answer when no dialog is shown
    QString logText;                // written to the log as a file error, when not empty
};

PromptPlan PlanPrompt(const QString &text, int code, bool displayMessages, bool batchRowsFollow);

// The one message prompt of the program; returns the answer (1 OK, 2 Cancel, 3 Abort, 4 Retry,
// 5 Ignore, 6 Yes). Every text is listed on the Messages page as well.
int ShowErrorMessage(const QString &text, int code);
