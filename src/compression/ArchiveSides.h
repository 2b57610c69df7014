#pragma once

#include <QString>

class QLabel;
class TFileListBox;

// The two sides of the main window as archive work sees them: side 1 is the source
// (DirectoryListBox1, SourceFileList), any other the target (DirectoryListBox2,
// TargetFileList).

// The folder that the side's folder list shows, as a DOS path.
QString SideFolder(int side);
TFileListBox *SideFileList(int side);
QLabel *SideCountLabel(int side);
QLabel *SideSizeLabel(int side);

// The archive of the folder the side shows.
QString FolderArchiveName(int side);

// A file list in archive view lists its folder's archive entries instead of files on disk.
// The state is the list's text colour: red for entries, black for files; the side's count
// and size labels take the list's colour.
bool ArchiveView(const TFileListBox *list);
void SetArchiveView(int side, bool on);
