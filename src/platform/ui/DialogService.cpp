/*
 * Holds the process-wide choice of dialog service and the button and caption rules that services
 * share. instance() looks at the installed pointer on every call, so a change through
 * setInstance() takes effect with the next dialog.
 */
#include "platform/ui/DialogService.h"

#include "platform/ui/WidgetDialogService.h"

namespace {

// Not owned: the service must outlive its installation.
DialogService *installedService = nullptr;

DialogService &realService()
{
    // Built at the first instance() call made with no service installed, then kept until the
    // process ends.
    static WidgetDialogService service;
    return service;
}

} // namespace

DialogService::~DialogService() = default;

DialogService &DialogService::instance()
{
    return installedService ? *installedService : realService();
}

DialogService *DialogService::setInstance(DialogService *service)
{
    DialogService *previous = installedService;
    installedService = service;
    // Handing this pointer back to setInstance() restores the earlier state, so installations can
    // nest.
    return previous;
}

int DialogService::answerOf(Button button)
{
    switch (button) {
    case Yes:
        return idYes;
    case No:
        return idNo;
    case Ok:
        return idOk;
    case Cancel:
        return idCancel;
    case Abort:
        return idAbort;
    case Retry:
        return idRetry;
    case Ignore:
        return idIgnore;
    }
    return idCancel;
}

QList<DialogService::Button> DialogService::orderedButtons(Buttons buttons)
{
    QList<Button> result;
    // This list fixes the order of the result. A new button must be added here too, or it is
    // silently dropped.
    for (Button button : {Yes, No, Ok, Cancel, Abort, Retry, Ignore}) {
        if (buttons.testFlag(button))
            result.append(button);
    }
    return result;
}

QString DialogService::defaultTitle(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return QStringLiteral("Information");
    case MessageKind::Warning:
        return QStringLiteral("Warning");
    case MessageKind::Error:
        return QStringLiteral("Error");
    case MessageKind::Confirmation:
        return QStringLiteral("Confirm");
    }
    return {};
}

int DialogService::messageBoxAt(const QString &text, const QString &title, MessageKind kind,
                                Buttons buttons, const QPoint &topLeft, QWidget *parent)
{
    // The base version leaves the placement to messageBox(); a service that can position its box
    // overrides this.
    Q_UNUSED(topLeft);
    return messageBox(text, title, kind, buttons, parent);
}
