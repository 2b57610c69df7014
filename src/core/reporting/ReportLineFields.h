#pragma once

#include <QString>

// The n-th TAB-separated field of a line, counted from 1, without surrounding blanks.
QString GetTabField(const QString &line, int n);

// The text a page shows and saves for a line of these values (see TReportPage).
QString BuildReportLineText(const QString &name, const QString &folder, const QString &size,
                            const QString &date, const QString &reason, int page);
