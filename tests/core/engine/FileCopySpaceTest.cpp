// When a copy lacks room on its target.
#include "core/engine/FileCopySpace.h"

#include <gtest/gtest.h>

#include <limits>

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

namespace {

constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1024 * kKiB;
constexpr qint64 kGiB = 1024 * kMiB;

// A file system that the copies fill, measured as statvfs measures it.
struct Disk
{
    qint64 freeSpace = 0;
    qint64 blockSize = 4096;
    int measures = 0;

    FreeSpaceEstimate estimate()
    {
        return FreeSpaceEstimate([this](const QString &) {
            ++measures;
            return FreeSpaceEstimate::Measure{freeSpace, blockSize};
        });
    }
    void write(qint64 size) { freeSpace -= (size + blockSize - 1) / blockSize * blockSize; }
};

} // namespace

TEST(FileCopyRules, TheFreeSpaceIsMeasuredAgainWhereTheEstimateCouldMislead)
{
    Disk disk{.freeSpace = 2 * kGiB};
    FreeSpaceEstimate estimate = disk.estimate();
    const struct
    {
        const char *folder;
        qint64 size;
        qint64 nowMs;
        bool measured;
    } steps[] = {
        {"/a", 1000, 0, true},     {"/a", 1000, 10, false},
        {"/b", 1000, 20, true}, // another folder, perhaps another file system
        {"/a", 1000, 30, true},    {"/a", 1000, 1031, true}, // a second later
        {"/a", 1000, 1032, false}, {"/a", kGiB - 8 * 4096, 1033, false},
        {"/a", 1000, 1034, true}, // within the margin of what is left
    };
    for (const auto &step : steps) {
        const int before = disk.measures;
        const qint64 free = estimate.freeSpaceFor(step.folder, step.size, step.nowMs);
        EXPECT_EQ(disk.measures - before, step.measured ? 1 : 0) << step.folder << step.nowMs;
        EXPECT_FALSE(NeedsFreeSpacePrompt(step.size, free));
    }

    // A file system that cannot be measured is tried again for every file.
    Disk unknown{.freeSpace = -1};
    FreeSpaceEstimate unmeasured = unknown.estimate();
    for (qint64 now : {0, 1, 2})
        EXPECT_EQ(unmeasured.freeSpaceFor("/u", 1, now), -1);
    EXPECT_EQ(unknown.measures, 3);
}

// Copies of every size fill file systems of several sizes, another program writing now and
// then: each decision is the one a measure before the copy gives, with far fewer measures
// where the room is ample.
TEST(FileCopyRules, TheEstimateDecidesAsAMeasureBeforeEachCopy)
{
    const struct
    {
        qint64 freeSpace;
        qint64 blockSize;
    } disks[] = {{64 * kKiB, 4096},
                 {kGiB + 5 * kMiB, 4096},
                 {3 * kGiB, 4096},
                 {3 * kGiB, 65536},
                 {std::numeric_limits<qint64>::max(), 4096}};
    for (const auto &d : disks) {
        SCOPED_TRACE(d.freeSpace);
        Disk disk{.freeSpace = d.freeSpace, .blockSize = d.blockSize};
        FreeSpaceEstimate estimate = disk.estimate();
        quint32 seed = 7;
        int copies = 0;
        int prompts = 0;
        for (qint64 now = 0; now < 20000 && prompts < 20; now += 3) {
            seed = seed * 1103515245u + 12345u;
            // Mostly small files, now and then one of up to 256 MiB, and empty ones.
            const qint64 size = seed % 97 == 0   ? qint64(seed >> 4) % (256 * kMiB)
                                : seed % 89 == 0 ? 0
                                                 : 1 + qint64(seed >> 8) % (64 * kKiB);
            const bool exact = NeedsFreeSpacePrompt(size, disk.freeSpace);
            ASSERT_EQ(NeedsFreeSpacePrompt(size, estimate.freeSpaceFor("/t", size, now)), exact)
                << "size " << size << " free " << disk.freeSpace;
            if (exact) {
                ++prompts;
                continue;
            }
            ++copies;
            disk.write(size);
            if (seed % 53 == 0 && disk.freeSpace > kMiB)
                disk.write(kMiB); // another program
        }
        if (d.freeSpace >= 100 * kGiB) {
            EXPECT_LT(disk.measures * 20, copies) << disk.measures << " of " << copies;
        }
    }
}
