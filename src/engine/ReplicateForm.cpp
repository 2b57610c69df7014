#include "engine/ReplicateForm.h"

TReplicateForm *ReplicateForm = nullptr;

TReplicateForm::TReplicateForm(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    ReplicateForm = this;
}

TReplicateForm::~TReplicateForm()
{
    if (ReplicateForm == this)
        ReplicateForm = nullptr;
}
