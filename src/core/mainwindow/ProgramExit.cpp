/*
 * Keeps the program's ending state and exit codes in file-local variables; EndProgram sets its two
 * before it asks the event loops to quit.
 */
#include "core/mainwindow/ProgramExit.h"

#include <QCoreApplication>

namespace {

bool g_ending = false;
int g_endedWith = 0;
int g_exitCodeOnClose = 0;

} // namespace

void EndProgram(int exitCode)
{
    g_ending = true;
    g_endedWith = exitCode;
    QCoreApplication::exit(exitCode);
}

bool ProgramEnding()
{
    return g_ending;
}

int EndedWithCode()
{
    return g_endedWith;
}

// Clears the code for a later close as well.
void ResetProgramEnding()
{
    g_ending = false;
    g_endedWith = 0;
    g_exitCodeOnClose = 0;
}

int ExitCodeOnClose()
{
    return g_exitCodeOnClose;
}

void SetExitCodeOnClose(int exitCode)
{
    g_exitCodeOnClose = exitCode;
}
