// The main window's handlers that show, hide and enable the report window.
#include "mainwindow/MainSyncForm.h"

#include "core/reporting/ReportPages.h"
#include "reporting/ReportForm1.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Doubles as the shown/hidden state: while DisplayReportFormButton carries this exact text the
// report window counts as hidden, so a changed caption on the button would break the toggle.
const QString kDisplayCaption = QStringLiteral("Display &Reports");

// show() alone leaves an already visible window behind others, so raising and activating follow
// it.
void bringToFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

// Mouse and key releases on the controls whose handlers live here.
class ReleaseHandlers : public QObject
{
public:
    // The form becomes the QObject parent, which deletes this filter together with the form.
    explicit ReleaseHandlers(TMainSyncForm *form) : QObject(form), m_form(form)
    {
        for (QWidget *widget : {static_cast<QWidget *>(form->StatusPanel),
                                static_cast<QWidget *>(form->TotFilesAdded),
                                static_cast<QWidget *>(form->TotFilesUpdated),
                                static_cast<QWidget *>(form->UseLogFileCheck)})
            widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Watches releases without consuming them: the false at the end lets the widget still do
        // its own handling, such as toggling the check box.
        if (event->type() == QEvent::MouseButtonRelease) {
            const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
            if (watched == m_form->StatusPanel)
                m_form->StatusPanelMouseUp(button);
            else if (watched == m_form->TotFilesAdded)
                m_form->TotFilesAddedMouseUp(button);
            else if (watched == m_form->TotFilesUpdated)
                m_form->TotFilesUpdatedMouseUp(button);
        } else if (event->type() == QEvent::KeyRelease && watched == m_form->UseLogFileCheck) {
            const auto *key = static_cast<QKeyEvent *>(event);
            m_form->UseLogFileCheckKeyUp(key->key(), key->modifiers());
        }
        return false;
    }

private:
    TMainSyncForm *m_form;
};

} // namespace

// Call once per form. A second call would double the connections, and one click would then show
// the window and hide it again.
void TMainSyncForm::connectReportWindowHandlers()
{
    connect(DisplayReportFormButton, &QAbstractButton::clicked, this,
            &TMainSyncForm::DisplayReportFormButtonClick);
    // triggered comes from the user's choice and not from setChecked(), so the handler can set the
    // check mark without calling itself again.
    connect(DisplayReportingForm1, &QAction::triggered, this,
            &TMainSyncForm::DisplayReportingForm1Click);
    connect(UseReportForm, &QCheckBox::toggled, this, &TMainSyncForm::UseReportFormClick);
    new ReleaseHandlers(this);
}

void TMainSyncForm::DisplayReportFormButtonClick()
{
    // Read before the caption changes, because the window, the caption and the menu check mark
    // below all follow from this one value. Caption and check mark flip even when ReportForm1 is
    // null.
    const bool show = DisplayReportFormButton->text() == kDisplayCaption;
    if (ReportForm1) {
        if (show)
            bringToFront(ReportForm1);
        else
            ReportForm1->hide();
    }
    DisplayReportFormButton->setText(show ? QStringLiteral("Hide &Reports") : kDisplayCaption);
    DisplayReportingForm1->setChecked(show);
}

void TMainSyncForm::DisplayReportingForm1Click()
{
    DisplayReportFormButtonClick();
}

void TMainSyncForm::UseReportFormClick()
{
    // Hiding comes before the controls are disabled, so the window isn't left open with its button
    // greyed out.
    if (DisplayReportFormButton->text().contains(QStringLiteral("Hide")))
        DisplayReportFormButtonClick();
    const bool on = UseReportForm->isChecked();
    ListUnMatchedFiles->setEnabled(on);
    DisplayReportFormButton->setEnabled(on);
    DisplayReportingForm1->setEnabled(on);
}

void TMainSyncForm::UseLogFileCheckKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    // The modifiers must equal Shift exactly; Ctrl+Shift+V does nothing.
    if (key == Qt::Key_V && modifiers == Qt::ShiftModifier && ReportForm1)
        ReportForm1->show();
}

namespace {

// A right click that opens the report window on one page.
void openReportPage(TMainSyncForm *form, int page)
{
    if (!ReportForm1)
        return;
    ReportForm1->TabbedNotebook1->setCurrentIndex(page);
    // A hidden window is opened through the button's handler to keep caption and menu item in
    // step. Calling that handler for a shown window would hide it, hence the other branch.
    if (form->DisplayReportFormButton->text() == kDisplayCaption)
        form->DisplayReportFormButtonClick();
    else
        bringToFront(ReportForm1);
}

bool opensReport(const TMainSyncForm *form, Qt::MouseButton button)
{
    return button == Qt::RightButton && form->UseReportForm->isChecked();
}

} // namespace

void TMainSyncForm::StatusPanelMouseUp(Qt::MouseButton button)
{
    // The whole status text must match, so any other wording opens nothing.
    if (opensReport(this, button) && StatusPanel->text() == "Done: There are messages!")
        openReportPage(this, rpMessages);
}

void TMainSyncForm::TotFilesAddedMouseUp(Qt::MouseButton button)
{
    if (opensReport(this, button) && TotFilesAdded->text() != "0")
        openReportPage(this, rpAdded);
}

void TMainSyncForm::TotFilesUpdatedMouseUp(Qt::MouseButton button)
{
    if (opensReport(this, button) && TotFilesUpdated->text() != "0")
        openReportPage(this, rpUpdated);
}
