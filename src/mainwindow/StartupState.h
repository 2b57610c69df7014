#pragma once

#include "core/mainwindow/StartupRules.h"

#include <QString>
#include <QtGlobal>

// The work folder, without a trailing backslash.
extern QString TempFolder;
// Window sizes computed from the layout at start-up.
extern qint16 FormWidth;
extern qint16 CompactHeight;
extern qint16 ExpandedHeight;
extern bool AppMinimized;
// Set before the windows are made when the command line asks for a run that stays minimized.
bool StartsMinimized();
void SetStartsMinimized(bool minimized);

extern const QString kMainWindowCaption;

// 1 while start-up loads the settings, 2 while "Load Default Settings" does, else 0.
int SettingsLoading();
void SetSettingsLoading(int value);
int SavedMainLeft();
void SetSavedMainLeft(int left);
