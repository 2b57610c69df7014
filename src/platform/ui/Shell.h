#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Starting programs and opening files with the desktop's handlers. The program never waits
// for what it started.
namespace Shell {

enum class Action { StartProgram, OpenDocument, OpenTextFile };

struct Request
{
    Action action;
    QString hostPath;
    QStringList arguments;

    bool operator==(const Request &other) const = default;
};

// Runs an executable file directly with the given arguments (never through a shell, so no
// text of a name or argument is interpreted), in the file's own folder. False when the path
// is not an executable file or the program could not be started.
bool startProgram(const QString &hostPath, const QStringList &arguments = {});

// Opens the file with the desktop's default handler for it. False when the file does not
// exist or no handler could be started.
bool openDocument(const QString &hostPath);

// Shows a text file (a log, a report) in the desktop's default handler for it.
bool openTextFile(const QString &hostPath);

// While a hook is set, requests go to it instead of the desktop; its answer is returned.
// An empty hook restores the desktop. Tests record requests through it.
using Hook = std::function<bool(const Request &)>;
void setHook(Hook hook);
Hook hook();

} // namespace Shell
