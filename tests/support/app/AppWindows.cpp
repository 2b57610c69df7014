/*
 * Brings the whole program up and down around one test. Construction resets the shared run state
 * and cursor, redirects the executable folder to a temporary drive and creates the windows last,
 * so start-up already sees that folder. The file helpers work on the same folder through host
 * paths.
 */
#include "support/app/AppWindows.h"

#include "core/engine/RunState.h"
#include "mainwindow/ProgramMain.h"
#include "platform/dosfs/LocaleFormats.h"
#include "platform/dosfs/ProgramFolders.h"
#include "platform/ui/ScreenCursor.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Every test starts from the state of a fresh start: no run, no stop, the default cursor.
void resetProcessState()
{
    ResetRunState();
    ScreenCursor::set(crDefault);
}

} // namespace

AppWindows::AppWindows() : AppWindows(std::function<void(AppWindows &)>()) {}

AppWindows::AppWindows(const std::function<void(AppWindows &)> &prepare)
{
    resetProcessState();
    LocaleFormats::load();
    QDir().mkpath(programFolderHost());
    DosFs::setExecutableFolderOverride(programFolderHost());
    // The default constructor passes an empty function, and calling one would throw.
    if (prepare)
        prepare(*this);
    CreateProgramWindows();
}

AppWindows::~AppWindows()
{
    // The windows go first, while the folder override and the drives, destroyed after this body,
    // still exist.
    DestroyProgramWindows();
    DosFs::setExecutableFolderOverride({});
    resetProcessState();
}

QString AppWindows::programFolderHost() const
{
    return m_drives.root('C') + QStringLiteral("/KORAVINE");
}

QString AppWindows::settingsFileHost() const
{
    return programFolderHost() + QStringLiteral("/KV30.INI");
}

void AppWindows::writeSettingsFile(const QByteArray &bytes)
{
    QFile file(settingsFileHost());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << settingsFileHost().toStdString();
}

QByteArray AppWindows::settingsFileBytes() const
{
    QFile file(settingsFileHost());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void AppWindows::restart()
{
    // Drives and override stay, so files left by the first run are there for the second.
    DestroyProgramWindows();
    resetProcessState();
    CreateProgramWindows();
}

QStringList AppWindows::programFileLines(const QString &name) const
{
    QFile file(programFolderHost() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // "a\r\nb\r\n" splits into "a", "b" and an empty piece; only that last piece is dropped.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList AppWindows::logBody(const QString &name) const
{
    const QStringList lines = programFileLines(name);
    // Eight lines give mid(3, 2), the fourth and fifth; fewer than six give an empty list.
    return lines.size() < 6 ? QStringList() : lines.mid(3, lines.size() - 6);
}
