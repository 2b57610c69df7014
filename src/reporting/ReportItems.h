#pragma once

#include "core/reporting/ReportLineFields.h"

#include <QString>

// The one way into the report pages, for every subsystem.
void AddReportItem(const QString &name, const QString &folder, const QString &size,
                   const QString &date, const QString &reason, int page);
// Whether AddReportItem would act on an item for that page now; a caller whose texts cost
// something to make (dates) asks first.
bool ReportTakesItems(int page);
void ClearReport();
