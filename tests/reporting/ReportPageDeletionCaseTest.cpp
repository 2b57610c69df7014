// A line read back from a saved report that names an entry in another letter case than the
// entry has: the deletion must never take the entry it only resembles.
#include "ReportWindowFixture.h"

#include "support/TempDrives.h"

#include "core/reporting/ReportPageDeletionTargets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kFolderDate = QStringLiteral("Folder-------------");

// A line as a saved report gives it back: its text alone.
TReportLine textLine(const QString &name, const QString &folder, bool isFolder)
{
    TReportLine line;
    line.Text = ReportPages::buildLineText(
        name, folder, "0", isFolder ? kFolderDate : QStringLiteral("1/2/96"), {}, rpUnMatched);
    return line;
}

// Makes a file under its exact name, its folders too.
void makeExact(const QString &hostPath)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(hostPath).path()));
    QFile file(hostPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << hostPath.toStdString();
}

} // namespace

TEST(ReportPageDeletionCase, ATextLineInAnotherCaseNamesNothing)
{
    const TempDrives drives;
    makeExact(drives.hostPath("C:\\T\\SUB\\IN.TXT"));
    makeExact(drives.hostPath("C:\\T\\FILE.TXT"));
    const struct
    {
        const char *what;
        QString name;
        bool isFolder;
        QString path; // empty: refused
    } cases[] = {
        {"the folder as it is named", "SUB", true, "C:\\T\\SUB"},
        {"the folder in another case", "sub", true, ""},
        {"the file as it is named", "FILE.TXT", false, "C:\\T\\FILE.TXT"},
        {"the file in another case", "file.txt", false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<DeletionTarget> target =
            DeletionTargetOf(textLine(c.name, "C:\\T\\", c.isFolder), rpUnMatched, false);
        EXPECT_EQ(target ? target->path() : QString(), c.path);
    }
}

namespace {

class ReportPageDeletionCaseWindow : public ReportWindowFixture
{
protected:
    ReportPageDeletionCaseWindow() { showPage(rpUnMatched); }
};

} // namespace

TEST_F(ReportPageDeletionCaseWindow, DeleteLeavesTheFolderThatALineOnlyResembles)
{
    const QString kept = app.drives().hostPath("C:\\T\\SUB\\IN.TXT");
    makeExact(kept);
    pages->model(rpUnMatched)->insertLine(-1, textLine("sub", "C:\\T\\", true));

    ReportForm1->SelectAll1Click(MainSyncForm->SyncButton);
    ReportForm1->Delete1Click(MainSyncForm->SyncButton);

    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_EQ(pages->model(rpDeletions)->lineCount(), 0);
    EXPECT_EQ(pages->model(rpUnMatched)->lineCount(), 1);
    EXPECT_EQ(texts(rpMessages), QStringList({"Folder Not Deleted:       C:\\T\\sub"}));
}
