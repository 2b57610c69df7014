#pragma once

#include "ui_PassWordCheckForm.h"

#include <QDialog>

// Changes the archive password: the old one must be given exactly before a new one is taken.
class TPassWordCheckForm : public QDialog, public Ui::PassWordCheckFormLayout
{
    Q_OBJECT

public:
    explicit TPassWordCheckForm(QWidget *parent = nullptr);
    ~TPassWordCheckForm() override;

    void FormShow();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent *event) override;
};

extern TPassWordCheckForm *PassWordCheckForm;
