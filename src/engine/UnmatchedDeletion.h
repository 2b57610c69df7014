#pragma once

#include <QString>

class QObject;

// Puts every folder below the target folder on the UnMatched page, each before the folders
// below it, in the order the search returns them. Only while the report form, the unmatched
// list and sub-folders are all switched on. A folder that is the run's source is listed, so
// that its refusal is reported when it comes to deletion, but not searched: what lies below it
// belongs to the source.
// With the source folder the target folder stands for, a target folder whose source
// counterpart exists is not listed (what it lacks below still is), and nothing is listed below
// a source folder that the tree walk passes over (hidden, system, a link) or cannot read.
void CollectUnmatchedFolders(const QString &folder, const QString &sourceFolder = {});

// The deletion step of a run: after the countdown warning (when the delay is above 0) the
// report window deletes every line of its UnMatched page, without a question. False when the
// user cancelled the warning; nothing is deleted then. A pre-sync report run (sender
// PreReportButton) deletes nothing. RunActive is clear while the report window works and as
// the caller had it afterwards.
bool DeleteUnmatchedItems(QObject *sender);

// In a batch run each item deletes only the unmatched lines collected while it ran: the lines
// on the page when it starts are noted, and its deletion leaves them alone (the page still
// shows them). Forgotten again at the end of the run.
void NoteUnmatchedLinesBeforeItem();
void ForgetUnmatchedLinesBeforeItem();
// The number of UnMatched lines the deletion acts on now.
qsizetype UnmatchedLinesToDelete();
