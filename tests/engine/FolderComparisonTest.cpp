/*
 * Compares a source pane with a target pane and checks what lands in the work list, the report
 * pages, the byte totals and the panes themselves. Tests create files, list both sides, then call
 * CompareFileLists, since the comparison works on what the panes hold. Results go into the shared
 * DeltaWorkList, whose rows count from 1, and GetFileAction later turns a row into an action.
 * Other cases cover twins in case, files listed twice, a stop, a drop of selected files and sizes
 * beyond 32 bits.
 */
#include "PaneFixture.h"

#include "core/engine/EngineState.h"
#include "core/engine/PathRoutines.h"
#include "core/reporting/ReportPages.h"
#include "engine/FileListing.h"
#include "engine/FolderComparison.h"
#include "mainwindow/StopState.h"
#include "platform/dosfs/DosTime.h"
#include "platform/dosfs/LocaleFormats.h"
#include "platform/zipkit/ZipKit.h"
#include "reporting/ReportForm1.h"

#include <QFile>

namespace {

// Both folders end in a backslash, so a file name can be appended directly; the work list's folder
// cells are expected in the same form.
const QString kSource = "C:\\SRC\\";
const QString kTarget = "D:\\DST\\";

// The two cells of a queued row that most tests compare: the file name and why it was queued.
struct Row
{
    QString name;
    QString reason;

    // Compares both members; EXPECT_EQ on lists of rows and QList::contains depend on it.
    bool operator==(const Row &) const = default;
};

// GoogleTest finds this by argument-dependent lookup when an expectation fails, so it must stay in
// the same namespace as Row.
void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.name.toStdString() << " (" << row.reason.toStdString() << ")";
}

class FolderComparison : public PaneFixture
{
protected:
    FolderComparison() { RunActive = true; }

    // Lists both panes before comparing. Tests that must change something between the listing and
    // the comparison make the three calls themselves.
    void listAndCompare()
    {
        listSource();
        listTarget();
        CompareFileLists(&form);
    }

    static QList<Row> rows()
    {
        QList<Row> result;
        // Row 1 is the first queued row, so the loop runs up to and including rowCount().
        for (qsizetype row = 1; row <= DeltaWorkList.rowCount(); ++row)
            result.append({DeltaWorkList.row(row).FileName, DeltaWorkList.row(row).Reason});
        return result;
    }

    static QStringList messages() { return reasons(rpMessages); }
};

} // namespace

