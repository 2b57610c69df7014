// The texts of a batch item's cells.
#include "core/batch/BatchItemCells.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(BatchItemRules, LogNameExtension)
{
    EXPECT_EQ(WithExtension("A.txt", ".Log"), "A.Log");
    EXPECT_EQ(WithExtension("A", ".Log"), "A.Log");
    EXPECT_EQ(WithExtension("", ".Log"), ".Log");
    // The dot in DIR.X belongs to a folder, so NAME counts as having no extension and gains .SNC.
    EXPECT_EQ(WithExtension("C:\\DIR.X\\NAME", ".SNC"), "C:\\DIR.X\\NAME.SNC");
}
