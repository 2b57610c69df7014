#pragma once

#include <QString>

// The last name of a DOS path ends in ".EXE" or ".BAT" (any case): a program the user may start.
bool IsProgramFileName(const QString &path);

// What viewing a file does: a program file (IsProgramFileName) that is an executable regular
// file is started directly, by its own path; every other file is shown as text.
struct ViewTextFilePlan
{
    bool startProgram = false;
    QString hostPath;
};

ViewTextFilePlan PlanViewTextFile(const QString &dosPath);
