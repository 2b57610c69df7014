// The command line, handled once after the event loop has started.
#include "mainwindow/AppArguments.h"

#include "batch/BatchListFile.h"
#include "batch/BatchSelection.h"
#include "core/mainwindow/CommandLine.h"
#include "core/mainwindow/ProgramExit.h"
#include "engine/RunSequence.h"
#include "mainwindow/DelayTimer.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/SettingsFile.h"
#include "mainwindow/StartupState.h"
#include "mainwindow/TerminationSignals.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/FolderTreePrefetch.h"
#include "platform/dosfs/ProfileFile.h"
#include "platform/dosfs/ProgramFolders.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "reporting/LogWriter.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

// Empty until SetProgramParameters runs, and ProgramParameters answers with the Qt application's
// arguments while it is. Readers take the first real parameter from index 1, so a list stored here
// must keep the program name, or some placeholder, at index 0.
std::optional<QStringList> g_parameters;

// A host path from a shell or a scheduler reads as the DOS path of its drive.
QString asDosParameter(const QString &parameter)
{
    if (!DosFs::isHostPath(parameter))
        return parameter;
    const QString dosPath = DosFs::toDosPath(parameter);
    // A host path without a DOS equivalent is passed on as given, so a later refusal names the
    // text that was typed.
    return dosPath.isEmpty() ? parameter : dosPath;
}

// Tests a single word by putting it behind the program name in a list of two, so a match can only
// be at index 1 and switches elsewhere on the command line don't count. The index must lie inside
// the list, and the list must not be empty.
bool isSwitchWord(const QStringList &parameters, int index)
{
    const QStringList single{parameters.first(), parameters.at(index)};
    for (const char *name : {"AUTORUN", "MIN", "D"}) {
        if (FindParamIndex(single, QLatin1String(name)) == 1)
            return true;
    }
    return false;
}

// An unattended run that cannot start says why where a scheduler looks, and ends.
void refuseUnattendedRun(const QString &reason)
{
    WriteLog(reason, lcAppError);
    std::fprintf(stderr, "koravine: %s\n", reason.toLocal8Bit().constData());
    // Callers return straight after a refusal; none relies on this call to leave the calling
    // function.
    EndProgram(kExitNotStarted);
}

void showMainWindow(TMainSyncForm &form)
{
    form.show();
    form.raise();
    form.activateWindow();
}

void finalStep(TMainSyncForm &form)
{
    for (TDirectoryListBox *list : {form.DirectoryListBox1, form.DirectoryListBox2}) {
        // A directory of three characters is a drive root such as C:\, where the first row is made
        // current if the list has one.
        if (list->directory().size() == 3 && list->count() > 0)
            list->setCurrentRow(0);
    }
    form.RefreshFileListings();
}

QString mappedMachineName()
{
    const ProfileFile profile(DosFs::resolveForRead(SettingsFile()));
    return profile.readString(QStringLiteral("Application Options"),
                              QStringLiteral("MappedMachineName"), QString());
}

void prepareUnattendedWindow(TMainSyncForm &form, bool minimized)
{
    form.TabSet1->setCurrentIndex(1);
    form.SaveSettingsOnExit1->setChecked(false);
    form.DisplayMessages->setChecked(false);
    {
        // The blocker keeps the check box from emitting its signals, so the options are shown
        // once, by the explicit ShowOptionsButtonClick below.
        const QSignalBlocker blocker(form.ExpandOptions1);
        form.ExpandOptions1->setChecked(true);
    }
    form.ShowOptionsButtonClick();
    if (!minimized)
        form.setWindowState(form.windowState() & ~Qt::WindowMinimized);
}

// Loads the list into the run grid and makes item 1 current, prompts answered by their
// defaults.
TBatchLoad loadBatchForRunning(TMainSyncForm &form, const QString &batchFile)
{
    // The user's message setting is off only while the list loads and item 1 is initiated, then
    // put back. Item 1 is initiated whatever the load answered, so the caller has to check both
    // the returned value and BatchArmed before running.
    const bool displayMessages = form.DisplayMessages->isChecked();
    form.DisplayMessages->setChecked(false);
    const TBatchLoad load = RunBatchFile(form.OpenBatchForSync, batchFile);
    InitiateBatchItem(1);
    form.DisplayMessages->setChecked(displayMessages);
    if (form.BatchFileLoadList->count() > 0)
        form.BatchFileLoadList->setCurrentIndex(0);
    form.EditBatch->setEnabled(true);
    return load;
}

