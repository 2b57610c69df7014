#pragma once

#include "core/reporting/ReportLineFields.h"

#include <QString>

// The one way into the report pages, for every subsystem.
void AddReportItem(const QString &name, const QString &folder, const QString &size,
                   const QString &date, const QString &reason, int page);
void ClearReport();
