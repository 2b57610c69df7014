#include "reporting/ViewTextFile.h"

#include "platform/ui/Shell.h"

bool ViewTextFile(const QString &dosPath)
{
    const ViewTextFilePlan plan = PlanViewTextFile(dosPath);
    // Started by its own path, with no arguments and no shell in between.
    if (plan.startProgram)
        Shell::startProgram(plan.hostPath);
    else
        Shell::openTextFile(plan.hostPath);
    return true;
}