// How a source file and the target of its name decide; the first row that fits decides.
TEST_F(FolderComparison, MatchedTargetTable)
{
    const qint32 day1 = stampOf(2020, 1, 1);
    const qint32 day2 = stampOf(2020, 1, 2);
    const struct
    {
        const char *what;
        QString name;
        qint32 sourceStamp;
        qint64 sourceSize;
        qint32 targetStamp;
        qint64 targetSize;
        QString reason; // of the queued row, empty when nothing is queued
    } cases[] = {
        {"target newer", "NEWER.TXT", day1, 10, day2, 10, ""},
        {"target newer and smaller", "NEWSMALL.TXT", day1, 10, day2, 0, ""},
        {"same file", "SAME.TXT", day1, 10, day1, 10, ""},
        {"target older", "OLDER.TXT", day2, 10, day1, 10, "Older File"},
        {"target older and larger", "OLDLARGE.TXT", day2, 10, day1, 99, "Older File"},
        {"same stamp, empty target", "EMPTYTGT.TXT", day1, 10, day1, 0, "Older File"},
        {"same stamp, other sizes", "CLASH.TXT", day1, 10, day1, 20, ""},
        {"same stamp, empty source", "EMPTYSRC.TXT", day1, 0, day1, 10, ""},
    };
    // Puts a file of the same name on both sides for each case, so that all the rules are tried in
    // a single comparison.
    for (const auto &c : cases) {
        makeFile(kSource + c.name, {.size = c.sourceSize, .time = c.sourceStamp});
        makeFile(kTarget + c.name, {.size = c.targetSize, .time = c.targetStamp});
    }
    // One file without a target and one without a source complete the table; neither belongs to a
    // matched pair.
    makeFile(kSource + "MISSING.TXT", {.size = 7, .time = day1});
    makeFile(kTarget + "EXTRA.TXT", {.size = 3, .time = day1});

    listAndCompare();

    // Rows stand in the order of the source pane.
    EXPECT_EQ(rows(), QList<Row>({{"EMPTYTGT.TXT", "Older File"},
                                  {"MISSING.TXT", "No Match"},
                                  {"OLDER.TXT", "Older File"},
                                  {"OLDLARGE.TXT", "Older File"}}));
    for (const auto &c : cases)
        EXPECT_EQ(rows().contains(Row{c.name, c.reason}), !c.reason.isEmpty()) << c.what;
    // Four rows are queued. The 7 bytes to add are MISSING.TXT; the 30 to update are three source
    // files of 10 bytes, so the 99 bytes of the old OLDLARGE.TXT target do not count. Together
    // they make 37.
    EXPECT_EQ(form.DeltaCount->text(), "4");
    EXPECT_EQ(form.AddByteValue->text(), "7");
    EXPECT_EQ(form.UpdateByteValue->text(), "30");
    EXPECT_EQ(FolderBytesQueued, 37);

    // Every matched target left its pane and the UnMatched page; the one without a source stays.
    EXPECT_EQ(form.SourceFileList->count(), 0);
    EXPECT_EQ(names(form.TargetFileList), QStringList({"EXTRA.TXT"}));
    // Stops the test here if the page is empty, because first() needs at least one element.
    ASSERT_EQ(lines(rpUnMatched).size(), 1);
    EXPECT_EQ(lines(rpUnMatched).first().Name, "EXTRA.TXT");

    // Only the two clashes speak, three lines each.
    EXPECT_EQ(messages().size(), 6);
    // With three lines to a clash, the headings stand at index 0 and 3, in the order of the source
    // pane.
    EXPECT_TRUE(messages().at(0).endsWith("CLASH.TXT"));
    EXPECT_TRUE(messages().at(3).endsWith("EMPTYSRC.TXT"));
}

// A clash is reported but not queued, and its target still leaves the pane, as it did meet its
// source.
TEST_F(FolderComparison, SizeClashGivesThreeMessageLines)
{
    const qint32 stamp = stampOf(2020, 6, 7, 8, 9);
    makeFile("C:\\SRC\\CLASH.TXT", {.size = 10, .time = stamp});
    makeFile("D:\\DST\\CLASH.TXT", {.size = 20, .time = stamp});
    listAndCompare();

    // The expected time goes through the current locale formats, so the test does not depend on
    // the date style of the machine.
    const QString when =
        LocaleFormats::current().dateTimeToStr(QDateTime(QDate(2020, 6, 7), QTime(8, 9)));
    EXPECT_EQ(messages(),
              QStringList({"File Size Discrepancy:    CLASH.TXT",
                           "--                          Source: 10, C:\\SRC\\, " + when,
                           "--                          Target: 20, D:\\DST\\, " + when}));
    // The three lines count as a single item on the page.
    EXPECT_EQ(ReportForm1->pages()->itemCount(rpMessages), 1);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(form.TargetFileList->count(), 0);
}

// Checks every column of a queued row, both through the row object and through the work list's own
// cell access.
TEST_F(FolderComparison, QueuedRowCells)
{
    const qint32 stamp = stampOf(2020, 6, 7, 8, 9);
    makeFile("C:\\SRC\\A.TXT", {.size = 12, .time = stamp, .attr = faArchive | faReadOnly});
    listAndCompare();

    ASSERT_EQ(DeltaWorkList.rowCount(), 1);
    const TDeltaRow &row = DeltaWorkList.row(1);
    const LocaleFormats &formats = LocaleFormats::current();
    // The order of this list is the column order, so a new or moved column must change it too. The
    // size and the stamp are compared as plain decimal text, and the two attributes appear as
    // "ar".
    const QStringList expected = {"A.TXT",
                                  "12",
                                  formats.dateToStr(QDate(2020, 6, 7)),
                                  formats.timeToStr(QTime(8, 9)),
                                  "ar",
                                  "No Match",
                                  kSource,
                                  kTarget,
                                  QString::number(stamp),
                                  "-1"};
    for (int column = 0; column < kDeltaColumnCount; ++column) {
        EXPECT_EQ(row.cell(column), expected[column]) << "column " << column;
        EXPECT_EQ(DeltaWorkList.cell(1, column), expected[column]) << "column " << column;
    }
    // Beyond the queued rows the work list reads blank, as its blank row did.
    EXPECT_EQ(DeltaWorkList.cell(2, dcFileName), "");
    // Row 0 lies before the first queued row and also reads blank.
    EXPECT_EQ(DeltaWorkList.cell(0, dcFileName), "");
}

