#include "support/app/AppWindows.h"

#include "mainwindow/MainSyncForm.h"
#include "mainwindow/OptionTable.h"
#include "mainwindow/SyncOptions.h"

#include <set>
#include <string>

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

// Keys and fields stand once; each batch column but the attribute mask and the date mode
// belongs to one option.
TEST(OptionTable, KeysFieldsAndColumnsAreUnique)
{
    std::set<std::string> keys;
    std::set<std::string> fields;
    std::set<int> columns;
    for (const TOptionEntry &entry : kOptionTable) {
        EXPECT_TRUE(fields.insert(entry.field).second) << entry.field;
        if (entry.key) {
            EXPECT_TRUE(keys.insert(entry.key).second) << entry.key;
        }
        if (entry.batchColumn >= 0 && entry.batchColumn != 4 && entry.batchColumn != 5) {
            EXPECT_TRUE(columns.insert(entry.batchColumn).second) << entry.field;
        }
        EXPECT_EQ(&OptionEntry(entry.key ? entry.key : entry.field), &entry);
    }
}
