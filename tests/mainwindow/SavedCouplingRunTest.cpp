// Unattended runs whose settings file holds options that force others on.
#include "ProgramProcess.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QStringList filesBelow(const QString &folder)
{
    QStringList names;
    for (const QFileInfo &info :
         QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        names.append(info.fileName());
    names.sort();
    return names;
}

} // namespace

// "Delete Unmatched" brings the unmatched list with it, whatever the file says of the list:
// the run deletes what the source lacks, and nothing the filters keep out is copied.
TEST(SavedCouplingRun, DeleteUnmatchedDeletesAlthoughTheListWasSavedOff)
{
    ProgramProcess program;
    program.writeSettings("[Report Options]\nListUnMatchedFiles=0\nUseReportForm=0\n"
                          "[File Options]\nCreateSubFolderOption=0\nUseDatesAll=1\n"
                          "DeleteUnmatched=1\nDeleteUnmatchedWarningDelay=0\n"
                          "[Exclude File List]\n0=tmp\n1=_BLANK_\n");
    const QString source = program.home() + "/src";
    const QString target = program.home() + "/dst";
    const QDateTime stamp(QDate(2024, 5, 6), QTime(7, 8, 10));
    ProgramProcess::writeFile(source + "/keep.txt", "keep", stamp);
    ProgramProcess::writeFile(source + "/notes.tmp", "notes", stamp);
    ProgramProcess::writeFile(target + "/keep.txt", "keep", stamp);
    ProgramProcess::writeFile(target + "/extra.txt", "extra", stamp);
    ProgramProcess::writeFile(target + "/olddir/inside.txt", "inside", stamp);

    const ProgramProcess::Result result = program.run({source, target, "AUTORUN", "MIN"});
    EXPECT_FALSE(result.crashed);
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(filesBelow(target), QStringList({"keep.txt"}));
    EXPECT_EQ(filesBelow(source), QStringList({"keep.txt", "notes.tmp"}));
    const QString log = program.log();
    EXPECT_TRUE(log.contains("Synchronization Completed: ")) << log.toStdString();
    EXPECT_TRUE(log.contains("File Exclusions: tmp")) << log.toStdString();
}
