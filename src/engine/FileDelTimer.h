#pragma once

#include "ui_FileDelTimer.h"

#include <QDialog>

// The countdown warning before unmatched items are deleted.
class TFileDelTimer : public QDialog, public Ui::FileDelTimerLayout
{
    Q_OBJECT

public:
    explicit TFileDelTimer(QWidget *parent = nullptr);
    ~TFileDelTimer() override;
};

extern TFileDelTimer *FileDelTimer;
