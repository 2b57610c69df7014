// The names of the temporary files copies are written into.
#include "core/engine/FileCopyTemporary.h"

#include <gtest/gtest.h>

TEST(FileCopyRules, TemporaryNames)
{
    const struct
    {
        QString name;
        bool temporary;
    } cases[] = {
        {".~kv0123456789ab.tmp", true},
        {MakeCopyTemporaryName(), true},
        {".~KV0123456789ab.tmp", false},
        {"~kv0123456789ab.tmp", false},
        {".~kv0123456789ab.TMP", false},
        {".~kv01234.tmp", false},
        {".~kv0123456789xy.tmp", false},
        {".~kv0123456789ab.tmp.bak", false},
        {"A.TXT", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsCopyTemporaryName(c.name), c.temporary) << c.name.toStdString();
}
