/*
 * Maps a side number to the main window's controls for that side and keeps the archive view state
 * in their palettes. No separate flag exists: SetArchiveView writes the colour and ArchiveView
 * reads it back from the file list, so both must use the same red. Recolouring the list's text
 * elsewhere would change the state.
 */
#include "compression/ArchiveSides.h"

#include "core/compression/FolderArchives.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/ui/widgets/DirectoryListBox.h"

#include <QPalette>

namespace {

bool isSource(int side)
{
    return side == 1;
}

void setTextColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    // Every listing sets the colour again; a palette that already has it set stays untouched.
    const QPalette &current = widget->palette();
    bool alreadySet = true;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Each of the three groups must have the colour set and equal; one mismatch is enough to
        // write the palette again.
        alreadySet =
            alreadySet && current.isBrushSet(group, role) && current.color(group, role) == colour;
    }
    if (alreadySet)
        return;
    QPalette palette = widget->palette();
    // Without a group argument, setColor fills all three groups, so the next call with the same
    // colour returns early.
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

QString SideFolder(int side)
{
    const TDirectoryListBox *folders =
        isSource(side) ? MainSyncForm->DirectoryListBox1 : MainSyncForm->DirectoryListBox2;
    return folders->directory();
}

TFileListBox *SideFileList(int side)
{
    return isSource(side) ? MainSyncForm->SourceFileList : MainSyncForm->TargetFileList;
}

QLabel *SideCountLabel(int side)
{
    return isSource(side) ? MainSyncForm->SourceFileCount : MainSyncForm->TargetFileCount;
}

QLabel *SideSizeLabel(int side)
{
    return isSource(side) ? MainSyncForm->SourceDirSize : MainSyncForm->TargetDirSize;
}

QString FolderArchiveName(int side)
{
    return FolderArchiveNameOf(SideFolder(side), ArchiveExtension);
}

bool ArchiveView(const TFileListBox *list)
{
    return list->palette().color(QPalette::Text) == QColor(Qt::red);
}

void SetArchiveView(int side, bool on)
{
    const QColor colour = on ? QColor(Qt::red) : QColor(Qt::black);
    setTextColour(SideFileList(side), QPalette::Text, colour);
    setTextColour(SideCountLabel(side), QPalette::WindowText, colour);
    setTextColour(SideSizeLabel(side), QPalette::WindowText, colour);
}
