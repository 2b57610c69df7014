/*
 * Builds a QMessageBox whose buttons carry the answers of DialogService. The constructor adds the
 * buttons in the service's order and records each one twice, in m_buttons for its position and in
 * m_answers for its result. After the box has closed, answer() looks up the clicked button. The
 * two event handlers keep the base class from choosing an escape button, so that leaving without a
 * click stays distinguishable.
 */
#include "platform/ui/MessageDialog.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>

namespace {

QMessageBox::Icon iconOf(DialogService::MessageKind kind)
{
    switch (kind) {
    case DialogService::MessageKind::Information:
        return QMessageBox::Information;
    case DialogService::MessageKind::Warning:
        return QMessageBox::Warning;
    case DialogService::MessageKind::Error:
        return QMessageBox::Critical;
    case DialogService::MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::Information;
}

QDialogButtonBox::StandardButton standardButtonOf(DialogService::Button button)
{
    switch (button) {
    case DialogService::Yes:
        return QDialogButtonBox::Yes;
    case DialogService::No:
        return QDialogButtonBox::No;
    case DialogService::Ok:
        return QDialogButtonBox::Ok;
    case DialogService::Cancel:
        return QDialogButtonBox::Cancel;
    case DialogService::Abort:
        return QDialogButtonBox::Abort;
    case DialogService::Retry:
        return QDialogButtonBox::Retry;
    case DialogService::Ignore:
        return QDialogButtonBox::Ignore;
    }
    return QDialogButtonBox::Ok;
}

// The platform's caption of a standard button.
QString captionOf(DialogService::Button button)
{
    // The box owns the button it makes, so only the text is taken out before both are gone.
    QDialogButtonBox box;
    return box.addButton(standardButtonOf(button))->text();
}

} // namespace

MessageDialog::MessageDialog(const QString &text, const QString &title,
                             DialogService::MessageKind kind, DialogService::Buttons buttons,
                             QWidget *parent)
    : QMessageBox(parent)
{
    setIcon(iconOf(kind));
    setWindowTitle(title.isEmpty() ? DialogService::defaultTitle(kind) : title);
    setTextFormat(Qt::PlainText);
    setText(withLineBreaks(text));

    // An empty set of flags still gives an OK button; the default button below relies on the list
    // having a first entry.
    QList<DialogService::Button> order = DialogService::orderedButtons(buttons);
    if (order.isEmpty())
        order.append(DialogService::Ok);
    // Buttons of the action role keep their insertion order in every platform layout.
    for (DialogService::Button button : order) {
        QPushButton *pushButton = addButton(captionOf(button), QMessageBox::ActionRole);
        m_buttons.append(pushButton);
        m_answers.insert(pushButton, DialogService::answerOf(button));
    }
    // The first button answers the Enter key: Yes for Yes and No, OK for OK and Cancel.
    setDefaultButton(qobject_cast<QPushButton *>(m_buttons.first()));
}

QList<QAbstractButton *> MessageDialog::orderedButtons() const
{
    return m_buttons;
}

int MessageDialog::answer() const
{
    // Without a click clickedButton() is null, which is no key of the hash. A box with only OK
    // therefore answers idCancel when it is closed by Escape.
    return m_answers.value(clickedButton(), DialogService::idCancel);
}

QString MessageDialog::withLineBreaks(const QString &text)
{
    QString result = text;
    // Pairs go first; the other way round "\r\n" would become two line feeds. "A\r\nB\rC" ends as
    // "A\nB\nC".
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

void MessageDialog::closeEvent(QCloseEvent *event)
{
    // QMessageBox refuses to close without an escape button; here closing always answers
    // idCancel.
    QDialog::closeEvent(event);
}

void MessageDialog::keyPressEvent(QKeyEvent *event)
{
    // QMessageBox would click its escape button here, and a lone button counts as one. reject()
    // closes the box with no button clicked.
    if (event->matches(QKeySequence::Cancel)) {
        reject();
        return;
    }
    QMessageBox::keyPressEvent(event);
}
