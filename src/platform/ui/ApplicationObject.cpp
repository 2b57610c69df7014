/*
 * Keeps the main window, the title and the help file in file-local variables, one set for the
 * whole process.
 */
#include "platform/ui/ApplicationObject.h"

#include <QPointer>
#include <QWidget>

namespace {

// Becomes null when the window is destroyed, so setTitle() may still be called afterwards. The
// window is not owned here.
QPointer<QWidget> g_mainWindow;
QString g_title;
QString g_helpFile;

} // namespace

void ApplicationObject::setMainWindow(QWidget *window)
{
    g_mainWindow = window;
}

QString ApplicationObject::title()
{
    return g_title;
}

void ApplicationObject::setTitle(const QString &title)
{
    g_title = title;
    // The desktop shows a minimized program by its main window's title.
    if (g_mainWindow && g_mainWindow->isMinimized())
        g_mainWindow->setWindowTitle(title);
}

QString ApplicationObject::helpFile()
{
    return g_helpFile;
}

void ApplicationObject::setHelpFile(const QString &helpFile)
{
    g_helpFile = helpFile;
}
