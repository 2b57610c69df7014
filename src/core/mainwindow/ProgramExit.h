#pragma once

// Exit codes that tell a scheduler how an unattended run went.
enum ProgramExitCode : int {
    kExitCompleted = 0,
    kExitNotStarted = 1,
    kExitStopped = 2,
    // Completed, but something chosen for copying or deleting did not happen.
    kExitCompletedWithFailures = 3,
};

// Ends the program with the code once control is back in the event loop; the settings are
// not saved. Every loop, the modal ones included, is left.
void EndProgram(int exitCode);
bool ProgramEnding();
// The code EndProgram was last given.
int EndedWithCode();
void ResetProgramEnding();

// The code the program ends with when the window is closed later (an unattended run that Stop
// kept open ends with the run's code).
int ExitCodeOnClose();
void SetExitCodeOnClose(int exitCode);
