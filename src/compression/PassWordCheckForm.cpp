#include "compression/PassWordCheckForm.h"

TPassWordCheckForm *PassWordCheckForm = nullptr;

TPassWordCheckForm::TPassWordCheckForm(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    PassWordCheckForm = this;
}

TPassWordCheckForm::~TPassWordCheckForm()
{
    if (PassWordCheckForm == this)
        PassWordCheckForm = nullptr;
}
