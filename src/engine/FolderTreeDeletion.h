#pragma once

#include <QString>

// Deletes everything inside a folder, never the folder itself: files (read-only ones too),
// sub-folders and links (each removed as itself), every one listed on the Deletions page.
// Works only while RunActive is set; callers set it around the call. The first item that
// cannot be deleted is reported, clears RunActive so that every level stops, and makes the
// result false. A folder path that is a link, or that is or holds the run's source, is left
// whole with a Messages line (false).
bool DeleteFolderTree(const QString &folder);

// The one way a deletion removes a file: a read-only one too, but only when it is not in use,
// and without changing it first (a hard-linked file keeps its protection elsewhere). A link
// goes as itself. False, with the DOS error in lastError(), when it stays.
bool DeleteFileEntry(const QString &dosPath);

// Removes the empty folder itself (a link to a folder: the link) and lists it on the
// Deletions page. False, and nothing listed, for a path without a drive letter, one that is
// not there, or a removal that failed; a folder that is or holds the run's source is left
// with a Messages line.
bool RemoveFolder(const QString &folder);
