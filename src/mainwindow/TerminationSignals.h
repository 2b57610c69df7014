#pragma once

// SIGTERM and SIGINT (a logout, a scheduler's timeout, Ctrl+C) end the program as a confirmed
// Stop would, without the question: the run in progress stops at its next poll, its log says
// "Stopped", open dialogs close with their cancel answer, and the program ends with the exit
// code of a stopped run, whatever the stop count says. A second signal ends it at once.
void InstallTerminationSignals();
bool TerminationRequested();
