/*
 * Passes lines from the rest of the program to the report window's pages, together with the run
 * flag and the options that decide whether a page takes them. While no report window exists,
 * adding and clearing do nothing and the query answers false.
 */
#include "reporting/ReportItems.h"

#include "core/engine/EngineState.h"
#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "reporting/ReportForm1.h"

namespace {

// Read afresh at each call, so a changed option counts from the next item on; without a main form
// the option fields keep their initial values.
ReportConditions currentConditions()
{
    ReportConditions conditions;
    conditions.runActive = RunActive;
    if (MainSyncForm) {
        conditions.useReportForm = MainSyncForm->UseReportForm->isChecked();
        conditions.listUnMatchedFiles = MainSyncForm->ListUnMatchedFiles->isChecked();
        conditions.useCompression = MainSyncForm->UseCompression->isChecked();
    }
    return conditions;
}

} // namespace

void AddReportItem(const QString &name, const QString &folder, const QString &size,
                   const QString &date, const QString &reason, int page)
{
    // Until the report window exists (early start-up) nothing is listed.
    if (!ReportForm1)
        return;
    ReportForm1->pages()->addItem(name, folder, size, date, reason, page, currentConditions());
}

bool ReportTakesItems(int page)
{
    return ReportForm1 && ReportPages::takesItems(page, currentConditions());
}

void ClearReport()
{
    if (ReportForm1)
        ReportForm1->pages()->clear();
}
