/*
 * Counts down once a second in a dialog and closes with 1 when the count runs out, unless a button
 * or the close box ends it first. The count lives in the text of Label4: FormShow fills it each
 * time the dialog is shown, and Timer1Timer reads it back, lowers it and writes it again. Every
 * way out passes through done(), which stops the timer.
 */
#include "engine/FileDelTimer.h"

#include "engine/UnmatchedDeletion.h"

#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/ui/widgets/Tag.h"
#include "reporting/ReportForm1.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

TFileDelTimer *FileDelTimer = nullptr;

TFileDelTimer::TFileDelTimer(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    // CustomizeWindowHint drops the default title bar parts, so the title and the close box are
    // asked for by name.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFileDelTimer::Timer1Timer);
    connect(Button1, &QPushButton::clicked, this, &TFileDelTimer::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFileDelTimer::Button2Click);
    connect(ManualDeleteUnMatched, &QPushButton::clicked, this,
            &TFileDelTimer::ManualDeleteUnMatchedClick);
    FileDelTimer = this;
}

TFileDelTimer::~TFileDelTimer()
{
    // A later dialog may have taken over the global pointer; it is cleared just when it still
    // points here.
    if (FileDelTimer == this)
        FileDelTimer = nullptr;
}

void TFileDelTimer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFileDelTimer::FormShow()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // On a screen 1920 wide a dialog of 400 starts at 959 - 200 = 759.
        move(area.center().x() - width() / 2, area.center().y() - height() / 2);
    }
    if (MainSyncForm) {
        ManualDeleteUnMatched->setEnabled(!MainSyncForm->RunBatchList->isChecked());
        Label4->setText(QString::number(Tag(MainSyncForm->ReplicateFolders)));
    }
    // In a batch run, the count of the item's own lines: what the deletion will act on.
    Label5->setText(QString::number(UnmatchedLinesToDelete()));
    Timer1->setInterval(1000);
    Timer1->start();
}

// A start of 3 shows 2, 1, 0 and closes on the third tick. A start of 0, or text that is no
// number, closes on the first.
void TFileDelTimer::Timer1Timer()
{
    const int remaining = Label4->text().toInt() - 1;
    Label4->setText(QString::number(remaining));
    if (remaining < 1)
        done(1);
}

void TFileDelTimer::Button1Click()
{
    done(1);
}

void TFileDelTimer::Button2Click()
{
    done(2);
}

// The warning is closed first, which cancels the automatic deletion and stops the count before the
// report window comes up.
void TFileDelTimer::ManualDeleteUnMatchedClick()
{
    done(2);
    if (!ReportForm1)
        return;
    // The user picks the lines to delete by hand; the window's caption state is left alone.
    ReportForm1->show();
    ReportForm1->raise();
    ReportForm1->activateWindow();
    ReportForm1->TabbedNotebook1->setCurrentIndex(rpUnMatched);
    ReportForm1->SelectAll1Click(ManualDeleteUnMatched);
}

// QDialog's own reject() would close with 0, a result outside the two that this dialog gives.
void TFileDelTimer::reject()
{
    Button2Click();
}

void TFileDelTimer::done(int result)
{
    Timer1->stop();
    QDialog::done(result);
}
