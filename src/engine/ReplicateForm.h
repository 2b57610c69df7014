#pragma once

#include "ui_ReplicateForm.h"

#include <QDialog>

// The notice shown when "Replicate Folders" is switched on.
class TReplicateForm : public QDialog, public Ui::ReplicateFormLayout
{
    Q_OBJECT

public:
    explicit TReplicateForm(QWidget *parent = nullptr);
    ~TReplicateForm() override;
};

extern TReplicateForm *ReplicateForm;
