/*
 * Checks that a beep goes to the innermost living counter, so the outer one misses the nested two.
 */
#include "platform/ui/Beep.h"

#include <gtest/gtest.h>

namespace {

TEST(Beep, CounterCountsTheBeepsOfItsLifetime)
{
    Beep::Counter outer;
    Beep::messageBeep();
    {
        Beep::Counter inner;
        Beep::messageBeep();
        Beep::messageBeep();
        EXPECT_EQ(inner.count(), 2);
    }
    Beep::messageBeep();
    EXPECT_EQ(outer.count(), 2);
}

} // namespace
