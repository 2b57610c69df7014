#include "support/app/AppWindows.h"

#include "engine/EngineState.h"
#include "mainwindow/ProgramMain.h"
#include "mainwindow/StopState.h"
#include "platform/LocaleFormats.h"
#include "platform/ProgramFolders.h"
#include "platform/ScreenCursor.h"

#include <QDir>

void ResetRunState()
{
    StopLevel = slNone;
    BusyCount = 0;
    RunActive = false;
    ScreenCursor::set(crDefault);
}

AppWindows::AppWindows()
{
    ResetRunState();
    LocaleFormats::load();
    QDir().mkpath(programFolderHost());
    DosFs::setExecutableFolderOverride(programFolderHost());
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