// The test's own file system keeps case apart: a.txt is added under its own name, and A.TXT,
// another file, stays unmatched. (A medium that ignores case is tried in the end-to-end tests.)
TEST_F(FolderComparison, NamesThatDifferInCaseAreTwoFilesWhereTheMediumKeepsCase)
{
    const qint32 stamp = stampOf(2020, 1, 1);
    makeFile("C:\\SRC\\a.txt", {.size = 5, .time = stamp});
    makeFile("D:\\DST\\A.TXT", {.size = 5, .time = stamp});
    listAndCompare();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(rows(), (QList<Row>{{"a.txt", "No Match"}}));
    EXPECT_EQ(form.TargetFileList->count(), 1);
    EXPECT_EQ(lines(rpUnMatched).size(), 1);
}

// a.txt and A.TXT are two source files: each keeps to its own target and neither overwrites
// the other, whichever the source pane lists first.
TEST_F(FolderComparison, TwoSourceFilesThatDifferInCase)
{
    const qint32 older = stampOf(2020, 1, 1);
    const qint32 newer = stampOf(2020, 1, 2);
    const QList<QStringList> orders = {{"A.TXT", "a.txt"}, {"a.txt", "A.TXT"}};
    for (const QStringList &order : orders) {
        // Both panes are emptied on each round, as AddFileEntry would otherwise append to the
        // entries left from the round before.
        FreeFileEntries(form.SourceFileList);
        FreeFileEntries(form.TargetFileList);
        // Entries are added straight to the pane rather than listed from files, which lets the
        // test fix their order.
        for (const QString &name : order)
            AddFileEntry(name, kSource, lsSource, 5, older, faArchive, -1);
        // This target is newer than both sources. If a.txt were matched to it, a.txt would be
        // dropped as outdated and no row would be queued; the expected "No Match" row shows that
        // only A.TXT met it.
        AddFileEntry("A.TXT", kTarget, lsTarget, 5, newer, faArchive, -1);

        CompareFileLists(&form);
        EXPECT_EQ(rows(), QList<Row>({{"a.txt", "No Match"}})) << order.join(",").toStdString();
        EXPECT_EQ(form.TargetFileList->count(), 0);
        EXPECT_TRUE(lines(rpUnMatched).isEmpty());
    }
}

// Two masks list A1.TXT twice on each side; its newer target must be met once and kept, and
// both its lines must leave the UnMatched page.
TEST_F(FolderComparison, FileListedTwiceOnEachSideWithANewerTarget)
{
    const qint32 older = stampOf(2020, 1, 1);
    const qint32 newer = stampOf(2020, 1, 2);
    makeFile("C:\\SRC\\A1.TXT", {.size = 5, .time = older});
    makeFile("C:\\SRC\\B.TXT", {.size = 5, .time = older});
    makeFile("D:\\DST\\A1.TXT", {.size = 5, .time = newer});
    makeFile("D:\\DST\\B.TXT", {.size = 5, .time = older});
    // The masks are worked one after the other: *.TXT gives A1.TXT and B.TXT, then A*.TXT gives
    // A1.TXT again.
    form.IncludeString->setEditText("*.TXT;A*.TXT");
    listSource();
    listTarget();
    ASSERT_EQ(names(form.SourceFileList), QStringList({"A1.TXT", "B.TXT", "A1.TXT"}));
    ASSERT_EQ(names(form.TargetFileList), QStringList({"A1.TXT", "B.TXT", "A1.TXT"}));
    // Each target entry has its own line on the page, the repeated one included, hence three lines
    // for two files.
    ASSERT_EQ(lines(rpUnMatched).size(), 3);

    CompareFileLists(&form);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(form.SourceFileList->count(), 0);
    EXPECT_EQ(form.TargetFileList->count(), 0);
    EXPECT_TRUE(lines(rpUnMatched).isEmpty());
}

