// The archive password's buttons on the Compression page: change it in its dialog, save it
// to the password file.
#include "compression/PassWordCheckForm.h"
#include "compression/PasswordFile.h"
#include "core/compression/PasswordScramble.h"
#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/WholeFileWriter.h"
#include "platform/ui/DialogService.h"
#include "reporting/LogWriter.h"
#include "reporting/ReportItems.h"

void TMainSyncForm::ChgPassWordButtonClick()
{
    // The dialog itself changes the password; its result tells nothing more.
    DialogService::instance().execDialog(PassWordCheckForm);
}

void TMainSyncForm::SavePasswordClick()
{
    const QString name = PasswordFileName();
    QString error;
    // Written whole and readable by its owner only; a failure leaves the old file.
    if (!DosFs::writeWholeFile(name, PasswordFileBytes(ScramblePasswordText(PassWordName->text())),
                               true, &error)) {
        const QString text =
            QStringLiteral("Could not save the password file: ") + name
            + (error.isEmpty() ? QString() : QStringLiteral(" (") + error + QStringLiteral(")"));
        WriteLog(text, lcAppError);
        AddReportItem({}, {}, {}, {}, text, rpMessages);
        DialogService::instance().messageBox(text, QStringLiteral("Information"),
                                             DialogService::MessageKind::Warning, DialogService::Ok,
                                             this);
        return;
    }
    SavePassword->setEnabled(false);
}

void TMainSyncForm::connectPasswordButtons()
{
    // The password field holds at most 255 characters, as the dialog's edits do.
    PassWordName->setMaxLength(255);
    connect(ChgPassWordButton, &QPushButton::clicked, this, &TMainSyncForm::ChgPassWordButtonClick);
    connect(SavePassword, &QPushButton::clicked, this, &TMainSyncForm::SavePasswordClick);
}
