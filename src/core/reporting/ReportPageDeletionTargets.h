#pragma once

#include "core/reporting/ReportLine.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// What a line of a report page names for deletion, decided without a window.
struct DeletionTarget
{
    QString name;
    QString folder; // with its trailing backslash
    QString size;   // as the Deletions page lists it
    QString date;
    bool isFolder = false;
    bool archiveEntry = false; // an entry of the folder's archive, not a file on disk

    QString path() const { return folder + name; }
};

// The pages whose lines name files and folders to delete: Added, Updated and UnMatched.
bool IsDeletablePage(int page);

// A line made by the program keeps its name and folder beside its text.
bool KeepsItsValues(const TReportLine &line);

// A line made by the program keeps the exact values it was made from; those name the target.
// A line that keeps none (read back from a saved report) is trusted only when its text
// fields name one thing beyond doubt: the text is whole, rebuilds exactly from the fields
// (so no blank was lost around the name), holds no substitute for a line break, and every
// name of its path matches exactly one entry of its folder, even when case and surrounding
// blanks are ignored. An archive entry also needs a name that is no mask.
// nullopt: the line must not be acted on.
std::optional<DeletionTarget> DeletionTargetOf(const TReportLine &line, int page,
                                               bool archiveState);

// The path and kind a line's text shows, for the notice about a line that was refused.
QString ShownPathOf(const TReportLine &line);
bool ShowsFolder(const TReportLine &line);
