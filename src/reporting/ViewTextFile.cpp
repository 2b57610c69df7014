#include "reporting/ViewTextFile.h"

#include "platform/DosPath.h"
#include "platform/Shell.h"

bool ViewTextFile(const QString &dosPath)
{
    const QString lower = dosPath.toLower();
    const QString hostPath = DosFs::resolveForRead(dosPath);
    if (lower.contains(QLatin1String(".exe")) || lower.contains(QLatin1String(".bat")))
        Shell::startProgram(hostPath);
    else
        Shell::openTextFile(hostPath);
    return true;
}
