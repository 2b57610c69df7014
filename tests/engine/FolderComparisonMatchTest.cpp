// Which target a source file meets and how the two compare: the rules alone, and the same
// cases through the listed panes of a real comparison.
#include "PaneFixture.h"

#include "core/engine/EngineState.h"
#include "core/engine/FolderComparisonMatch.h"
#include "core/reporting/ReportPages.h"
#include "engine/FileListing.h"
#include "engine/FileListingEntries.h"
#include "engine/FolderComparison.h"
#include "reporting/ReportForm1.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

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
    constexpr qint32 day1 = 0x50210000; // 2020-01-01
    constexpr qint32 day2 = 0x50220000;
    // 2044 and later are negative stamps, yet later than any earlier year.
    constexpr qint32 year2044 = qint32(0x80210000u);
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
    struct Take
    {
        QString source;
        Positions met;
    };
    const struct
    {
        const char *what;
        QStringList targets;
        QStringList sources; // every exact name of the source pane
        QList<Take> takes;
        bool targetIgnoresCase = true;
    } cases[] = {
        {"the exact name", {"A.TXT", "B.TXT"}, {"B.TXT"}, {{"B.TXT", {1}}}},
        {"another case", {"A.TXT"}, {"a.txt"}, {{"a.txt", {0}}, {"a.txt", {}}}},
        {"nothing alike", {"B.TXT"}, {"A.TXT"}, {{"A.TXT", {}}}},
        {"a target that a source names exactly is that source's",
         {"A.TXT"},
         {"A.TXT", "a.txt"},
         {{"a.txt", {}}, {"A.TXT", {0}}}},
        {"the exact twin taken first", {"A.TXT"}, {"A.TXT", "a.txt"},
         {{"A.TXT", {0}}, {"a.txt", {}}}},
        {"a name listed twice is met whole", {"A1.TXT", "B.TXT", "A1.TXT"}, {"A1.TXT"},
         {{"A1.TXT", {0, 2}}}},
        {"a name in another case listed twice", {"a1.txt", "B.TXT", "a1.txt"}, {"A1.TXT"},
         {{"A1.TXT", {0, 2}}}},
        {"two case twins against two other twins", {"foo", "fOO"}, {"Foo", "FOO"},
         {{"Foo", {0}}, {"FOO", {1}}}},
        {"the same twins the other way round", {"foo", "fOO"}, {"Foo", "FOO"},
         {{"FOO", {0}}, {"Foo", {1}}}},
        {"three twins against two", {"foo", "fOO"}, {"Foo", "FOO", "fOo"},
         {{"Foo", {0}}, {"FOO", {1}}, {"fOo", {}}}},
        {"an exact meeting leaves the other twin to a folded one", {"foo", "Foo"}, {"Foo", "FOO"},
         {{"Foo", {1}}, {"FOO", {0}}}},
        {"one folded meeting takes one twin", {"foo", "FOO"}, {"Foo"}, {{"Foo", {0}}}},
        {"only ASCII letters fold", {QString::fromUtf8("\xc3\x89.TXT")},
         {QString::fromUtf8("\xc3\xa9.txt")}, {{QString::fromUtf8("\xc3\xa9.txt"), {}}}},
        {"a target that keeps case: only the exact name", {"A.TXT", "a.txt"}, {"a.TXT", "a.txt"},
         {{"a.TXT", {}}, {"a.txt", {1}}}, false},
        {"a target that keeps case: twins meet nothing", {"foo", "fOO"}, {"Foo", "FOO"},
         {{"Foo", {}}, {"FOO", {}}}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TargetNameIndex index(c.targets, QSet<QString>(c.sources.cbegin(), c.sources.cend()),
                              c.targetIgnoresCase);
        QSet<qsizetype> met;
        for (const Take &take : c.takes) {
            EXPECT_EQ(index.take(take.source), take.met) << take.source.toStdString();
            met.unite(QSet<qsizetype>(take.met.cbegin(), take.met.cend()));
        }
        for (qsizetype position = 0; position < c.targets.size(); ++position)
            EXPECT_EQ(index.isTaken(position), met.contains(position)) << position;
    }
}

namespace {

class FolderComparisonMatch : public PaneFixture
{
protected:
    FolderComparisonMatch() { RunActive = true; }
    ~FolderComparisonMatch() override { RunActive = false; }

    // The work list's rows as "name: reason", sorted.
    static QStringList queued()
    {
        QStringList rows;
        for (qsizetype row = 1; row <= DeltaWorkList.rowCount(); ++row)
            rows.append(DeltaWorkList.row(row).FileName + ": " + DeltaWorkList.row(row).Reason);
        rows.sort();
        return rows;
    }

    void compareListedPanes()
    {
        listSource();
        listTarget();
        CompareFileLists(&form);
    }
};

} // namespace

TEST_F(FolderComparisonMatch, EmptyFilesOfTheSameStampAreTheSameFile)
{
    const qint32 stamp = stampOf(2020, 1, 1);
    makeFile("C:\\SRC\\EMPTY.TXT", {.size = 0, .time = stamp});
    makeFile("D:\\DST\\EMPTY.TXT", {.size = 0, .time = stamp});
    compareListedPanes();
    EXPECT_TRUE(queued().isEmpty());
    EXPECT_TRUE(reasons(rpMessages).isEmpty());
    EXPECT_EQ(form.TargetFileList->count(), 0);
    EXPECT_TRUE(lines(rpUnMatched).isEmpty());
}

// Only an empty target of the same stamp is taken for an interrupted copy; a shorter one may
// be another file, and both stay.
TEST_F(FolderComparisonMatch, ASmallerTargetOfTheSameStampIsASizeClash)
{
    const qint32 stamp = stampOf(2020, 1, 1);
    makeFile("C:\\SRC\\HALF.TXT", {.size = 100, .time = stamp});
    makeFile("D:\\DST\\HALF.TXT", {.size = 50, .time = stamp});
    compareListedPanes();
    EXPECT_TRUE(queued().isEmpty());
    const QStringList messages = ReportForm1->pages()->model(rpMessages)->texts();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages.at(0), "File Size Discrepancy:    HALF.TXT");
    EXPECT_TRUE(messages.at(1).contains("Source: 100, C:\\SRC\\"));
    EXPECT_TRUE(messages.at(2).contains("Target: 50, D:\\DST\\"));
    EXPECT_TRUE(lines(rpUnMatched).isEmpty());
}

// Neither source name is exactly a target's: where the target ignores case (here an archive,
// whose entries may hold both twins), each meets one of the two targets, so neither is copied
// as a new file beside them and neither target is left unmatched.
TEST_F(FolderComparisonMatch, TwoCaseTwinsMeetOneTargetTwinEach)
{
    const qint32 older = stampOf(2020, 1, 1);
    const qint32 newer = stampOf(2020, 1, 2);
    form.UseCompression->setChecked(true);
    form.ZipControl->setZipFileName("D:\\DST\\DST.ZIP");
    for (const QString name : {"Foo", "FOO"})
        AddFileEntry(name, "C:\\SRC\\", lsSource, 5, newer, DosFs::faArchive, -1);
    for (const QString name : {"foo", "fOO"})
        AddFileEntry(name, "D:\\DST\\", lsTarget, 5, older, DosFs::faArchive, 3);
    CompareFileLists(&form);
    EXPECT_EQ(queued(), QStringList({"FOO: Older File", "Foo: Older File"}));
    EXPECT_EQ(form.TargetFileList->count(), 0);
}
