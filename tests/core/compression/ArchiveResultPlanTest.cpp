// The outcome and message of every result code, and the message of a repair with losses.
#include "support/ArchiveResultCodes.h"
#include "support/QtPrinters.h"

#include "core/compression/ArchiveResultPlan.h"

#include <gtest/gtest.h>

using namespace ArchiveResultCodes;

TEST(ArchiveResultPlan, EveryCodeHasItsOutcomeAndMessage)
{
    for (const Row &row : kTable) {
        // The operation goes in beside the code, since a row is a pair of both; the archive path
        // is the same for the whole table.
        const ArchiveResultPlan plan = PlanArchiveResult(row.code, row.operation, kArchive);
        // A failed expectation does not stop the loop, so the trace tells which code it belongs
        // to.
        SCOPED_TRACE(row.code);
        EXPECT_EQ(plan.outcome, row.outcome);
        EXPECT_EQ(plan.message, row.message);
        EXPECT_EQ(plan.quiet, row.quiet);
    }
}

TEST(RepairLossText, NamesTheLostAndTheKept)
{
    EXPECT_EQ(RepairLossText("C:\\A\\A.ZIP", {"x.txt", "y.txt"}, "C:\\A\\A.DAMAGED.ZIP"),
              "Compressed file: C:\\A\\A.ZIP was repaired, but not every file could be saved."
              " Lost: x.txt, y.txt. The damaged original is kept as C:\\A\\A.DAMAGED.ZIP.");
    // A lone "?" is no file name: it says the losses are unknown, and a sentence about the damaged
    // part replaces the "Lost:" list.
    EXPECT_EQ(RepairLossText("C:\\A\\A.ZIP", {"?"}, "C:\\A\\A.DAMAGED2.ZIP"),
              "Compressed file: C:\\A\\A.ZIP was repaired, but not every file could be saved."
              " Files after the damaged part could not be named. The damaged original is kept"
              " as C:\\A\\A.DAMAGED2.ZIP.");
}
