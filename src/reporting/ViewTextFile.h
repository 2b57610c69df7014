#pragma once

#include <QString>

// The last name of a DOS path ends in ".EXE" or ".BAT" (any case): a program the user may start.
bool IsProgramFileName(const QString &path);

// Starts a program file (IsProgramFileName) directly when it is an executable regular file;
// shows every other file in the desktop's text viewer. Never goes through a shell; nothing
// is said when neither can be done.
bool ViewTextFile(const QString &dosPath);
