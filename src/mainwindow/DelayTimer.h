#pragma once

#include "ui_DelayTimer.h"

#include <QDialog>

// The countdown before an unattended run starts.
class TDelayTimer : public QDialog, public Ui::DelayTimerLayout
{
    Q_OBJECT

public:
    explicit TDelayTimer(QWidget *parent = nullptr);
    ~TDelayTimer() override;
};

extern TDelayTimer *DelayTimer;
