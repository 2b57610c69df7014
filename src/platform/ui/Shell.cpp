/*
 * Turns each start or open call into a Request and hands it to perform, which asks the installed
 * hook first and the desktop when the hook is empty. The hook is one value shared by the whole
 * process.
 */
#include "platform/ui/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <utility>

namespace Shell {
namespace {

Hook &currentHook()
{
    static Hook hook;
    return hook;
}

bool startWithDesktop(const Request &request)
{
    const QFileInfo file(request.hostPath);
    switch (request.action) {
    case Action::StartProgram:
        // Folders carry the executable bit on Unix too, so isFile is needed to keep them out.
        if (!file.isFile() || !file.isExecutable())
            return false;
        return QProcess::startDetached(file.absoluteFilePath(), request.arguments,
                                       file.absolutePath());
    case Action::OpenDocument:
    case Action::OpenTextFile:
        if (!file.exists())
            return false;
        // A file URL has no folder to be relative to, hence the absolute path.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
    }
    return false;
}

bool perform(const Request &request)
{
    // A false from the hook is the final answer; the desktop is not tried after it.
    if (const Hook &hook = currentHook())
        return hook(request);
    return startWithDesktop(request);
}

} // namespace

bool startProgram(const QString &hostPath, const QStringList &arguments)
{
    return perform({Action::StartProgram, hostPath, arguments});
}

bool openDocument(const QString &hostPath)
{
    return perform({Action::OpenDocument, hostPath, {}});
}

bool openTextFile(const QString &hostPath)
{
    return perform({Action::OpenTextFile, hostPath, {}});
}

void setHook(Hook hook)
{
    currentHook() = std::move(hook);
}

Hook hook()
{
    return currentHook();
}

} // namespace Shell
