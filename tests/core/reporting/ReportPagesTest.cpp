/*
 * Drives the report pages through addItem and reads the outcome from the page models, counts and
 * size totals. The page, the reason text and the conditions together decide whether a call lists a
 * line, drops it or strikes one already listed, and where a new line is placed. On the UnMatched
 * page a reason such as "Delete UnMatched Files" strikes. Most tests start from the conditions of
 * a running job and change one of them.
 */
#include "core/reporting/ReportPages.h"

#include <gtest/gtest.h>

namespace {

// With these three flags on, lines reach all pages. A test that needs a refusal turns one of them
// off.
ReportConditions duringRun()
{
    ReportConditions conditions;
    conditions.runActive = true;
    conditions.useReportForm = true;
    conditions.listUnMatchedFiles = true;
    return conditions;
}

// Reads the kept Name, not the shown text, so padding and lower-casing do not affect the
// comparison. The top row comes first.
QStringList names(const ReportPages &pages, int page)
{
    QStringList result;
    const ReportPageModel *model = pages.model(page);
    for (qsizetype row = 0; row < model->lineCount(); ++row)
        result.append(model->line(row).Name);
    return result;
}

// Folder and date are the same for all these lines, so a strike made through this helper can
// differ from the listed line only in name, size and reason.
void addFile(ReportPages &pages, int page, const QString &name, const QString &size = "10",
             const QString &reason = "Add", const ReportConditions &conditions = duringRun())
{
    pages.addItem(name, "C:\\DATA\\", size, "1/2/96 10:00:00 AM", reason, page, conditions);
}

} // namespace

TEST(ReportPages, LinesOutsideARunReachOnlyTheMessagesPage)
{
    ReportPages pages;
    ReportConditions idle = duringRun();
    idle.runActive = false;
    addFile(pages, rpAdded, "A.TXT", "10", "Add", idle);
    // A message travels in the reason argument, with the other fields empty.
    pages.addItem({}, {}, {}, {}, "Something happened", rpMessages, idle);
    EXPECT_EQ(pages.model(rpAdded)->lineCount(), 0);
    EXPECT_EQ(pages.itemCount(rpAdded), 0);
    EXPECT_EQ(pages.model(rpMessages)->lineCount(), 1);

    ReportConditions noReportForm = duringRun();
    noReportForm.useReportForm = false;
    addFile(pages, rpUpdated, "B.TXT", "10", "Update", noReportForm);
    EXPECT_EQ(pages.model(rpUpdated)->lineCount(), 0);
}

TEST(ReportPages, UnMatchedLinesNeedTheListOption)
{
    ReportPages pages;
    addFile(pages, rpUnMatched, "A.TXT", "10", "UnMatched Files");
    ReportConditions unlisted = duringRun();
    unlisted.listUnMatchedFiles = false;
    addFile(pages, rpUnMatched, "B.TXT", "10", "UnMatched Files", unlisted);
    // With the option off a strike is ignored just as a listing is: A.TXT stays and the total
    // remains 10.
    addFile(pages, rpUnMatched, "A.TXT", "10", "Delete UnMatched Files", unlisted);
    EXPECT_EQ(names(pages, rpUnMatched), QStringList{"A.TXT"});
    EXPECT_EQ(pages.sizeTotal(rpUnMatched), 10);
}

TEST(ReportPages, MessagesKeepTheirOrderOnceEachAndCountOnlyHeadLines)
{
    ReportPages pages;
    const ReportConditions conditions = duringRun();
    // The second text repeats the first in another letter case and is dropped. The continuation
    // gets a row but is not counted, which makes three rows and a count of 2.
    for (const char *text : {"Copy failed", "COPY FAILED", "--continued", "Second"})
        pages.addItem({}, {}, {}, {}, text, rpMessages, conditions);
    const ReportPageModel *messages = pages.model(rpMessages);
    ASSERT_EQ(messages->lineCount(), 3);
    EXPECT_EQ(messages->line(0).Text, "Copy failed");
    EXPECT_EQ(messages->line(1).Text, "--continued");
    EXPECT_EQ(messages->line(2).Text, "Second");
    EXPECT_EQ(pages.itemCount(rpMessages), 2);
}

