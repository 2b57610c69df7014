/*
 * Holds start-up values that other code shares. Two of them live in widget tags: the loading state
 * on SourceFileList and the saved left edge on the main window. Without a main window their
 * getters return 0 and their setters do nothing.
 */
#include "mainwindow/StartupState.h"

#include "mainwindow/MainSyncForm.h"
#include "platform/ui/widgets/Tag.h"

QString TempFolder;
qint16 FormWidth = 0;
qint16 CompactHeight = 0;
qint16 ExpandedHeight = 0;
bool AppMinimized = false;

namespace {

bool g_startsMinimized = false;

} // namespace

bool StartsMinimized()
{
    return g_startsMinimized;
}

void SetStartsMinimized(bool minimized)
{
    g_startsMinimized = minimized;
}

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
