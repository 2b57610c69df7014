#pragma once

#include <QString>

// Start-up rules that need no window: where the work folder lives and where the main window
// goes on the screen.

// Where the work folder lives: in the program's folder on a fixed disk, else in the Windows folder.
QString WorkFolderFor(const QString &programFolder, bool programOnFixedDisk,
                      const QString &windowsFolder);

struct WindowPlacement
{
    int left;
    int top;
};
// Pulls a window that lies partly off the screen back onto it.
WindowPlacement KeepWindowOnScreen(int left, int top, int width, int height, int screenWidth,
                                   int screenHeight);