TEST(ReportPages, NewLinesGoToTheTopAndFolderLinesToTheMiddle)
{
    ReportPages pages;
    for (const char *name : {"A", "B", "C", "D", "E"})
        addFile(pages, rpAdded, name);
    EXPECT_EQ(names(pages, rpAdded), (QStringList{"E", "D", "C", "B", "A"}));

    // Round(2.5) and Round(1.5) are both 2: halves round to even.
    struct Case
    {
        int lines;
        int expectedRow;
    };
    // The folder line goes to half the number of lines present, rounded: 7 lines give 3.5 and row
    // 4, 1 line gives 0.5 and row 0.
    for (const Case &c : {Case{0, 0}, Case{1, 0}, Case{3, 2}, Case{5, 2}, Case{7, 4}}) {
        ReportPages folderPages;
        for (int i = 0; i < c.lines; ++i)
            addFile(folderPages, rpDeletions, QString::number(i), "1", "File Deleted");
        // The dashes in the date argument are what make this a folder line.
        folderPages.addItem("SUB", "C:\\DATA\\", "0", "---", "Folder Deleted", rpDeletions,
                            duringRun());
        EXPECT_EQ(names(folderPages, rpDeletions).indexOf("SUB"), c.expectedRow) << c.lines;
        EXPECT_TRUE(folderPages.model(rpDeletions)->line(c.expectedRow).IsFolder);
    }
}

TEST(ReportPages, UnMatchedFilesOfOneListingStandAtTheTop)
{
    ReportPages empty;
    for (const char *name : {"A", "B", "C"})
        addFile(empty, rpUnMatched, name, "1", "UnMatched Files");
    // A enters the empty page and leaves the insert position at 0. B therefore goes above it at
    // row 0, and C follows B at row 1.
    EXPECT_EQ(names(empty, rpUnMatched), (QStringList{"B", "C", "A"}));

    ReportPages holding;
    addFile(holding, rpUnMatched, "X", "1", "UnMatched Files");
    // Starts a listing at the top of a page that already holds a line: A takes row 0, B row 1, and
    // X is pushed down.
    holding.setUnMatchedInsertIndex(0);
    for (const char *name : {"A", "B"})
        addFile(holding, rpUnMatched, name, "1", "UnMatched Files");
    EXPECT_EQ(names(holding, rpUnMatched), (QStringList{"A", "B", "X"}));
}

TEST(ReportPages, CountsAndTotalsFollowAddsAndStrikes)
{
    ReportPages pages;
    addFile(pages, rpUnMatched, "A.TXT", "100", "UnMatched Files");
    // 5000000000 does not fit in 32 bits, so the total has to be kept in 64.
    addFile(pages, rpUnMatched, "B.TXT", "5000000000", "UnMatched Files");
    EXPECT_EQ(pages.itemCount(rpUnMatched), 2);
    EXPECT_EQ(pages.sizeTotal(rpUnMatched), 5000000100LL);

    // The strike names the same file with the same size, so the row, the count and the total all
    // go back to what A.TXT alone gives.
    addFile(pages, rpUnMatched, "B.TXT", "5000000000", "Delete UnMatched Files");
    EXPECT_EQ(names(pages, rpUnMatched), QStringList{"A.TXT"});
    EXPECT_EQ(pages.itemCount(rpUnMatched), 1);
    EXPECT_EQ(pages.sizeTotal(rpUnMatched), 100);

    // A strike for a line that is not there still lowers the total.
    addFile(pages, rpUnMatched, "NONE.TXT", "40", "Delete UnMatched Files");
    // The count stays with the one remaining row, while the total goes from 100 to 60 by the size
    // given in the strike.
    EXPECT_EQ(pages.itemCount(rpUnMatched), 1);
    EXPECT_EQ(pages.sizeTotal(rpUnMatched), 60);
}

