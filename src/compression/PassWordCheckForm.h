#pragma once

#include "ui_PassWordCheckForm.h"

#include <QDialog>

// Changes the archive password.
class TPassWordCheckForm : public QDialog, public Ui::PassWordCheckFormLayout
{
    Q_OBJECT

public:
    explicit TPassWordCheckForm(QWidget *parent = nullptr);
    ~TPassWordCheckForm() override;
};

extern TPassWordCheckForm *PassWordCheckForm;