int exitCodeOf(RunOutcome outcome)
{
    switch (outcome) {
    case RunOutcome::Completed:
        return kExitCompleted;
    case RunOutcome::CompletedWithFailures:
        return kExitCompletedWithFailures;
    case RunOutcome::NotStarted:
        return kExitNotStarted;
    case RunOutcome::Stopped:
    case RunOutcome::Aborted:
        // Stopped and Aborted share the exit code after the switch. Leaving out a default label
        // lets a compiler warn when a new outcome is not handled.
        break;
    }
    return kExitStopped;
}

} // namespace

QStringList ProgramParameters()
{
    return g_parameters ? *g_parameters : QCoreApplication::arguments();
}

void SetProgramParameters(const QStringList &parameters)
{
    g_parameters = parameters;
}

// Works on the parameters as typed, before CheckForAppArguments turns them into DOS paths, because
// the prefetch takes a host path. A source already in DOS form, or a batch list, starts no
// prefetch.
void ReadAheadOfUnattendedRun()
{
    const QStringList parameters = ProgramParameters();
    if (parameters.size() < 2 || FindParamIndex(parameters, QStringLiteral("AUTORUN")) <= 0)
        return;
    const QString source = parameters.at(1);
    if (DosFs::isHostPath(source) && !IsBatchListParameter(source))
        DosFs::FolderTreePrefetch::start(QDir::cleanPath(source));
}

bool SetFolderIfExists(const QString &path, TDirectoryListBox *list)
{
    const QString drive = list->directory().left(1);
    // The drive letter the list shows now goes into the mapping, with C standing in when the list
    // has no directory.
    const QString mapped =
        MapMachinePath(path, mappedMachineName(), drive.isEmpty() ? QChar('C') : drive[0]);
    if (!DosFs::directoryExists(mapped))
        return false;
    // The second call is made only when the first one fails, and the result is true if either
    // succeeds.
    return list->setDirectory(mapped) || list->setDirectory(mapped);
}

StartDelayAnswer RunStartDelay(const QString &argument)
{
    const StartDelay delay = ParseStartDelay(argument);
    if (!delay.countdown)
        return StartDelayAnswer::Go;
    if (!delay.seconds)
        return StartDelayAnswer::InvalidSeconds;
    // Zero or a negative count starts the run at once, without opening the dialog.
    if (*delay.seconds <= 0)
        return StartDelayAnswer::Go;
    DelayTimer->SecCount->setText(delay.secondsText);
    // The timer has to start before execDialog, which holds this function until the dialog is
    // answered.
    DelayTimer->Timer1->start();
    const int answer = DialogService::instance().execDialog(DelayTimer);
    DelayTimer->Timer1->stop();
    // Only answer 2 stops the run; any other result lets it go ahead.
    if (answer == 2) {
        MainSyncForm->setWindowState(MainSyncForm->windowState() & ~Qt::WindowMinimized);
        return StartDelayAnswer::Stopped;
    }
    return StartDelayAnswer::Go;
}