TEST(ReportPages, StrikeTakesTheExactLineBeforeOneThatDiffersInCase)
{
    ReportPages pages;
    addFile(pages, rpUnMatched, "a.txt", "1", "UnMatched Files");
    addFile(pages, rpUnMatched, "A.TXT", "1", "UnMatched Files");
    // Both lines would match if case were ignored, so the exact one has to be looked for first.
    addFile(pages, rpUnMatched, "A.TXT", "1", "Delete UnMatched Files");
    EXPECT_EQ(names(pages, rpUnMatched), QStringList{"a.txt"});

    // Without an exact line, one that differs only in case is struck.
    addFile(pages, rpUnMatched, "A.txt", "1", "Delete UnMatched Folder");
    EXPECT_TRUE(names(pages, rpUnMatched).isEmpty());
}

TEST(ReportPages, StrikeTellsNamesWithTrailingBlanksApart)
{
    ReportPages pages;
    addFile(pages, rpUnMatched, "A ", "1", "UnMatched Files");
    addFile(pages, rpUnMatched, "A", "1", "UnMatched Files");
    // Padding gives both names the same shown text, so the strike must compare the kept names.
    addFile(pages, rpUnMatched, "A ", "1", "Delete UnMatched Files");
    ASSERT_EQ(pages.model(rpUnMatched)->lineCount(), 1);
    EXPECT_EQ(pages.model(rpUnMatched)->line(0).Name, "A");
}

TEST(ReportPages, LineTextLayoutAndKeptValues)
{
    const QChar tab(9);
    // The name is padded on the right to 16 characters, size and date on the left to 8 and 20, and
    // the folder ends the line unpadded. The reason Add does not appear on this page.
    EXPECT_EQ(ReportPages::buildLineText("A.TXT", "C:\\DATA\\", "10", "1/2/96", "Add", rpAdded),
              QString("A.TXT           ") + tab + "      10" + tab + QString(14, ' ') + "1/2/96"
                  + tab + "C:\\DATA\\");
    // The Excluded page puts the reason in the second field, padded to 18 characters.
    EXPECT_EQ(
        ReportPages::buildLineText("A.TXT", "C:\\", "10", "1/2/96", "Size Exclusion", rpExcluded)
            .section(tab, 1, 1),
        "Size Exclusion    ");

    // A long name is kept whole and pushes the later fields along.
    const QString longName(20, 'N');
    EXPECT_EQ(ReportPages::buildLineText(longName, "C:\\", "1", "d", "Add", rpAdded).indexOf(tab),
              20);

    // The shown text stops at 255 characters; the line keeps its whole folder.
    ReportPages pages;
    // The folder alone is 304 characters, so the shown text is cut inside it. Code that needs the
    // real path has to read Folder, not Text.
    const QString deepFolder = "C:\\" + QString(300, 'F') + "\\";
    pages.addItem("A.TXT", deepFolder, "1", "d", "Add", rpAdded, duringRun());
    EXPECT_EQ(pages.model(rpAdded)->line(0).Text.size(), 255);
    EXPECT_EQ(pages.model(rpAdded)->line(0).Folder, deepFolder);
}

TEST(ReportPages, UnMatchedLinesAreLowerCasedWhileCompressing)
{
    ReportPages pages;
    ReportConditions compressing = duringRun();
    compressing.useCompression = true;
    addFile(pages, rpUnMatched, "Readme.TXT", "1", "UnMatched Files", compressing);
    EXPECT_TRUE(pages.model(rpUnMatched)->line(0).Text.startsWith("readme.txt"));
    // Lower-casing touches the shown text only; the name keeps its case.
    EXPECT_EQ(pages.model(rpUnMatched)->line(0).Name, "Readme.TXT");
}

