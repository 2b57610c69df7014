/*
 * Checks the folder list and the drive box that steers it, using temporary drives C and D. The
 * list shows the chain of open folders from the root down, followed by the subfolders of the
 * current one, and reports each move tested here through its label or signal. Choosing a drive in
 * the box moves the linked list to that drive's root.
 */
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/DriveComboBox.h"
#include "support/FileBuilder.h"
#include "support/TempDrives.h"

#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Reads the names from the item data in row order, independent of how a row is drawn.
QStringList entryNames(const TDirectoryListBox &list)
{
    QStringList names;
    for (int row = 0; row < list.count(); ++row)
        names << list.item(row)->data(TDirectoryListBox::NameRole).toString();
    return names;
}

} // namespace

TEST(DirectoryListBox, ShowsOpenFoldersThenSubFolders)
{
    TempDrives drives;
    makeFolder("C:\\DATA");
    makeFolder("C:\\DATA\\SUB\\B");
    makeFolder("C:\\DATA\\SUB\\a");
    makeFile("C:\\DATA\\SUB\\FILE.TXT", {});

    TDirectoryListBox list;
    QLabel label;
    list.setDirLabel(&label);
    QSignalSpy changed(&list, &TDirectoryListBox::directoryChanged);
    ASSERT_TRUE(list.setDirectory("c:\\data\\sub\\"));
    EXPECT_EQ(list.directory(), "c:\\data\\sub");
    // The first three rows are the open path, spelled as it was passed in; then come the
    // subfolders, sorted without regard to case. FILE.TXT is not listed.
    EXPECT_EQ(entryNames(list), (QStringList{"c:\\", "data", "sub", "a", "B"}));
    EXPECT_EQ(label.text(), "c:\\data\\sub");
    EXPECT_EQ(changed.count(), 1);

    // Activating an open folder goes up to it.
    emit list.itemActivated(list.item(1));
    EXPECT_EQ(list.directory(), "c:\\data");
    EXPECT_EQ(changed.count(), 2);
}

TEST(DirectoryListBox, RefusesAFolderThatDoesNotExist)
{
    TempDrives drives;
    TDirectoryListBox list;
    ASSERT_TRUE(list.setDirectory("C:"));
    EXPECT_EQ(list.directory(), "C:\\");
    // A refused folder returns false and leaves the current one in place, as the last check shows.
    EXPECT_FALSE(list.setDirectory("C:\\MISSING"));
    EXPECT_FALSE(list.setDirectory("Q:\\"));
    EXPECT_EQ(list.directory(), "C:\\");
}

TEST(DriveComboBox, ListsTheDriveTableAndMovesItsFolderList)
{
    TempDrives drives;
    makeFolder("D:\\STUFF");
    TDriveComboBox box;
    TDirectoryListBox list;
    list.setDirectory("C:\\");
    box.setDirList(&list);
    ASSERT_EQ(box.count(), 2);
    EXPECT_TRUE(box.itemText(0).startsWith("c: ["));
    ASSERT_TRUE(box.setDrive('d'));
    EXPECT_EQ(box.drive(), QChar('D'));
    EXPECT_EQ(list.directory(), "D:\\");
    EXPECT_FALSE(box.setDrive('Q'));
}

TEST(DirectoryListBox, AMinimizedListIsReadAgainWhenItComesBack)
{
    TempDrives drives;
    makeFolder("C:\\DATA\\SUB");
    TDirectoryListBox list;
    // While minimized, the list accepts a new folder but does not read it, so it has no rows until
    // refreshIfStale runs.
    list.showMinimized();
    ASSERT_TRUE(list.isMinimized());
    ASSERT_TRUE(list.setDirectory("C:\\DATA"));
    EXPECT_EQ(list.directory(), "C:\\DATA");
    EXPECT_EQ(list.count(), 0);
    list.refreshIfStale();
    EXPECT_EQ(entryNames(list), (QStringList{"C:\\", "DATA", "SUB"}));
}
