// Which target a source file meets and how the two compare, through the listed panes of a
// real comparison (the rules alone are tested in core_tests).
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
