#include "core/mainwindow/OptionTable.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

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
