// Unattended runs with compression options in the settings file, as a scheduler starts them:
// two or three runs in a row, judged by the archive, the log and the exit code.
#include "ProgramProcess.h"

#include "support/FileSizeLimit.h"
#include "support/ToolRun.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/xattr.h>

namespace {

const QDateTime kStamp(QDate(2023, 3, 4), QTime(5, 6, 8));

void writeFile(const QString &path, const QByteArray &bytes)
{
    ProgramProcess::writeFile(path, bytes, kStamp);
}

// The program copied into a folder of its own, with its settings file there.
class ArchiveEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.isValid());
        QDir().mkpath(home + "/src");
        QDir().mkpath(home + "/dst");
    }

    // The compression and file options, "\n" ending each line.
    void settings(const QByteArray &compression, const QByteArray &fileOptions = {})
    {
        program.writeSettings(
            "[Application Options]\nSaveSettingsOnExit=0\n"
            "[Report Options]\nListUnMatchedFiles=1\nReportLogOverwrite=1\n"
            "[Compression Options]\nUse Compression=1\n"
            + compression
            + "[File Options]\nCreateSubFolderOption=0\nIncludeSubFolderOption=0\n"
              "DeleteUnmatched=1\nDeleteUnmatchedWarningDelay=0\n"
            + fileOptions);
    }

    // One run; limitKb, when given, limits the size of every file it writes.
    int runOnce(int limitKb = 0)
    {
        program.limitFileSizes(qint64(limitKb) * 1024);
        return program.run({home + "/src", home + "/dst", "AUTORUN", "MIN"}).exitCode;
    }

    QString log() { return program.log(); }

    // The archive's names by Python's zipfile, which must also read every entry back.
    QStringList entries(const QString &archive)
    {
        const ToolResult python = runTool("python3", {"-c",
                                                      "import sys, zipfile\n"
                                                      "z = zipfile.ZipFile(sys.argv[1])\n"
                                                      "assert z.testzip() is None\n"
                                                      "print('\\n'.join(sorted(z.namelist())))\n",
                                                      archive});
        EXPECT_EQ(python.exitCode, 0) << python.output.toStdString();
        const ToolResult unzip = runTool("unzip", {"-tq", archive});
        EXPECT_EQ(unzip.exitCode, 0) << unzip.output.toStdString();
        return QString::fromUtf8(python.output).split(u'\n', Qt::SkipEmptyParts);
    }

    ProgramProcess program;
    const QString home = program.home();
};

} // namespace

// "Compress Target" with "Delete Unmatched": names beyond ASCII and names with ':' keep their
// entries run after run.
TEST_F(ArchiveEndToEnd, CompressTargetKeepsEveryEntryRunAfterRun)
{
    settings("CompressExpand=0\n");
    writeFile(home + "/src/\u00C4RGER.TXT", "umlaut");
    writeFile(home + "/src/Meeting 10:30.txt", "meeting");
    writeFile(home + "/src/1:b.txt", "one b");
    writeFile(home + "/src/b.txt", "plain b");
    const QString archive = home + "/dst/dst.ZIP";
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(runOnce(), 0) << log().toStdString();
        EXPECT_EQ(entries(archive),
                  (QStringList{"1:b.txt", "Meeting 10:30.txt", "b.txt", "\u00C4RGER.TXT"}));
        EXPECT_TRUE(log().contains(round == 1 ? "     4 Files added." : "     0 Files added."))
            << log().toStdString();
    }
    EXPECT_EQ(runTool("unzip", {"-p", archive, "b.txt"}).output, "plain b");
}

// A system file the listing passes ("System" on, "Hidden" off) but the kit passes over ends the
// run "completed with failures", and the log names it.
TEST_F(ArchiveEndToEnd, AFileThatDidNotReachTheArchiveGivesExitCodeThree)
{
    settings("CompressExpand=0\n", "CheckSystem=1\nCheckHidden=0\n");
    writeFile(home + "/src/PLAIN.TXT", "plain");
    writeFile(home + "/src/SYS.DAT", "system");
    const QByteArray path = QFile::encodeName(home + "/src/SYS.DAT");
    if (::setxattr(path.constData(), "user.DOSATTRIB", "0x24", 4, 0) != 0)
        GTEST_SKIP() << "this file system keeps no extended attributes";
    EXPECT_EQ(runOnce(), 3) << log().toStdString();
    EXPECT_EQ(entries(home + "/dst/dst.ZIP"), QStringList{"PLAIN.TXT"});
    EXPECT_TRUE(log().contains("Not Compressed:")) << log().toStdString();
    EXPECT_TRUE(log().contains("SYS.DAT")) << log().toStdString();
    EXPECT_TRUE(log().contains("     1 Files added.")) << log().toStdString();
}

// A full disk while the archive is written ends the run as a full disk during a copy does.
TEST_F(ArchiveEndToEnd, AFullDiskGivesExitCodeTwo)
{
    settings("CompressExpand=0\n");
    writeFile(home + "/src/BIG.BIN", incompressibleBytes(1 << 20, 11));
    EXPECT_EQ(runOnce(512), 2) << log().toStdString();
    EXPECT_FALSE(QFileInfo::exists(home + "/dst/dst.ZIP"));
    EXPECT_TRUE(log().contains("Not Compressed:")) << log().toStdString();
}
