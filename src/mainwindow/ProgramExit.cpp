/*
 * Ending sets a flag besides asking the event loop to quit, because QCoreApplication::exit has no
 * effect while no loop is running yet.
 */
#include "mainwindow/ProgramExit.h"

#include <QCoreApplication>

namespace {

bool g_ending = false;
int g_exitCodeOnClose = 0;

} // namespace

void EndProgram(int exitCode)
{
    g_ending = true;
    QCoreApplication::exit(exitCode);
}

bool ProgramEnding()
{
    return g_ending;
}

void ResetProgramEnding()
{
    g_ending = false;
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
