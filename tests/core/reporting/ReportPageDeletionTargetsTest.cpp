// What a report line names for deletion, without a window.
#include "support/TempDrives.h"

#include "core/reporting/ReportFile.h"
#include "core/reporting/ReportPageDeletionTargets.h"
#include "core/reporting/ReportPages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Sets up temporary drives for each test and offers two kinds of line: kept, which has its values
// beside the text, and textOnly, which has nothing but the text.
class ReportPageDeletionTargetsTest : public ::testing::Test
{
protected:
    // Creates an empty file and the folders above it. A failed ASSERT marks the test as failed but
    // returns from this method only.
    void make(const QString &dosPath)
    {
        const QString host = drives.hostPath(dosPath);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(host).path()));
        QFile file(host);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The values and the text are filled from the same arguments, so they agree. A folder line
    // shows dashes where a file has its date.
    static TReportLine kept(const QString &name, const QString &folder, bool isFolder = false)
    {
        TReportLine line;
        line.Name = name;
        line.Folder = folder;
        line.Size = 12;
        line.Date = isFolder ? "Folder-------------" : "1/2/96";
        line.IsFolder = isFolder;
        line.Text = ReportPages::buildLineText(name, folder, "12", line.Date, {}, rpUnMatched);
        return line;
    }

    // Name, Folder and IsFolder keep their defaults even for a folder, so a target has to be
    // worked out from Text.
    static TReportLine textOnly(const QString &name, const QString &folder, bool isFolder = false)
    {
        TReportLine line;
        line.Text = ReportPages::buildLineText(
            name, folder, "12", isFolder ? "Folder-------------" : "1/2/96", {}, rpUnMatched);
        return line;
    }

    TempDrives drives;
};

} // namespace

TEST_F(ReportPageDeletionTargetsTest, AKeptLineNamesWhatItWasMadeFrom)
{
    // Neither the folder nor the file exists here: kept values are taken without looking at the
    // disk. The dashes in the name do not make it a folder, because IsFolder decides.
    const std::optional<DeletionTarget> file =
        DeletionTargetOf(kept("PLAN---OLD.DOC", "C:\\NOT THERE\\"), rpUnMatched, false);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path(), "C:\\NOT THERE\\PLAN---OLD.DOC");
    EXPECT_FALSE(file->isFolder);
    EXPECT_FALSE(file->archiveEntry);
    EXPECT_EQ(file->size, "12");

    // The missing backslash between C:\T and OLD is supplied by path(). A folder is not an archive
    // entry even when the page's archive state is on, unlike the file further down.
    const std::optional<DeletionTarget> folder =
        DeletionTargetOf(kept("OLD", "C:\\T", true), rpAdded, true);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->path(), "C:\\T\\OLD");
    EXPECT_TRUE(folder->isFolder);
    EXPECT_FALSE(folder->archiveEntry);

    EXPECT_TRUE(DeletionTargetOf(kept("A.TXT", "C:\\T\\"), rpUpdated, true)->archiveEntry);
}

TEST_F(ReportPageDeletionTargetsTest, NothingIsNamedOnPagesWithoutFilesNorByAnArchiveMask)
{
    for (int page : {rpExcluded, rpMessages, rpDeletions})
        EXPECT_FALSE(DeletionTargetOf(kept("A.TXT", "C:\\T\\"), page, false)) << page;
    // An asterisk or question mark can match several names, so such a line does not identify one
    // archive entry.
    for (const char *mask : {"*.*", "A?.TXT"})
        EXPECT_FALSE(DeletionTargetOf(kept(mask, "C:\\T\\"), rpUpdated, true)) << mask;
}

TEST_F(ReportPageDeletionTargetsTest, ATextAloneIsTakenOnlyBeyondDoubt)
{
    make("C:\\T\\PLAIN.TXT");
    // Docs and docs differ only in case, and TWIN.TXT below has a twin with a trailing blank. A
    // text that names one of a pair could as well mean the other, so it is refused.
    make("C:\\T\\Docs\\A.TXT");
    make("C:\\T\\docs\\B.TXT");
    make("C:\\T\\ LEAD.TXT");
    make("C:\\T\\TWIN.TXT");
    make("C:\\T\\TWIN.TXT ");
    make("C:\\T\\Mixed.TXT");
    make("C:\\T\\OLD\\IN.TXT");
    // This folder path is 246 characters long, so together with name, size and date the line
    // passes 255 and loses its end.
    const QString longFolder = "C:\\T\\" + QString(240, 'F') + "\\";
    make(longFolder + "L.TXT");
    // This name really contains the substitute, but its text looks just like that of a name whose
    // line break was replaced.
    const QString substituted = QString("A") + kLineBreakSubstitute + "B.TXT";
    make("C:\\T\\" + substituted);

    const struct
    {
        const char *what;
        TReportLine line;
        // With the archive state on, the entry itself need not be on the disk: E.TXT is never
        // created, yet it is accepted because its folder C:\T\OLD is there.
        bool archiveState;
        const char *path; // empty: refused
    } cases[] = {
        {"a plain file", textOnly("PLAIN.TXT", "C:\\T\\"), false, "C:\\T\\PLAIN.TXT"},
        {"a plain folder", textOnly("OLD", "C:\\T\\", true), false, "C:\\T\\OLD"},
        {"folders that differ in case", textOnly("docs", "C:\\T\\", true), false, ""},
        {"a file below folders that differ in case", textOnly("B.TXT", "C:\\T\\docs\\"), false, ""},
        {"a leading blank lost", textOnly(" LEAD.TXT", "C:\\T\\"), false, ""},
        {"a trailing blank that could be lost", textOnly("TWIN.TXT", "C:\\T\\"), false, ""},
        {"a text in other letter case", textOnly("mixed.txt", "C:\\t\\"), false, ""},
        {"a line cut at its length", textOnly("L.TXT", longFolder), false, ""},
        {"a line break given as its substitute", textOnly(substituted, "C:\\T\\"), false, ""},
        {"a file that is not there", textOnly("NONE.TXT", "C:\\T\\"), false, ""},
        {"an archive entry of a plain folder", textOnly("E.TXT", "C:\\T\\OLD\\"), true,
         "C:\\T\\OLD\\E.TXT"},
        {"no drive letter", textOnly("A.TXT", "\\\\SERVER\\SHARE\\"), false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<DeletionTarget> target =
            DeletionTargetOf(c.line, rpUnMatched, c.archiveState);
        // A refusal becomes a null QString, which compares equal to the empty path in the table.
        EXPECT_EQ(target ? target->path() : QString(), QString(c.path));
    }
}
