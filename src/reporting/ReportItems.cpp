#include "reporting/ReportItems.h"

#include "engine/EngineState.h"
#include "engine/PathRoutines.h"
#include "mainwindow/MainSyncForm.h"
#include "reporting/ReportForm1.h"
#include "reporting/ReportPages.h"

namespace {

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

void ClearReport()
{
    if (ReportForm1)
        ReportForm1->pages()->clear();
}

QString GetTabField(const QString &line, int n)
{
    if (n <= 0 || n > line.size())
        return {};
    const QChar tab(9);
    qsizetype start = 0;
    for (int field = 1; field < n; ++field) {
        const qsizetype next = line.indexOf(tab, start);
        if (next < 0) {
            // Fewer fields than asked for: the text after the last TAB.
            return TrimSpaces(line.mid(line.lastIndexOf(tab) + 1));
        }
        start = next + 1;
    }
    const qsizetype end = line.indexOf(tab, start);
    return TrimSpaces(line.mid(start, end < 0 ? -1 : end - start));
}
