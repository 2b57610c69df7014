#include "mainwindow/ProgramMain.h"

#include "compression/PassWordCheckForm.h"
#include "compression/PasswordFile.h"
#include "core/mainwindow/CommandLine.h"
#include "core/mainwindow/ProgramExit.h"
#include "engine/FileDelTimer.h"
#include "engine/ReplicateForm.h"
#include "mainwindow/AppArguments.h"
#include "mainwindow/DelayTimer.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StartupState.h"
#include "mainwindow/TerminationSignals.h"
#include "platform/dosfs/LocaleFormats.h"
#include "platform/ui/ApplicationObject.h"
#include "reporting/ReportForm1.h"

#include <QApplication>
#include <QFont>
#include <QTimer>

void CreateProgramWindows()
{
    // The main window's creation step runs before the other windows exist.
    new TMainSyncForm;
    new TDelayTimer;
    new TFileDelTimer;
    new TReportForm1;
    new TReplicateForm;
    new TPassWordCheckForm;
    ListPasswordFileFailure();
}

void DestroyProgramWindows()
{
    delete PassWordCheckForm;
    delete ReplicateForm;
    delete ReportForm1;
    delete FileDelTimer;
    delete DelayTimer;
    delete MainSyncForm;
}

int ProgramMain(int argc, char **argv)
{
    // With TZ unset the C library looks at /etc/localtime again for every time it converts;
    // naming the same file once spares a run that look for each file it copies.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    InstallTerminationSignals();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    LocaleFormats::load();
    ApplicationObject::setTitle(QStringLiteral("Koravine 3.4 for WIN 3.1"));
    ApplicationObject::setHelpFile(QStringLiteral("KVHELP16.HLP"));

    SetStartsMinimized(StartsMinimizedRun(ProgramParameters()));
    ReadAheadOfUnattendedRun();
    CreateProgramWindows();
    QCoreApplication::processEvents();
    MainSyncForm->show();
    // The command line is handled once, as soon as the event loop runs.
    QTimer::singleShot(0, MainSyncForm, [] { MainSyncForm->CheckForAppArguments(nullptr); });
    // A termination signal handled while the windows were made has ended the program already.
    const int exitCode = ProgramEnding() ? EndedWithCode() : QApplication::exec();
    DestroyProgramWindows();
    return exitCode;
}
