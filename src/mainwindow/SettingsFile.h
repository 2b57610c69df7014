#pragma once

#include "core/mainwindow/SettingsFileKeys.h"

#include <QString>
#include <QtGlobal>

class QObject;

// The settings file: the options held in the main window's controls and four histories.

// Puts the file's values into the main window's controls; a missing file, section or key gives
// each its default. With the main window as sender (the start-up load) the window's position
// and the selected tab pages are restored too; any other sender leaves them as they are.
void LoadSettings(const QObject *sender);

// Writes the controls' values to the file, whole. False when nothing was written: the old file
// stays as it was and the user has been told why.
bool SaveSettings();

// The number (1 to 4) of the first recent folder item whose caption equals text without regard
// to the case of ASCII letters; 0 when none does.
qint16 FindRecentFolder(const QString &text);