// Parameters are first resolved to either a batch list or a source with an optional target, and
// refused if an unattended run can't use them. The panes or the batch are then set up. Without
// AUTORUN the window is shown and the work ends there; with it come the start delay, the run
// itself and an exit code.
void TMainSyncForm::CheckForAppArguments(QObject *sender)
{
    QStringList parameters = ProgramParameters();
    for (int i = 1; i < parameters.size(); ++i)
        parameters[i] = asDosParameter(parameters[i]);
    if (parameters.size() < 2) {
        showMainWindow(*this);
        finalStep(*this);
        return;
    }
    const bool autoRun = FindParamIndex(parameters, QStringLiteral("AUTORUN")) > 0;

    const QString first = parameters[1];
    QString source;
    QString target;
    QString batchFile;
    if (IsBatchListParameter(first)) {
        // A name without a drive is looked for in the program's folder.
        batchFile = first.contains(QLatin1String(":\\")) ? first : DosFs::programFolder() + first;
    } else if (!first.contains(QLatin1String(":\\")) || !DosFs::directoryExists(first)) {
        if (autoRun)
            refuseUnattendedRun(QStringLiteral("Source folder not found: ") + first);
        return;
    }
    if (batchFile.isEmpty())
        source = first;
    if (batchFile.isEmpty() && parameters.size() > 2) {
        const QString second = parameters[2];
        if (second.contains(QLatin1Char(':')) && DosFs::directoryExists(second)) {
            // A second parameter that is no existing folder leaves the target empty, which an
            // attended start accepts.
            target = second;
        } else if (autoRun && !isSwitchWord(parameters, 2)) {
            // Never run into whatever folder the target list happens to show.
            refuseUnattendedRun(QStringLiteral("Target folder not found: ") + second);
            return;
        }
    }
    // With C:\A AUTORUN the second word is a switch, so the check above lets it pass with no
    // target, and the run is refused here.
    if (autoRun && batchFile.isEmpty() && target.isEmpty()) {
        // The target list would show the current folder: from a scheduler, the home folder.
        refuseUnattendedRun(QStringLiteral("No target folder given for: ") + source);
        return;
    }

    // Does nothing for a batch, where both names are empty. An attended start calls it again once
    // the window is shown.
    auto applyFolders = [&] {
        if (!source.isEmpty())
            SetFolderIfExists(source, DirectoryListBox1);
        if (!target.isEmpty())
            SetFolderIfExists(target, DirectoryListBox2);
    };
    if (!batchFile.isEmpty()) {
        const TBatchLoad load = loadBatchForRunning(*this, batchFile);
        // An unattended batch that cannot be armed never runs the pair the panes show.
        if (autoRun && load != TBatchLoad::Loaded) {
            refuseUnattendedRun((load == TBatchLoad::NotFound
                                     ? QStringLiteral("Batch list file not found: ")
                                     : QStringLiteral("Batch list file not readable: "))
                                + batchFile);
            return;
        }
        // A list can load and still leave nothing armed for item 1, so this is checked apart from
        // the load result.
        if (autoRun && !BatchArmed()) {
            refuseUnattendedRun(QStringLiteral("Batch list file holds no item in row 1: ")
                                + batchFile);
            return;
        }
    }
    applyFolders();
    StatusMsg(QStringLiteral("Ready"));

    if (!autoRun) {
        showMainWindow(*this);
        applyFolders();
        finalStep(*this);
        return;
    }

    const bool minimized = FindParamIndex(parameters, QStringLiteral("MIN")) > 0;
    prepareUnattendedWindow(*this, minimized);
    const QString delayArgument = DelayArgument(parameters);
    const StartDelayAnswer delay = RunStartDelay(delayArgument);
    // The program may have begun to end while the countdown was open, and no run may start then.
    if (ProgramEnding())
        return;
    if (delay == StartDelayAnswer::InvalidSeconds) {
        // Parsing the same argument again recovers the text that was rejected, which the delay
        // answer doesn't carry.
        refuseUnattendedRun(QStringLiteral("'%1' is not a valid integer value")
                                .arg(ParseStartDelay(delayArgument).secondsText));
        return;
    }
    if (delay == StartDelayAnswer::Stopped) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        finalStep(*this);
        return;
    }

    if (minimized) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        // Places the window beyond the right edge of the primary screen before minimizing it: a
        // width of 1920 gives x = 2420, and no screen gives x = 500.
        move((screen ? screen->geometry().width() : 0) + 500, y());
        AppMinimized = true;
        showMinimized();
    }
    SyncButtonClick(sender ? sender : SyncButton);
    // Read directly after the run, because both ways out below need this code.
    const int exitCode = exitCodeOf(LastRunOutcome());
    // A termination signal ends the program, whoever pressed Stop before.
    if (StopPressCount() != 0 && !TerminationRequested()) {
        // After a stop the window stays open for the user. The press count is cleared so it
        // doesn't carry over, and the exit code is kept for when the window closes.
        SetStopPressCount(0);
        SetExitCodeOnClose(exitCode);
        finalStep(*this);
        return;
    }
    EndProgram(exitCode);
}
