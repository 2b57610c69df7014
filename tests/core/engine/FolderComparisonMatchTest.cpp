// Which target a source file meets, how the two compare, and the log's heading of a pair: the
// rules alone.
#include "core/engine/FolderComparisonMatch.h"
#include "support/QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Gives the enumerator's name so that a failed row prints words instead of a bare number; a value
// outside the four comes out as "?".
const char *comparisonName(TargetComparison comparison)
{
    switch (comparison) {
    case TargetComparison::TargetNewer:
        return "TargetNewer";
    case TargetComparison::SameFile:
        return "SameFile";
    case TargetComparison::TargetOlder:
        return "TargetOlder";
    case TargetComparison::SizeClash:
        return "SizeClash";
    }
    return "?";
}

} // namespace

TEST(CompareWithTarget, StampFirstThenSize)
{
    // A stamp holds the date in its upper 16 bits: years since 1980 from bit 25, month from bit
    // 21, day from bit 16. So 0x5021 is year 40, month 1, day 1, and adding 0x10000 gives the next
    // day.
    constexpr qint32 day1 = 0x50210000; // 2020-01-01
    constexpr qint32 day2 = 0x50220000;
    // 2044 and later are negative stamps, yet later than any earlier year.
    constexpr qint32 year2044 = qint32(0x80210000u);
    // Different stamps decide alone: an older target of 99 bytes is still TargetOlder. With equal
    // stamps the sizes decide: equal is SameFile, an empty target counts as TargetOlder, and the
    // remaining differences are SizeClash. The two rows of 2044 hold only if stamps are ordered as
    // unsigned numbers, since 0x80210000 read as signed lies below day1.
    const struct
    {
        const char *what;
        qint32 sourceStamp;
        qint64 sourceSize;
        qint32 targetStamp;
        qint64 targetSize;
        TargetComparison expected;
    } cases[] = {
        {"target newer", day1, 10, day2, 10, TargetComparison::TargetNewer},
        {"target newer and empty", day1, 10, day2, 0, TargetComparison::TargetNewer},
        {"same stamp and size", day1, 10, day1, 10, TargetComparison::SameFile},
        {"both empty, same stamp", day1, 0, day1, 0, TargetComparison::SameFile},
        {"target older", day2, 10, day1, 10, TargetComparison::TargetOlder},
        {"target older and larger", day2, 10, day1, 99, TargetComparison::TargetOlder},
        {"same stamp, empty target", day1, 10, day1, 0, TargetComparison::TargetOlder},
        {"same stamp, target smaller but not empty", day1, 100, day1, 50,
         TargetComparison::SizeClash},
        {"same stamp, target larger", day1, 50, day1, 100, TargetComparison::SizeClash},
        {"same stamp, empty source", day1, 0, day1, 10, TargetComparison::SizeClash},
        {"source of 2044", year2044, 10, day1, 10, TargetComparison::TargetOlder},
        {"target of 2044", day1, 10, year2044, 10, TargetComparison::TargetNewer},
    };
    for (const auto &c : cases) {
        EXPECT_STREQ(comparisonName(CompareWithTarget(c.sourceStamp, c.sourceSize, c.targetStamp,
                                                      c.targetSize)),
                     comparisonName(c.expected))
            << c.what;
    }
}

