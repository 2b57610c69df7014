#pragma once

#include "compression/ArchiveResults.h"
#include "core/compression/FolderArchives.h"

#include <QList>
#include <QString>

class QCheckBox;
class TFileListBox;
class TDirectoryListBox;

// Archive work on the folder a pane shows, and on its tree. viewBox, list and dirList are the
// "View Compressed" box, the file list and the folder list of the command's side; the walks
// move dirList from folder to folder.

// Compresses the folder's listed files into its archive; with consolidate, a folder whose
// compression succeeded then loses the files its archive now holds. With recursive, every
// sub-folder that is neither hidden nor system follows with its own archive, depth first.
void CompressFolderTree(QCheckBox *viewBox, TFileListBox *list, TDirectoryListBox *dirList,
                        bool recursive, bool consolidate);
// Every listed file but the archive itself into the folder's archive, in update mode.
TArchiveOutcome CompressFolderFiles(QCheckBox *viewBox, TFileListBox *list,
                                    TDirectoryListBox *dirList);
// Deletes, through Delete File, the listed files that the folder's archive holds as they are
// now; every other listed file stays, with a line on the Messages page.
void ConsolidateFolderFiles(QCheckBox *viewBox, TFileListBox *list, TDirectoryListBox *dirList);
void ExpandFolderTree(QCheckBox *viewBox, TDirectoryListBox *dirList, bool recursive);
// The folder's archive into the folder, in update mode: missing and older files are written.
void ExpandFolderArchive(QCheckBox *viewBox, TDirectoryListBox *dirList);
