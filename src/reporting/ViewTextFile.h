#pragma once

#include "core/reporting/ViewTextFilePlan.h"

#include <QString>

// Starts a program file directly when it is an executable regular file; shows every other
// file in the desktop's text viewer (PlanViewTextFile). Never goes through a shell; nothing
// is said when neither can be done.
bool ViewTextFile(const QString &dosPath);
