// The outcome and message of every result code.
#include "support/ArchiveResultCodes.h"
#include "support/QtPrinters.h"

#include "core/compression/ArchiveResultPlan.h"

#include <gtest/gtest.h>

using namespace ArchiveResultCodes;

TEST(ArchiveResultPlan, EveryCodeHasItsOutcomeAndMessage)
{
    for (const Row &row : kTable) {
        const ArchiveResultPlan plan = PlanArchiveResult(row.code, row.operation, kArchive);
        SCOPED_TRACE(row.code);
        EXPECT_EQ(plan.outcome, row.outcome);
        EXPECT_EQ(plan.message, row.message);
        EXPECT_EQ(plan.quiet, row.quiet);
    }
}
