#pragma once

#include "support/FileBuilder.h"
#include "support/QtPrinters.h"
#include "support/app/AppWindows.h"

#include "core/reporting/ReportLine.h"
#include "mainwindow/MainSyncForm.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

// The real main window offscreen with the source folder C:\SRC and the target folder D:\DST,
// no date window, and unmatched files listed on the report.
class PaneFixture : public ::testing::Test
{
protected:
    PaneFixture();

    // Lists a side and expects the listing to succeed.
    void listSource();
    void listTarget();

    static QStringList names(const TFileListBox *list);
    static QList<TReportLine> lines(int page);
    static QStringList reasons(int page);
    static qint32 stampOf(int year, int month, int day, int hour = 12, int minute = 0);

    AppWindows app;
    TMainSyncForm &form;
};