TEST(ReportPages, ExcludedReasonBeginningWithDIsListed)
{
    ReportPages pages;
    // Striking reasons begin with D as well, but on this page a line with such a reason is added
    // like any other.
    addFile(pages, rpExcluded, "OLD.TXT", "1", "Date Exclusion");
    EXPECT_EQ(pages.model(rpExcluded)->lineCount(), 1);
}

TEST(ReportPages, ClearEmptiesEveryPageButKeepsArchiveState)
{
    ReportPages pages;
    // Set before clear so that the last check can tell whether it survived.
    pages.setArchiveState(rpAdded, true);
    addFile(pages, rpAdded, "A");
    pages.addItem({}, {}, {}, {}, "note", rpMessages, duringRun());
    pages.clear();
    for (int page = 0; page < kReportPageCount; ++page) {
        EXPECT_EQ(pages.model(page)->lineCount(), 0);
        EXPECT_EQ(pages.itemCount(page), 0);
        EXPECT_EQ(pages.sizeTotal(page), 0);
    }
    EXPECT_TRUE(pages.archiveState(rpAdded));
}

TEST(ReportPages, HoldsAHundredThousandLinesWithStrikes)
{
    ReportPages pages;
    // If each strike walked the page line by line, 50,000 strikes over up to 100,000 lines could
    // need billions of comparisons. The even numbers are struck, and the remaining 50,000 lines of
    // size 1 give a total equal to their count.
    const int count = 100000;
    for (int i = 0; i < count; ++i)
        addFile(pages, rpUnMatched, QString::number(i), "1", "UnMatched Files");
    for (int i = 0; i < count; i += 2)
        addFile(pages, rpUnMatched, QString::number(i), "1", "Delete UnMatched Files");
    EXPECT_EQ(pages.model(rpUnMatched)->lineCount(), count / 2);
    EXPECT_EQ(pages.sizeTotal(rpUnMatched), count / 2);
}

// The UnMatched page is searched through an index made at its first strike and kept from then on.
TEST(ReportPages, StrikesFindLinesListedBeforeAndAfterTheFirstStrike)
{
    ReportPages pages;
    addFile(pages, rpUnMatched, "A.TXT", "1", "UnMatched Files");
    addFile(pages, rpUnMatched, "B.TXT", "2", "UnMatched Files");
    // The first strike comes while A and B are listed. C and D are added afterwards, so they have
    // to enter the index as they are listed.
    addFile(pages, rpUnMatched, "A.TXT", "1", "Delete UnMatched Files");
    EXPECT_EQ(names(pages, rpUnMatched), QStringList{"B.TXT"});
    addFile(pages, rpUnMatched, "C.TXT", "3", "UnMatched Files");
    addFile(pages, rpUnMatched, "D.TXT", "4", "UnMatched Files");
    // Takes the row out through the model instead of by a strike, so the index has to follow
    // removals made there too.
    pages.model(rpUnMatched)->removeLine(names(pages, rpUnMatched).indexOf("C.TXT"));
    // A line gone by another road is not found again.
    addFile(pages, rpUnMatched, "C.TXT", "3", "Delete UnMatched Files");
    // Found although only the case differs, so the index must also serve the search that ignores
    // case.
    addFile(pages, rpUnMatched, "d.txt", "4", "Delete UnMatched Files");
    EXPECT_EQ(names(pages, rpUnMatched), QStringList{"B.TXT"});
    // Clearing has to empty the index together with the page, and a line listed afterwards must be
    // found again, even under a name used before.
    pages.clear();
    addFile(pages, rpUnMatched, "B.TXT", "2", "UnMatched Files");
    addFile(pages, rpUnMatched, "B.TXT", "2", "Delete UnMatched Files");
    EXPECT_TRUE(names(pages, rpUnMatched).isEmpty());
}
