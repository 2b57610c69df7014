#pragma once

// Creates the program's windows in their fixed order; the main window comes first.
void CreateProgramWindows();
void DestroyProgramWindows();

int ProgramMain(int argc, char **argv);
