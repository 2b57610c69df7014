#include "mainwindow/TerminationSignals.h"

#include "core/mainwindow/ProgramExit.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
bool g_requested = false;

// Only what is safe in a signal handler: the rest happens in the event loop.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

void closeModalDialogs()
{
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            break;
    }
}

// Ends the program once no operation is under way any more; the operation itself has been
// told to stop.
void endWhenIdle()
{
    if (MainSyncForm && MainSyncForm->OperationRunning()) {
        closeModalDialogs();
        QTimer::singleShot(20, qApp, endWhenIdle);
        return;
    }
    closeModalDialogs();
    EndProgram(kExitStopped);
}

void onTermination()
{
    char bytes[16];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    if (g_requested)
        return;
    g_requested = true;
    if (MainSyncForm && MainSyncForm->OperationRunning())
        ConfirmStopWithoutQuestion();
    endWhenIdle();
}

} // namespace

void InstallTerminationSignals()
{
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, onTermination);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // The second signal finds the default action again and ends the program at once.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

bool TerminationRequested()
{
    return g_requested;
}
