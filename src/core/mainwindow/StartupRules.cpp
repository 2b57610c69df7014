/*
 * Builds a path by joining text and shifts a window rectangle by arithmetic, touching neither disk
 * nor screen.
 */
#include "core/mainwindow/StartupRules.h"

QString WorkFolderFor(const QString &programFolder, bool programOnFixedDisk,
                      const QString &windowsFolder)
{
    // No separator is added here, so programFolder must already end in one; windowsFolder comes
    // without it and gets a backslash below.
    if (programOnFixedDisk)
        return programFolder + QStringLiteral("KVTEMP00");
    return windowsFolder + QStringLiteral("\\KVTEMP00");
}

WindowPlacement KeepWindowOnScreen(int left, int top, int width, int height, int screenWidth,
                                   int screenHeight)
{
    WindowPlacement placement{left, top};
    if (top + height > screenHeight)
        placement.top = screenHeight - height - 25;
    else if (top < 0)
        placement.top = 0;
    if (left + width > screenWidth)
        placement.left = screenWidth - width;
    else if (left < 0)
        placement.left = 0;
    return placement;
}
