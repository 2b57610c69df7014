/*
 * Shows the replication notice and edits one number, the countdown kept as the tag of the main
 * window's ReplicateFolders control. Each showing loads the tag into the edit field, and only
 * Button1Click writes it back. The result codes 1 and 2 given to done() tell the caller which way
 * the dialog closed.
 */
#include "engine/ReplicateForm.h"

#include "mainwindow/MainSyncForm.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/widgets/Tag.h"

#include <QGuiApplication>
#include <QScreen>

TReplicateForm *ReplicateForm = nullptr;

TReplicateForm::TReplicateForm(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(Button1, &QPushButton::clicked, this, &TReplicateForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TReplicateForm::Button2Click);
    ReplicateForm = this;
    FormCreate();
}

TReplicateForm::~TReplicateForm()
{
    // A newer instance may have taken over the global pointer; only the one it names may clear it.
    if (ReplicateForm == this)
        ReplicateForm = nullptr;
}

void TReplicateForm::FormCreate()
{
    Label1->setText(QStringLiteral("Replicate folders will match the target folder and all "
                                   "sub-folders with the selected source folder."));
    Label2->setText(QStringLiteral("Any Files or folders that are found in the target folder "
                                   "that do not have a matching file in the source folder "
                                   "will be deleted."));
    Label3->setText(QStringLiteral("All file option settings will be ignored during "
                                   "replication operation."));
}

void TReplicateForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs at every showing, so text typed before an earlier Cancel is replaced by the stored
    // value.
    FormShow();
}

void TReplicateForm::FormShow()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // On a screen 1920 wide at x 0, center().x() is 959, so a dialog 400 wide is placed at x
        // 759.
        move(area.center().x() - width() / 2, area.center().y() - height() / 2);
    }
    if (MainSyncForm)
        Edit1->setText(QString::number(Tag(MainSyncForm->ReplicateFolders)));
}

void TReplicateForm::Button1Click()
{
    const QString text = Edit1->text();
    bool ok = false;
    const int seconds = text.toInt(&ok, 10);
    // Empty text, letters or a number beyond the int range end up here; the dialog stays open and
    // the stored countdown is unchanged.
    if (!ok) {
        DialogService::instance().messageBox(
            QLatin1Char('\'') + text + QStringLiteral("' is not a valid integer value"), {},
            DialogService::MessageKind::Error, DialogService::Ok, this);
        return;
    }
    if (MainSyncForm)
        SetTag(MainSyncForm->ReplicateFolders, seconds);
    done(1);
}

void TReplicateForm::Button2Click()
{
    done(2);
}

// QDialog sends Escape and the close box here; the override makes them answer 2 instead of the
// usual Rejected, which is 0.
void TReplicateForm::reject()
{
    Button2Click();
}
