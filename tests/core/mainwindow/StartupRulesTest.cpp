// Where the work folder lives and where the main window goes on the screen.
#include "support/TempDrives.h"

#include "core/engine/PathRoutines.h"
#include "core/mainwindow/StartupRules.h"
#include "platform/dosfs/ProgramFolders.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(Startup, WorkFolderRule)
{
    EXPECT_EQ(WorkFolderFor("C:\\KV\\", true, "C:\\WINDOWS"), "C:\\KV\\KVTEMP00");
    // A program on a network or removable drive keeps its work folder in the Windows folder.
    EXPECT_EQ(WorkFolderFor("E:\\KV\\", false, "C:\\WINDOWS"), "C:\\WINDOWS\\KVTEMP00");
}

TEST(Startup, ProgramOnARemovableDriveWorksInTheWindowsFolder)
{
    TempDrives drives({{'C'}, {'E', DriveType::Removable}});
    QDir().mkpath(drives.root('E') + "/KV");
    DosFs::setExecutableFolderOverride(drives.root('E') + "/KV");
    const QString programFolder = DosFs::programFolder();
    DosFs::setExecutableFolderOverride({});
    ASSERT_EQ(programFolder, "E:\\KV\\");
    EXPECT_FALSE(IsFixedDrive(programFolder.at(0)));
}

TEST(Startup, WindowIsPulledBackOntoTheScreen)
{
    const struct
    {
        int left, top;
        int expectedLeft, expectedTop;
    } cases[] = {
        {50, 100, 50, 100},
        {2000, 100, 1024 - 529, 100}, // right edge meets the screen's right edge
        {-30, -10, 0, 0},
        {50, 500, 50, 768 - 427 - 25}, // too tall for the space below: moved up
    };
    for (const auto &c : cases) {
        const WindowPlacement placement = KeepWindowOnScreen(c.left, c.top, 529, 427, 1024, 768);
        EXPECT_EQ(placement.left, c.expectedLeft) << c.left << "," << c.top;
        EXPECT_EQ(placement.top, c.expectedTop) << c.left << "," << c.top;
    }
}
