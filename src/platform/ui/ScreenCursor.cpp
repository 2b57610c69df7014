/*
 * Holds at most one override cursor of its own on Qt's stack: the old one is popped before another
 * is pushed, and crDefault means none is pushed.
 */
#include "platform/ui/ScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

TCursor g_cursor = crDefault;

} // namespace

TCursor ScreenCursor::current()
{
    return g_cursor;
}

void ScreenCursor::set(TCursor cursor)
{
    if (cursor == g_cursor)
        return;
    if (g_cursor != crDefault)
        QGuiApplication::restoreOverrideCursor();
    g_cursor = cursor;
    if (cursor == crHourGlass)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else if (cursor == crArrow)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
}