// Each case takes the source names in the order given; every take answers the positions of
// the target entries it met, first the one that decides.
TEST(TargetNameIndex, WhichTargetsEachSourceNameMeets)
{
    using Positions = QList<qsizetype>;
    // One call of take. The calls of a row run on the same index, so an earlier one can leave
    // nothing for a later one: a.txt asked twice meets position 0, then nothing.
    struct Take
    {
        QString source;
        Positions met;
    };
    // A target spelled exactly like some source name is kept for that source, even when another
    // spelling asks earlier. The rest go to folded names, one spelling for each take, in the order
    // of the target list: of foo and fOO the first take gets 0, the second 1, a third nothing. A
    // spelling listed twice is handed out whole, as positions 0 and 2.
    const struct
    {
        const char *what;
        QStringList targets;
        QStringList sources; // every exact name of the source pane
        QList<Take> takes;
        // Rows that leave this out run with folding; the two that end in false let exact names
        // alone meet.
        bool targetIgnoresCase = true;
    } cases[] = {
        {"the exact name", {"A.TXT", "B.TXT"}, {"B.TXT"}, {{"B.TXT", {1}}}},
        {"another case", {"A.TXT"}, {"a.txt"}, {{"a.txt", {0}}, {"a.txt", {}}}},
        {"nothing alike", {"B.TXT"}, {"A.TXT"}, {{"A.TXT", {}}}},
        {"a target that a source names exactly is that source's",
         {"A.TXT"},
         {"A.TXT", "a.txt"},
         {{"a.txt", {}}, {"A.TXT", {0}}}},
        {"the exact twin taken first",
         {"A.TXT"},
         {"A.TXT", "a.txt"},
         {{"A.TXT", {0}}, {"a.txt", {}}}},
        {"a name listed twice is met whole",
         {"A1.TXT", "B.TXT", "A1.TXT"},
         {"A1.TXT"},
         {{"A1.TXT", {0, 2}}}},
        {"a name in another case listed twice",
         {"a1.txt", "B.TXT", "a1.txt"},
         {"A1.TXT"},
         {{"A1.TXT", {0, 2}}}},
        {"two case twins against two other twins",
         {"foo", "fOO"},
         {"Foo", "FOO"},
         {{"Foo", {0}}, {"FOO", {1}}}},
        {"the same twins the other way round",
         {"foo", "fOO"},
         {"Foo", "FOO"},
         {{"FOO", {0}}, {"Foo", {1}}}},
        {"three twins against two",
         {"foo", "fOO"},
         {"Foo", "FOO", "fOo"},
         {{"Foo", {0}}, {"FOO", {1}}, {"fOo", {}}}},
        {"an exact meeting leaves the other twin to a folded one",
         {"foo", "Foo"},
         {"Foo", "FOO"},
         {{"Foo", {1}}, {"FOO", {0}}}},
        {"one folded meeting takes one twin", {"foo", "FOO"}, {"Foo"}, {{"Foo", {0}}}},
        {"only ASCII letters fold",
         {QString::fromUtf8("\xc3\x89.TXT")},
         {QString::fromUtf8("\xc3\xa9.txt")},
         {{QString::fromUtf8("\xc3\xa9.txt"), {}}}},
        {"a target that keeps case: only the exact name",
         {"A.TXT", "a.txt"},
         {"a.TXT", "a.txt"},
         {{"a.TXT", {}}, {"a.txt", {1}}},
         false},
        {"a target that keeps case: twins meet nothing",
         {"foo", "fOO"},
         {"Foo", "FOO"},
         {{"Foo", {}}, {"FOO", {}}},
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The index gets all source names up front: it can refuse A.TXT to a.txt only if it knows
        // that A.TXT is still to come.
        TargetNameIndex index(c.targets, QSet<QString>(c.sources.cbegin(), c.sources.cend()),
                              c.targetIgnoresCase);
        QSet<qsizetype> met;
        for (const Take &take : c.takes) {
            EXPECT_EQ(index.take(take.source), take.met) << take.source.toStdString();
            met.unite(QSet<qsizetype>(take.met.cbegin(), take.met.cend()));
        }
        // The positions that were not met are checked too, so a target marked as taken by mistake
        // shows up: with 0 and 2 met, position 1 must still be free.
        for (qsizetype position = 0; position < c.targets.size(); ++position)
            EXPECT_EQ(index.isTaken(position), met.contains(position)) << position;
    }
}

// The log's heading of a pair; the log writer writes it while a run is active and rows were
// queued or "Empty Folders" is on.
TEST(FolderHeading, FoldersInCapitalsWithoutTheirBackslash)
{
    // The second line starts with two spaces so that the colons of both lines stand under each
    // other.
    EXPECT_EQ(FolderHeadingLines("C:\\Data\\Sub", "D:\\backup\\"),
              QStringList({"From: C:\\DATA\\SUB", "  To: D:\\BACKUP"}));
    // A drive root loses its backslash as well and becomes "C:", while the two backslashes that
    // open a share path stay.
    EXPECT_EQ(FolderHeadingLines("C:\\", "\\\\server\\share"),
              QStringList({"From: C:", "  To: \\\\SERVER\\SHARE"}));
}
