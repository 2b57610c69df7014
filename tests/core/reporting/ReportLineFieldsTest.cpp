// The fields of a report line's text.
#include "core/reporting/ReportLineFields.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(ReportItems, GetTabField)
{
    const QString line = "a\tb\tc";
    // Fields count from 1. With three fields, 4 and 5 still give the last one, while 6, 0 and -1
    // give an empty text.
    const struct
    {
        int n;
        const char *expected;
    } cases[] = {{1, "a"}, {2, "b"}, {3, "c"}, {4, "c"}, {5, "c"}, {0, ""}, {6, ""}, {-1, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(GetTabField(line, c.n), c.expected) << c.n;
    // Blanks around a field are trimmed.
    EXPECT_EQ(GetTabField("  NAME  \t   12\t", 2), "12");
    EXPECT_EQ(GetTabField("NOTAB", 1), "NOTAB");
}
