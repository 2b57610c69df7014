#include "mainwindow/StartupState.h"

#include "mainwindow/MainSyncForm.h"
#include "platform/ui/widgets/Tag.h"

QString TempFolder;
qint16 FormWidth = 0;
qint16 CompactHeight = 0;
qint16 ExpandedHeight = 0;
bool AppMinimized = false;

const QString kMainWindowCaption = QStringLiteral("Koravine Version 3.4 for Win3.x");

int SettingsLoading()
{
    return MainSyncForm ? Tag(MainSyncForm->SourceFileList) : 0;
}

void SetSettingsLoading(int value)
{
    if (MainSyncForm)
        SetTag(MainSyncForm->SourceFileList, value);
}

int SavedMainLeft()
{
    return MainSyncForm ? Tag(MainSyncForm) : 0;
}

void SetSavedMainLeft(int left)
{
    if (MainSyncForm)
        SetTag(MainSyncForm, left);
}

QString WorkFolderFor(const QString &programFolder, bool programOnFixedDisk,
                      const QString &windowsFolder)
{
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
