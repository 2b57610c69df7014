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
// An empty hook restores the desktop.
using Hook = std::function<bool(const Request &)>;
void setHook(Hook hook);

// Records every request while it lives and answers each with a fixed result; the hook in
// place before it returns afterwards.
class Recorder
{
public:
    explicit Recorder(bool answer = true);
    ~Recorder();
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    const QList<Request> &requests() const { return m_requests; }

private:
    QList<Request> m_requests;
    Hook m_previous;
};

} // namespace Shell