// The source pane holds three entries for two files. The second A1.TXT must add neither a row nor
// bytes, so the total is 10 and not 15.
TEST_F(FolderComparison, FileListedTwiceIsQueuedOnce)
{
    makeFile("C:\\SRC\\A1.TXT", {.size = 5});
    makeFile("C:\\SRC\\B.TXT", {.size = 5});
    form.IncludeString->setEditText("*.TXT;A*.TXT");
    listAndCompare();
    EXPECT_EQ(rows(), QList<Row>({{"A1.TXT", "No Match"}, {"B.TXT", "No Match"}}));
    EXPECT_EQ(FolderBytesQueued, 10);
}

// A stamp of 2044 or later reads as 1980 and so as older than any later file.
// A stamp of 2044 is a negative number but a later day than one of 2000.
TEST_F(FolderComparison, StampOf2044IsLaterThanEarlierYears)
{
    // A DOS stamp keeps the year, counted from 1980, in its top seven bits. For 2044 that is 64,
    // which sets the sign bit, so a plain signed comparison would place it before 2000 and reverse
    // both results below.
    const qint32 stamp2044 = stampOf(2044, 6, 1);
    const qint32 stamp2000 = stampOf(2000, 6, 1);
    makeFile("C:\\SRC\\FUTURE.TXT", {.size = 5, .time = stamp2044});
    makeFile("D:\\DST\\FUTURE.TXT", {.size = 5, .time = stamp2000});
    makeFile("C:\\SRC\\PAST.TXT", {.size = 5, .time = stamp2000});
    makeFile("D:\\DST\\PAST.TXT", {.size = 5, .time = stamp2044});
    listAndCompare();
    // FUTURE.TXT has the later source and is queued; PAST.TXT has the later target and is left
    // alone.
    EXPECT_EQ(rows(), QList<Row>({{"FUTURE.TXT", "Older File"}}));
}

// Row 1 is a missing file and row 2 an outdated one. Each follows its own option, and an option
// that is off turns its row into a skip.
TEST_F(FolderComparison, GetFileActionTable)
{
    const qint32 older = stampOf(2020, 1, 1);
    const qint32 newer = stampOf(2020, 1, 2);
    makeFile("C:\\SRC\\MISSING.TXT", {.size = 5, .time = newer});
    makeFile("C:\\SRC\\UPDATE.TXT", {.size = 5, .time = newer});
    makeFile("D:\\DST\\UPDATE.TXT", {.size = 5, .time = older});
    listAndCompare();
    ASSERT_EQ(rows(), QList<Row>({{"MISSING.TXT", "No Match"}, {"UPDATE.TXT", "Older File"}}));

    const struct
    {
        bool add;
        bool update;
        TFileAction missing;
        TFileAction older;
    } cases[] = {
        {true, true, acAdd, acUpdate},
        {true, false, acAdd, acSkip},
        {false, true, acSkip, acUpdate},
        {false, false, acSkip, acSkip},
    };
    // The options change after the comparison, without comparing again, so the action has to be
    // worked out from the boxes at the time of the call.
    for (const auto &c : cases) {
        form.AddFilesOption->setChecked(c.add);
        form.UpdateFilesOption->setChecked(c.update);
        EXPECT_EQ(GetFileAction(1), c.missing) << "add " << c.add << " update " << c.update;
        EXPECT_EQ(GetFileAction(2), c.older) << "add " << c.add << " update " << c.update;
        // Row 3 is past the two queued rows and has to give a skip under every setting.
        EXPECT_EQ(GetFileAction(3), acSkip);
    }
}

