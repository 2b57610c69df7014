/*
 * Sends a help request to the hook when one is set, and otherwise resolves the file name and shows
 * the file in one shared HelpViewer. The viewer is created by the first request that reaches it,
 * reused by later ones, and created again if it was destroyed in between.
 */
#include "platform/ui/HelpEngine.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/HelpViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <utility>

namespace HelpEngine {
namespace {

Hook &currentHook()
{
    static Hook hook;
    return hook;
}

// Turns null when the viewer is deleted, for instance together with its parent window.
QPointer<HelpViewer> &sharedViewer()
{
    static QPointer<HelpViewer> viewer;
    return viewer;
}

// The parent counts only when a viewer is created; an existing one keeps the parent it has.
HelpViewer *viewerFor(QWidget *parent)
{
    QPointer<HelpViewer> &viewer = sharedViewer();
    if (!viewer) {
        viewer = new HelpViewer(parent ? parent->window() : nullptr);
        // Without a parent nothing else deletes the viewer, so the end of the application does.
        if (!parent)
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, viewer, &QObject::deleteLater);
    }
    return viewer;
}

} // namespace

QString resolveHelpFile(const QString &hostPath)
{
    const QFileInfo file(hostPath);
    if (file.exists())
        return hostPath;
    QStringList equal;
    for (const QString &name : file.dir().entryList(QDir::Files | QDir::Hidden)) {
        if (name.compare(file.fileName(), Qt::CaseInsensitive) == 0)
            equal.append(name);
    }
    // Two names that differ only in case, such as Help.hlp and HELP.HLP, leave the choice open, so
    // neither is taken.
    if (equal.size() != 1)
        return hostPath;
    return file.dir().filePath(equal.first());
}

bool showContents(const QString &helpFileHostPath, QWidget *parent)
{
    // The hook gets the path as the caller gave it, before any lookup by letter case.
    if (const Hook &hook = currentHook())
        return hook({helpFileHostPath, QStringLiteral("contents")});

    HelpViewer *helpViewer = viewerFor(parent);
    if (!helpViewer->openContents(resolveHelpFile(helpFileHostPath))) {
        DialogService::instance().messageBox(
            QStringLiteral("Unable to open help file %1").arg(helpFileHostPath),
            QStringLiteral("Help"), DialogService::MessageKind::Error, DialogService::Ok, parent);
        return false;
    }
    helpViewer->show();
    // The viewer may already be open behind other windows, where show() alone would not bring it
    // forward.
    helpViewer->raise();
    helpViewer->activateWindow();
    return true;
}

HelpViewer *viewer()
{
    return sharedViewer();
}

void setHook(Hook hook)
{
    currentHook() = std::move(hook);
}

Hook hook()
{
    return currentHook();
}

} // namespace HelpEngine
