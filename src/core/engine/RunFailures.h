#pragma once

// Failures that do not stop a run but must not let it pass as clean: a row chosen for copying
// that failed, was ignored or skipped, a folder that could not be read, a deletion that failed,
// files that did not reach their archive. The run ends "completed with failures" when any was
// noted.
void NoteRunFailure();
bool RunHadFailures();
void ResetRunFailures();
