/*
 * Checks which folders a queue of source and target pairs offers for reading in advance. Each test
 * fills a TFolderQueue and hands it to FoldersToReadAhead; the answer is either the full list in
 * queue order, as host paths, or empty. The fixture's drives turn DOS paths into the host paths to
 * expect.
 */
#include "core/engine/FolderQueuePrefetch.h"

#include "support/TempDrives.h"

#include <gtest/gtest.h>

namespace {

class FolderQueuePrefetchTest : public ::testing::Test
{
protected:
    QString host(const QString &dosPath) const { return drives.hostPath(dosPath); }

    TempDrives drives;
};

TEST_F(FolderQueuePrefetchTest, ListsEachPairsSourceThenTargetInQueueOrder)
{
    TFolderQueue queue;
    queue.append("C:\\SRC", "D:\\DST");
    queue.append("C:\\SRC\\SUB", "D:\\DST\\SUB");
    // The end marker between pairs adds no folder: three pairs give six paths.
    queue.appendEndOfItem(1);
    queue.append("C:\\OTHER", "D:\\ELSE");

    EXPECT_EQ(FoldersToReadAhead(queue),
              QStringList({host("C:\\SRC"), host("D:\\DST"), host("C:\\SRC\\SUB"),
                           host("D:\\DST\\SUB"), host("C:\\OTHER"), host("D:\\ELSE")}));
}

TEST_F(FolderQueuePrefetchTest, NothingIsReadAheadWhereTheWalkWritesIntoAFolderItReads)
{
    // One folder that is both read and written empties the whole answer, whichever pair comes
    // first; in the first two rows that folder is D:\B.
    const struct
    {
        const char *queue;
        QList<std::pair<QString, QString>> pairs;
    } cases[] = {
        {"a batch list copying A to B, then B to C", {{"C:\\A", "D:\\B"}, {"D:\\B", "D:\\C"}}},
        {"B to C first, then A to B", {{"D:\\B", "D:\\C"}, {"C:\\A", "D:\\B"}}},
        {"a folder into itself", {{"C:\\A", "C:\\A"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.queue);
        TFolderQueue queue;
        for (const auto &[source, target] : c.pairs)
            queue.append(source, target);
        EXPECT_TRUE(FoldersToReadAhead(queue).isEmpty());
    }
}

} // namespace
