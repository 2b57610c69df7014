/*
 * Decides whether viewing a file starts it or shows it as text, judging the name by the DOS path
 * and the file itself by the host path.
 */
#include "core/reporting/ViewTextFilePlan.h"

#include "platform/dosfs/DosPath.h"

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

ViewTextFilePlan PlanViewTextFile(const QString &dosPath)
{
    ViewTextFilePlan plan;
    plan.hostPath = DosFs::resolveForRead(dosPath);
    if (IsProgramFileName(dosPath)) {
        const QFileInfo file(plan.hostPath);
        // isFile follows symbolic links, so links need their own test to be kept from starting.
        plan.startProgram = file.isFile() && !file.isSymLink() && file.isExecutable();
    }
    return plan;
}
