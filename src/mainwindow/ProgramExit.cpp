#include "mainwindow/ProgramExit.h"

#include <QCoreApplication>

namespace {

bool g_ending = false;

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
}