// Passing the target list instead of the form compares just the selected source rows, and leaves
// the count of checked files as it was.
TEST_F(FolderComparison, DropComparesTheSelectedSourceFilesOnly)
{
    for (const QString name : {"A.TXT", "B.TXT", "C.TXT"})
        makeFile(kSource + name, {.size = 5});
    listSource();
    listTarget();
    RunActive = false;
    form.TotalFilesCheckedValue->setText("0");
    // Pane rows count from 0, unlike those of the work list, so row 1 is B.TXT.
    form.SourceFileList->setRowSelected(1, true);

    CompareFileLists(form.TargetFileList);
    EXPECT_EQ(rows(), QList<Row>({{"B.TXT", "No Match"}}));
    EXPECT_EQ(form.TotalFilesCheckedValue->text(), "0");
}

// The archive's name is matched without regard to case: dst.zip in the source is taken for
// DST.ZIP. It is neither queued nor counted, so one checked file remains.
TEST_F(FolderComparison, TheTargetFoldersOwnArchiveIsIgnored)
{
    form.UseCompression->setChecked(true);
    form.ZipControl->setZipFileName("D:\\DST\\DST.ZIP");
    makeFile("C:\\SRC\\dst.zip", {.size = 5});
    makeFile("C:\\SRC\\A.TXT", {.size = 5});
    form.TotalFilesCheckedValue->setText("0");
    listAndCompare();
    EXPECT_EQ(rows(), QList<Row>({{"A.TXT", "No Match"}}));
    EXPECT_EQ(form.TotalFilesCheckedValue->text(), "1");
}

TEST_F(FolderComparison, AStopLeavesTheUnexaminedSourceFiles)
{
    makeFile("C:\\SRC\\A.TXT", {.size = 5});
    makeFile("C:\\SRC\\B.TXT", {.size = 5});
    listSource();
    listTarget();
    // The stop is set after listing and before comparing, so the panes are full but no file gets
    // examined. The source entries must then still be there.
    StopLevel = slConfirmed;
    CompareFileLists(&form);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(form.DeltaCount->text(), "0");
    EXPECT_EQ(names(form.SourceFileList), QStringList({"A.TXT", "B.TXT"}));
}

TEST_F(FolderComparison, SizesBeyond32Bits)
{
    // The file is grown on the host through the path that makeFile returns. Cut to 32 bits,
    // 5000000000 would read as 705032704, so each check below would show a narrow size somewhere
    // on the way from listing to totals.
    const QString host = makeFile("C:\\SRC\\BIG.BIN");
    QFile big(host);
    if (!big.resize(5'000'000'000LL))
        GTEST_SKIP() << "no room for a sparse file of 5 GB here";
    listSource();
    EXPECT_EQ(form.SDirSize->text(), "5000000000");
    listTarget();
    CompareFileLists(&form);
    ASSERT_EQ(DeltaWorkList.rowCount(), 1);
    EXPECT_EQ(DeltaWorkList.row(1).Size, "5000000000");
    EXPECT_EQ(form.AddByteValue->text(), "5000000000");
    EXPECT_EQ(FolderBytesQueued, 5'000'000'000LL);
}

TEST_F(FolderComparison, ClearDeltaResetsTheWorkListAndProgress)
{
    makeFile("C:\\SRC\\A.TXT", {.size = 5});
    listAndCompare();
    // Gives the counters and gauges values other than zero, so that the reset can be seen.
    form.CurrentFileNo->setText("1");
    form.DirFileCount->setText("1");
    form.FileGauge->setValue(40);
    form.DirGauge->setValue(60);

    form.ClearDeltaButton->click();
    EXPECT_EQ(DeltaWorkList.rowCount(), 0);
    for (const QLabel *label : {form.DeltaCount, form.AddByteValue, form.UpdateByteValue,
                                form.CurrentFileNo, form.DirFileCount})
        EXPECT_EQ(label->text(), "0") << label->objectName().toStdString();
    EXPECT_EQ(form.FileGauge->value(), 0);
    EXPECT_EQ(form.DirGauge->value(), 0);
    EXPECT_EQ(FolderBytesQueued, 5); // kept until the next comparison
}
