/*
 * Shows an always-on-top countdown and turns its end into a dialog result: 1 to go ahead, 2 to
 * stop. The remaining seconds live only in the text of SecCount, which each tick of Timer1 reads,
 * lowers and writes back. The constructor sets the timer up but does not start it. Every way out
 * through the buttons, Esc or the last tick stops the timer first, so no late tick ends the dialog
 * twice.
 */
#include "mainwindow/DelayTimer.h"

#include "core/mainwindow/ProgramExit.h"
#include "mainwindow/MainSyncForm.h"

#include <QTimer>

TDelayTimer *DelayTimer = nullptr;

TDelayTimer::TDelayTimer(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TDelayTimer::Timer1Timer);
    connect(Button1, &QPushButton::clicked, this, &TDelayTimer::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TDelayTimer::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TDelayTimer::Button3Click);
    DelayTimer = this;
}

TDelayTimer::~TDelayTimer()
{
    if (DelayTimer == this)
        DelayTimer = nullptr;
}

void TDelayTimer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TDelayTimer::FormShow()
{
    if (!MainSyncForm)
        return;
    const QRect main = MainSyncForm->geometry();
    move(main.left() + main.width() / 2 - width() / 2,
         main.top() + main.height() / 2 - height() / 2);
}

void TDelayTimer::Timer1Timer()
{
    // With 3 in SecCount the ticks show 2, 1 and 0, and the third closes the dialog. Text that is
    // no number reads as 0, so the first tick closes it.
    const int remaining = SecCount->text().toInt() - 1;
    SecCount->setText(QString::number(remaining));
    if (remaining < 1) {
        Timer1->stop();
        done(1);
    }
}

void TDelayTimer::Button1Click()
{
    Timer1->stop();
    done(1);
}

void TDelayTimer::Button2Click()
{
    Timer1->stop();
    done(2);
}

void TDelayTimer::Button3Click()
{
    Timer1->stop();
    done(2);
    // Leaving here ends the program at once: no run, nothing saved.
    EndProgram(kExitStopped);
}

void TDelayTimer::reject()
{
    Button2Click();
}
