#pragma once

#include "platform/ui/DialogService.h"

#include <QHash>
#include <QMessageBox>

// The message box behind DialogService::messageBox(): buttons in the fixed order of the
// service with the platform's captions, plain text (a file name never renders as markup),
// and closing without a button answers idCancel.
class MessageDialog : public QMessageBox
{
    Q_OBJECT

public:
    MessageDialog(const QString &text, const QString &title, DialogService::MessageKind kind,
                  DialogService::Buttons buttons, QWidget *parent = nullptr);

    // The buttons from left to right.
    QList<QAbstractButton *> orderedButtons() const;
    // The answer of the button pressed, idCancel when the box was closed without one.
    int answer() const;

    // Carriage returns, alone or before a line feed, become line feeds.
    static QString withLineBreaks(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QList<QAbstractButton *> m_buttons;
    QHash<QAbstractButton *, int> m_answers;
};
