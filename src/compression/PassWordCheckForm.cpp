/*
 * Replaces the archive password held in the main window's PassWordName field. Both edits are
 * emptied when the dialog is shown; Button1 compares the old password with the field and, on a
 * match, writes the new one and closes with idOk. A mismatch empties both edits and keeps the
 * dialog open, and Button2 closes with idCancel, leaving the password alone. The global pointer
 * names the dialog constructed last.
 */
#include "compression/PassWordCheckForm.h"

#include "mainwindow/MainSyncForm.h"
#include "platform/ui/DialogService.h"

#include <QShowEvent>

TPassWordCheckForm *PassWordCheckForm = nullptr;

namespace {

// The password field and these edits hold at most 255 characters.
constexpr int kPasswordLength = 255;

} // namespace

TPassWordCheckForm::TPassWordCheckForm(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    PassWordCheckForm = this;
    OldPassword->setMaxLength(kPasswordLength);
    NewPassword->setMaxLength(kPasswordLength);
    connect(Button1, &QPushButton::clicked, this, &TPassWordCheckForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TPassWordCheckForm::Button2Click);
}

TPassWordCheckForm::~TPassWordCheckForm()
{
    // Destroying an older dialog must not clear the pointer to a newer one.
    if (PassWordCheckForm == this)
        PassWordCheckForm = nullptr;
}

void TPassWordCheckForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as on restoring a minimised
    // window; clearing then would lose typed text.
    if (!event->spontaneous())
        FormShow();
}

void TPassWordCheckForm::FormShow()
{
    OldPassword->clear();
    NewPassword->clear();
}

void TPassWordCheckForm::Button1Click()
{
    // Whole text, letter case counting.
    if (OldPassword->text() != MainSyncForm->PassWordName->text()) {
        DialogService::instance().messageBox(
            QStringLiteral("Sorry, I do not recognize that Old Password.\nPlease try again."),
            QString(), DialogService::MessageKind::Warning, DialogService::Ok, this);
        OldPassword->clear();
        NewPassword->clear();
        return;
    }
    MainSyncForm->PassWordName->setText(NewPassword->text());
    done(DialogService::idOk);
}

void TPassWordCheckForm::Button2Click()
{
    done(DialogService::idCancel);
}
