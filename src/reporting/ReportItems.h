#pragma once

#include <QString>

// The one way into the report pages, for every subsystem.
void AddReportItem(const QString &name, const QString &folder, const QString &size,
                   const QString &date, const QString &reason, int page);
void ClearReport();
// The n-th TAB-separated field of a line, counted from 1, without surrounding blanks.
QString GetTabField(const QString &line, int n);
