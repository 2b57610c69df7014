#pragma once

#include "ui_ReplicateForm.h"

#include <QDialog>

// The notice shown when "Delete Unmatched" is switched on. Ok (1) keeps the deletion
// countdown typed in its edit field; Cancel, Escape and the close box answer 2.
class TReplicateForm : public QDialog, public Ui::ReplicateFormLayout
{
    Q_OBJECT

public:
    explicit TReplicateForm(QWidget *parent = nullptr);
    ~TReplicateForm() override;

    void FormCreate();
    void FormShow();
    void Button1Click();
    void Button2Click();

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TReplicateForm *ReplicateForm;
