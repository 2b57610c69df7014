#pragma once

#include "ui_FileDelTimer.h"

#include <QDialog>

class QTimer;

// The countdown warning before unmatched items are deleted: 1 goes ahead (the count ran
// out, or Continue), 2 cancels (Cancel, Escape, the close box, or Manually Delete From List).
class TFileDelTimer : public QDialog, public Ui::FileDelTimerLayout
{
    Q_OBJECT

public:
    explicit TFileDelTimer(QWidget *parent = nullptr);
    ~TFileDelTimer() override;

    QTimer *Timer1 = nullptr;

    void FormShow();
    void Timer1Timer();
    void Button1Click();
    void Button2Click();
    void ManualDeleteUnMatchedClick();

    void reject() override;
    // A closed warning never counts on.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TFileDelTimer *FileDelTimer;
