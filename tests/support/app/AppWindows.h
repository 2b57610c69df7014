#pragma once

#include "support/ScriptedDialogService.h"
#include "support/TempDrives.h"

// The program's six windows, created offscreen as start-up creates them, on temporary drives
// C: and D: with the program's folder at C:\KORAVINE\, and with scripted dialogs.
class AppWindows
{
public:
    AppWindows();
    ~AppWindows();
    AppWindows(const AppWindows &) = delete;
    AppWindows &operator=(const AppWindows &) = delete;

    TempDrives &drives() { return m_drives; }
    ScriptedDialogService &dialogs() { return m_dialogs; }
    // The host folder that C:\KORAVINE\ names.
    QString programFolderHost() const;

private:
    TempDrives m_drives;
    ScriptedDialogService m_dialogs;
};

// Puts the process-wide run state back to idle, as a fresh start has it.
void ResetRunState();
