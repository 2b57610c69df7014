/*
 * Tests the store of report lines in two roles: as a sequence that is edited by position or by
 * handle, and as packed storage that has to give back the texts and values put in. A line enters
 * whole through insert, or as values with a separate size text through insertFromValues, and is
 * read through at and textAt. Expected texts come from BuildReportLineText, called with the same
 * page number as the store.
 */
#include "core/reporting/ReportLineStore.h"

#include "core/reporting/ReportLineFields.h"
#include "platform/dosfs/DosNameFold.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The number in the name identifies the line, so the order in the store can be compared with a
// plain array of numbers.
TReportLine lineNamed(int value)
{
    TReportLine line;
    line.Name = QString::number(value);
    return line;
}

} // namespace

// The store must behave exactly like a plain array under any mix of inserts and removals.
TEST(ReportLineStore, MatchesAPlainArrayUnderRandomEdits)
{
    ReportLineStore store;
    std::vector<int> reference;
    std::vector<ReportLineStore::Handle> handles;
    // The fixed seed gives the same series of edits on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int step = 0; step < 5000; ++step) {
        // About two steps in three insert, so the store grows while removals keep mixing in. An
        // empty reference forces an insert, since there is nothing to remove and the modulo in the
        // other branch would divide by zero.
        const bool insert = reference.empty() || random() % 3 != 0;
        if (insert) {
            // The added 1 lets the position be the end of the sequence too.
            const qsizetype position = random() % (reference.size() + 1);
            store.insert(position, lineNamed(step));
            reference.insert(reference.begin() + position, step);
        } else {
            const qsizetype position = random() % reference.size();
            // Removing by position and removing by handle must have the same effect, so the choice
            // between them is random.
            if (random() % 2)
                store.removeAt(position);
            else
                store.remove(store.handleAt(position));
            reference.erase(reference.begin() + position);
        }
    }
    ASSERT_EQ(store.size(), qsizetype(reference.size()));
    for (size_t i = 0; i < reference.size(); ++i) {
        ASSERT_EQ(store.at(qsizetype(i)).Name, QString::number(reference[i]));
        // A handle taken from a position must lead back to it, even after thousands of edits have
        // moved the lines around.
        ASSERT_EQ(store.positionOf(store.handleAt(qsizetype(i))), qsizetype(i));
    }
}

TEST(ReportLineStore, PositionPastTheEndAppends)
{
    ReportLineStore store;
    store.insert(0, lineNamed(1));
    store.insert(99, lineNamed(2));
    // A negative position counts as the front, so the order becomes 0, 1, 2.
    store.insert(-5, lineNamed(0));
    ASSERT_EQ(store.size(), 3);
    EXPECT_EQ(store.at(0).Name, "0");
    EXPECT_EQ(store.at(2).Name, "2");
    store.clear();
    EXPECT_TRUE(store.isEmpty());
}

// A page keeps a line packed and makes its text again; what comes back must be what went in.
TEST(ReportLineStore, PackedLinesGiveBackTheirTextsAndValues)
{
    const struct
    {
        const char *what;
        int page;
        QString name, folder, size, date, reason;
        bool folded;
    } cases[] = {
        {"plain", rpAdded, "FILE1.DAT", "C:\\SRC\\A\\", "1024", "1/2/96 10:00:00 AM", "Add", false},
        {"Latin-1 letters", rpUpdated, "Café.txt", "D:\\Bücher\\", "7", "2.1.96 10:00", "Update",
         false},
        {"wider letters", rpAdded, "Ωmega 文件.txt", "C:\\Données\\", "12", "1/2/96", "Add", false},
        {"a wide date only", rpDeletions, "A", "C:\\", "0", "1996年1月2日", "File Deleted", false},
        {"size text not the number's own", rpDeletions, "B", "C:\\", " 12", "1/2/96",
         "File Deleted", false},
        {"no size text", rpAdded, "C", "C:\\", "", "1/2/96", "Add", false},
        {"size that is no number", rpAdded, "D", "C:\\", "many", "1/2/96", "Add", false},
        {"a folder line", rpUnMatched, "SUB", "C:\\T\\", "0", "Folder-------------",
         "UnMatched Files", false},
        {"excluded with its reason", rpExcluded, "OLD.TXT", "C:\\", "1", "1/2/96", "Date Exclusion",
         false},
        {"folded while compressing", rpUnMatched, "Readme.TXT", "C:\\Data\\", "1", "1/2/96 AM",
         "UnMatched Files", true},
        {"text cut at 255", rpAdded, "DEEP.TXT", "C:\\" + QString(300, QChar(0x4e2d)) + "\\", "1",
         "d", "Add", false},
        {"empty name", rpAdded, "", "C:\\X\\", "3", "1/2/96", "Add", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ReportLineStore store(c.page);
        TReportLine values;
        values.Name = c.name;
        values.Folder = c.folder;
        // The number and its text can disagree: " 12" gives 12, and both "" and "many" give 0. The
        // original size text is therefore passed separately below, and the rebuilt line has to
        // show that text and not the number.
        values.Size = c.size.trimmed().toLongLong();
        values.Date = c.date;
        values.Reason = c.reason;
        values.IsFolder = c.date.contains("---");
        store.insertFromValues(0, values, c.size, c.folded);
        QString expected = BuildReportLineText(c.name, c.folder, c.size, c.date, c.reason, c.page);
        // Folding applies to the line's text alone. Name and Folder are expected back in their own
        // letter case.
        if (c.folded)
            expected = FoldDosName(expected);
        const TReportLine back = store.at(0);
        EXPECT_EQ(back.Text, expected);
        EXPECT_EQ(store.textAt(0), expected);
        EXPECT_EQ(back.Name, c.name);
        EXPECT_EQ(back.Folder, c.folder);
        EXPECT_EQ(back.Size, values.Size);
        EXPECT_EQ(back.Date, c.date);
        EXPECT_EQ(back.Reason, c.reason);
        EXPECT_EQ(back.IsFolder, values.IsFolder);

        // The same line given whole keeps its text, whether or not its values give it.
        TReportLine given = values;
        given.Text = expected;
        store.insert(1, given);
        EXPECT_EQ(store.at(1).Text, expected);
        // No layout of the values gives this text, so the store has to keep it as it stands while
        // still returning the name.
        given.Text = "written by hand\t" + c.name;
        store.insert(2, given);
        EXPECT_EQ(store.at(2).Text, given.Text);
        EXPECT_EQ(store.at(2).Name, c.name);
    }
}

TEST(ReportLineStore, SharedFoldersAndReasonsStayWithTheirLines)
{
    ReportLineStore store(rpAdded);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 300; ++i) {
            TReportLine values;
            values.Name = QString::number(i);
            // Seven folders and two reasons serve 300 lines. The second round shifts the folder
            // numbers from 0-6 to 1-7, so anything left over from before clear would show up as a
            // wrong folder.
            values.Folder = QString("C:\\F%1\\").arg(i % 7 + round);
            values.Reason = i % 2 ? "Add" : "Update";
            values.Size = i;
            // Inserting at the middle scatters the numbers over the rows, so the check below takes
            // the number from the line's name and not from its row.
            store.insertFromValues(i / 2, values, QString::number(i), false);
        }
        for (qsizetype row = 0; row < store.size(); ++row) {
            const TReportLine line = store.at(row);
            const int i = line.Name.toInt();
            ASSERT_EQ(line.Folder, QString("C:\\F%1\\").arg(i % 7 + round));
            ASSERT_EQ(line.Reason, i % 2 ? "Add" : "Update");
            ASSERT_EQ(line.Size, i);
        }
        store.clear();
    }
}
