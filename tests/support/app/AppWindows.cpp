#include "support/app/AppWindows.h"

#include "core/engine/EngineState.h"
#include "mainwindow/ProgramMain.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/LocaleFormats.h"
#include "platform/dosfs/ProgramFolders.h"
#include "platform/ui/ScreenCursor.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

void ResetRunState()
{
    StopLevel = slNone;
    BusyCount = 0;
    RunActive = false;
    ScreenCursor::set(crDefault);
}

AppWindows::AppWindows() : AppWindows(std::function<void(AppWindows &)>())
{
}

AppWindows::AppWindows(const std::function<void(AppWindows &)> &prepare)
{
    ResetRunState();
    LocaleFormats::load();
    QDir().mkpath(programFolderHost());
    DosFs::setExecutableFolderOverride(programFolderHost());
    if (prepare)
        prepare(*this);
    CreateProgramWindows();
}

AppWindows::~AppWindows()
{
    DestroyProgramWindows();
    DosFs::setExecutableFolderOverride({});
    ResetRunState();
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
    DestroyProgramWindows();
    ResetRunState();
    CreateProgramWindows();
}

QStringList AppWindows::programFileLines(const QString &name) const
{
    QFile file(programFolderHost() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList AppWindows::logBody(const QString &name) const
{
    const QStringList lines = programFileLines(name);
    return lines.size() < 6 ? QStringList() : lines.mid(3, lines.size() - 6);
}
