// When a copy lacks room on its target.
#include "core/engine/FileCopySpace.h"

#include <gtest/gtest.h>

TEST(FileCopyRules, FreeSpacePromptRule)
{
    constexpr qint64 kGiB = 1024LL * 1024 * 1024;
    const struct
    {
        qint64 size;
        qint64 freeSpace;
        bool prompt;
    } cases[] = {
        {10000, 9000, true},
        {10500, 9000, true},
        {10000, -1, false},
        {9000, 9000, false},
        {5 * kGiB, 4 * kGiB + 1, true},
        {6 * kGiB, 6 * kGiB, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NeedsFreeSpacePrompt(c.size, c.freeSpace), c.prompt)
            << c.size << " " << c.freeSpace;
}
