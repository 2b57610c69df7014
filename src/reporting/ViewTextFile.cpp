#include "reporting/ViewTextFile.h"

#include "platform/dosfs/DosPath.h"
#include "platform/ui/Shell.h"

#include <QFileInfo>

bool IsProgramFileName(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString extension = name.mid(dot + 1);
    return extension.compare(QLatin1String("EXE"), Qt::CaseInsensitive) == 0
           || extension.compare(QLatin1String("BAT"), Qt::CaseInsensitive) == 0;
}

bool ViewTextFile(const QString &dosPath)
{
    const QString hostPath = DosFs::resolveForRead(dosPath);
    if (IsProgramFileName(dosPath)) {
        // Started by its own path, with no arguments and no shell in between.
        const QFileInfo file(hostPath);
        if (file.isFile() && !file.isSymLink() && file.isExecutable()) {
            Shell::startProgram(hostPath);
            return true;
        }
    }
    Shell::openTextFile(hostPath);
    return true;
}
