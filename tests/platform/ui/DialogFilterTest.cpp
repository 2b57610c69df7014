/*
 * Checks the conversion of caption and mask pairs separated by bars into a Qt filter, which joins
 * entries with two semicolons and lists masks in parentheses, separated by spaces.
 */
#include "platform/ui/DialogFilter.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct FilterCase
{
    const char *delphi;
    const char *qt;
};

class ToQtFilter : public ::testing::TestWithParam<FilterCase>
{};

TEST_P(ToQtFilter, ShowsEachEntrysMasksInItsTrailingParentheses)
{
    EXPECT_EQ(toQtFilter(QString::fromUtf8(GetParam().delphi)), QString::fromUtf8(GetParam().qt));
}

// Closing parentheses are replaced only when they hold masks, so (bitmaps) stays and (*.BMP) is
// appended. The mask *.* becomes *, which also matches names without a dot.
INSTANTIATE_TEST_SUITE_P(
    Filters, ToQtFilter,
    ::testing::Values(
        FilterCase{"Koravine Batch Files (*.SNC)|*.SNC", "Koravine Batch Files (*.SNC)"},
        FilterCase{"Koravine Report Files (*.KVR)|*.KVR", "Koravine Report Files (*.KVR)"},
        FilterCase{"(*.ZIP)|*.ZIP|All files (*.*)|*.*", "(*.ZIP);;All files (*)"},
        FilterCase{"Text files|*.TXT;*.LOG", "Text files (*.TXT *.LOG)"},
        FilterCase{"Logs (*.LOG; *.TXT)|*.LOG; *.TXT", "Logs (*.LOG *.TXT)"},
        FilterCase{"Pictures (bitmaps)|*.BMP", "Pictures (bitmaps) (*.BMP)"},
        FilterCase{"Anything|", "Anything"}, FilterCase{"", ""}));

} // namespace
