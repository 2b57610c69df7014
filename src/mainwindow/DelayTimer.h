#pragma once

#include "ui_DelayTimer.h"

#include <QDialog>

class QTimer;

// The countdown before an unattended run starts.
class TDelayTimer : public QDialog, public Ui::DelayTimerLayout
{
    Q_OBJECT

public:
    explicit TDelayTimer(QWidget *parent = nullptr);
    ~TDelayTimer() override;

    QTimer *Timer1 = nullptr;

    void FormShow();
    void Timer1Timer();
    void Button1Click();
    void Button2Click();
    void Button3Click();

    // Esc acts on Stop.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TDelayTimer *DelayTimer;
