#pragma once

#include <QString>
#include <QStringList>

// How a path stands to the source folders of a run, compared as real host paths, so two drive
// letters that name the same folder, or a path that runs through a link, cannot slip past.

enum class TSourceRelation { None, Holds, Is };

// The relation of the folder (its exact name and the one a look-up finds) to the source
// folders given as DOS paths; empty ones and ones that name nothing count for nothing.
TSourceRelation SourceRelationOf(const QString &dosPath, const QStringList &sourceDosFolders);

// The host path of a DOS path with its links resolved, but a link at its end kept as the
// link itself; empty when nothing is there.
QString RealHostPath(const QString &dosPath);
