/*
 * Finds the folders the program works in. programFolder() tries the executable's folder and falls
 * back to windowsFolder(), which is the DOS form of userDataFolderHost(). The override and the
 * write check sit in function-local statics, so they are ready at first use and stay in force
 * until they are set again.
 */
#include "platform/dosfs/ProgramFolders.h"

#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/HostFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace DosFs {

namespace {

QString &executableFolderOverride()
{
    static QString folder;
    return folder;
}

std::function<bool(const QString &)> &writableCheck()
{
    static std::function<bool(const QString &)> check;
    return check;
}

QString executableFolder()
{
    if (!executableFolderOverride().isEmpty())
        return executableFolderOverride();
    // applicationDirPath() needs an application object; before one exists the folder comes from
    // the process's own /proc link.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Sections 0 to -2 leave out the last one, so /opt/app/prog gives /opt/app.
    return QFileInfo(QStringLiteral("/proc/self/exe"))
        .canonicalFilePath()
        .section(QLatin1Char('/'), 0, -2);
}

bool userMayWrite(const QString &hostFolder)
{
    if (writableCheck())
        return writableCheck()(hostFolder);
    return ::access(Host::encodeName(hostFolder).constData(), W_OK) == 0;
}

QString withBackslash(const QString &dosPath)
{
    if (dosPath.isEmpty() || dosPath.endsWith(QLatin1Char('\\')))
        return dosPath;
    return dosPath + QLatin1Char('\\');
}

} // namespace

QString programFolder()
{
    const QString folder = executableFolder();
    if (!folder.isEmpty() && userMayWrite(folder)) {
        const QString dosFolder = toDosPath(folder);
        if (!dosFolder.isEmpty())
            return withBackslash(dosFolder);
    }
    return withBackslash(windowsFolder());
}

QString windowsFolder()
{
    QString dosFolder = toDosPath(userDataFolderHost());
    if (dosFolder.endsWith(QLatin1Char('\\')) && dosFolder.size() > 3)
        dosFolder.chop(1);
    return dosFolder;
}

QString userDataFolderHost()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                           + QStringLiteral("/koravine");
    // Only a folder missing before this call gets mode 0700; an existing one keeps its
    // permissions.
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        ::chmod(Host::encodeName(folder).constData(), 0700);
    return folder;
}

void setExecutableFolderOverride(const QString &hostFolder)
{
    executableFolderOverride() = hostFolder;
}

void setWritableCheck(std::function<bool(const QString &hostFolder)> check)
{
    writableCheck() = std::move(check);
}

} // namespace DosFs
