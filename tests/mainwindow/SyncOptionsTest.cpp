#include "mainwindow/OptionControls.h"
#include "ui_MainSyncForm.h"

#include <QMainWindow>

#include <gtest/gtest.h>

// Before the settings are loaded every control shows the layout's value, which for several
// options differs from the value the loader gives a missing key.
TEST(SyncOptions, LayoutDefaults)
{
    QMainWindow window;
    Ui::MainSyncFormLayout form;
    form.setupUi(&window);
    const TSyncOptions options = ReadSyncOptions(form);

    TFileOptions file;
    file.CheckSystem = false;
    file.CheckHidden = false;
    file.ExcludeString = "";
    file.UseDatesAll = false;
    file.UseDateFrom = "//";
    file.UseDateTo = "//";
    file.PastDaysCount = "6";
    EXPECT_EQ(options.File, file);

    EXPECT_EQ(options.Compression, TCompressionOptions());

    TReportOptions report;
    report.UseLogFile = false;
    report.ReportUpdateFiles = report.ReportAddedFiles = report.ReportFileErrors = false;
    report.ReportAppErrors = report.ReportFileTime = report.ReportFileSize = false;
    report.ReportFileDate = report.ReportEmptyFolders = report.ReportDirCreation = false;
    EXPECT_EQ(options.Report, report);

    TApplicationOptions application;
    application.DisplayMessages = false;
    application.MenuAutoPopup = false;
    application.SaveSettingsOnExit = false;
    application.ShowTopMenu = -1;
    application.ShowBottomMenu = -1;
    EXPECT_EQ(options.Application, application);
}
