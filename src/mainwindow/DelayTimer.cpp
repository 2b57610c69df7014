#include "mainwindow/DelayTimer.h"

TDelayTimer *DelayTimer = nullptr;

TDelayTimer::TDelayTimer(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    DelayTimer = this;
}

TDelayTimer::~TDelayTimer()
{
    if (DelayTimer == this)
        DelayTimer = nullptr;
}
