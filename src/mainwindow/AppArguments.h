#pragma once

#include <QString>
#include <QStringList>

class TDirectoryListBox;

// The parameters the program was started with, index 0 its own path. Tests set their own.
QStringList ProgramParameters();
void SetProgramParameters(const QStringList &parameters);
// An unattended run names its source folder on the command line: the folders below it are
// read ahead while the windows are made.
void ReadAheadOfUnattendedRun();

enum class StartDelayAnswer { Go, Stopped, InvalidSeconds };
// Runs the countdown the argument asks for: Go, Stopped when the user pressed Stop in it, or
// InvalidSeconds when its seconds are no whole number.
StartDelayAnswer RunStartDelay(const QString &argument);

// Moves the folder list to the folder when it exists (after mapping a path on the configured
// network machine to the list's drive); true when the list was moved.
bool SetFolderIfExists(const QString &path, TDirectoryListBox *list);
