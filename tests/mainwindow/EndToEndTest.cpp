/*
 * Runs the program as a separate process twice in one home, first with a valid target and then
 * with a missing one, and judges it by exit code, output and the files on disk.
 */
#include "ProgramProcess.h"

#include <QDateTime>
#include <QFileInfo>

#include <gtest/gtest.h>

// The program as a scheduler starts it: host paths, AUTORUN and MIN, then its exit code.
TEST(EndToEnd, UnattendedRunFromTheCommandLine)
{
    ProgramProcess program;
    // Stops here on failure, since every later path is built from this home.
    ASSERT_TRUE(program.isValid());
    const QString home = program.home();
    program.writeSettings("[File Options]\nCreateSubFolderOption=0\nIncludeSubFolderOption=1\n");

    const QDateTime stamp(QDate(2023, 3, 4), QTime(5, 6, 8));
    ProgramProcess::writeFile(home + "/src/top.txt", "top", stamp);
    ProgramProcess::writeFile(home + "/src/sub/deep.txt", "deep", stamp);
    // A day older than its source, so top.txt is an update; sub/deep.txt alone is new, hence the
    // count of 1 added in the log.
    ProgramProcess::writeFile(home + "/dst/top.txt", "older", stamp.addDays(-1));

    const ProgramProcess::Result ran =
        program.run({home + "/src", home + "/dst", "AUTORUN", "MIN"});
    EXPECT_FALSE(ran.crashed);
    EXPECT_EQ(ran.exitCode, 0) << ran.standardError.toStdString();

    EXPECT_EQ(ProgramProcess::readFile(home + "/dst/top.txt"), "top");
    EXPECT_EQ(ProgramProcess::readFile(home + "/dst/sub/deep.txt"), "deep");
    // The copy must carry the source's modification time, not the time of the run.
    EXPECT_EQ(QFileInfo(home + "/dst/sub/deep.txt").lastModified(), stamp);
    const QString log = program.log();
    EXPECT_TRUE(log.contains("Synchronization Started: "));
    EXPECT_TRUE(log.contains("Synchronization Completed: "));
    EXPECT_TRUE(log.contains("     1 Files added."));

    // A target that does not exist refuses the run and says so.
    const ProgramProcess::Result refused =
        program.run({home + "/src", home + "/missing", "AUTORUN"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.standardError.contains("Target folder not found"));
    EXPECT_FALSE(QFileInfo::exists(home + "/missing"));
}
