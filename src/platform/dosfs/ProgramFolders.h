#pragma once

#include <QString>

#include <functional>

// Where the program keeps its files.
namespace DosFs {

// The program's folder in DOS form with a trailing backslash: the executable's folder when the
// user may write there (a portable copy, the build folder), else the per-user data folder.
// Empty when no drive maps either.
QString programFolder();

// The stand-in for the Windows folder: the per-user data folder in DOS form, no trailing
// backslash.
QString windowsFolder();

// The per-user data folder on the host ($XDG_DATA_HOME/koravine, by default
// ~/.local/share/koravine), created, readable by its owner only, on first use.
QString userDataFolderHost();

// For tests: the executable's folder, and the check whether the user may write to a folder.
// An empty folder or an empty function restores the real one.
void setExecutableFolderOverride(const QString &hostFolder);
void setWritableCheck(std::function<bool(const QString &hostFolder)> check);

} // namespace DosFs
