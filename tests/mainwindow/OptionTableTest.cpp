#include "support/app/AppWindows.h"

#include "mainwindow/MainSyncForm.h"
#include "mainwindow/OptionControls.h"

#include <gtest/gtest.h>

// A start without a settings file leaves every option at the default the table gives it.
TEST(OptionTable, StartWithoutSettingsGivesTheTablesDefaults)
{
    AppWindows app;
    TSyncOptions shown = ReadSyncOptions(*MainSyncForm);
    TSyncOptions defaults;
    // The dates depend on the day, the tab pages on the start-up tabs.
    defaults.File.UseDateFrom = shown.File.UseDateFrom;
    defaults.File.UseDateTo = shown.File.UseDateTo;
    EXPECT_EQ(shown.File, defaults.File);
    EXPECT_EQ(shown.Compression, defaults.Compression);
    EXPECT_EQ(shown.Report, defaults.Report);
    EXPECT_EQ(shown.Application, defaults.Application);
}
