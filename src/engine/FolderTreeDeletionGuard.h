#pragma once

#include "core/engine/SourceFolderRelation.h"

#include <QString>

// Keeps every deletion away from the run's source folder. A folder is protected when it is,
// or holds, a source folder: the one the run names here and the one the source folder list
// shows. Paths are compared as real host paths, so two drive letters that name the same
// folder, or a path that runs through a link, cannot slip past.

// The source the run works from; empty when no run names one.
void SetProtectedSourceFolder(const QString &dosFolder);
QString ProtectedSourceFolder();

bool IsProtectedFolder(const QString &dosFolder);
// The folder is a source folder itself.
bool IsSourceFolder(const QString &dosFolder);

// The Messages line, and log line, of a file or folder left alone on purpose.
void ReportFileNotDeleted(const QString &dosPath);
void ReportFolderNotDeleted(const QString &dosPath);
