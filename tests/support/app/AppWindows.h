#pragma once

#include "support/ScriptedDialogService.h"
#include "support/TempDrives.h"

#include <QStringList>

#include <functional>

// The program's six windows, created offscreen as start-up creates them, on temporary drives
// C: and D: with the program's folder at C:\KORAVINE\, and with scripted dialogs.
class AppWindows
{
public:
    AppWindows();
    // Runs prepare once the drives and the program's folder exist and before the windows are
    // created, to give start-up a settings file, for example.
    explicit AppWindows(const std::function<void(AppWindows &)> &prepare);
    ~AppWindows();
    AppWindows(const AppWindows &) = delete;
    AppWindows &operator=(const AppWindows &) = delete;

    TempDrives &drives() { return m_drives; }
    ScriptedDialogService &dialogs() { return m_dialogs; }
    // The host folder that C:\KORAVINE\ names.
    QString programFolderHost() const;
    // The lines of a text file in the program's folder (a log), without their CR LF.
    QStringList programFileLines(const QString &name) const;
    // A log's lines between its header and footer (blank line, rule, title, each way).
    QStringList logBody(const QString &name = QStringLiteral("Koravine.Log")) const;
    // The host path of the settings file C:\KORAVINE\KV30.INI.
    QString settingsFileHost() const;
    void writeSettingsFile(const QByteArray &bytes);
    // The settings file's bytes; empty when it cannot be read.
    QByteArray settingsFileBytes() const;

    // Destroys the windows and creates them again on the same drives, as the next start does.
    void restart();

private:
    TempDrives m_drives;
    ScriptedDialogService m_dialogs;
};
