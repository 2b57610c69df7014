#include "ProgramProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QDateTime kStamp(QDate(2023, 3, 4), QTime(5, 6, 8));

// A program, a source with one file and an empty target, no sub-folder made in the target.
class UnattendedRun : public ::testing::Test
{
protected:
    UnattendedRun()
    {
        program.writeSettings("[File Options]\nCreateSubFolderOption=0\n");
        ProgramProcess::writeFile(source + "/top.txt", "top bytes", kStamp);
        QDir().mkpath(target);
    }

    ProgramProcess::Result run() { return program.run({source, target, "AUTORUN", "MIN"}); }

    ProgramProcess program;
    const QString source = program.home() + "/src";
    const QString target = program.home() + "/dst";
};

} // namespace

// The per-file lines carry the size, date and time of the file they report.
TEST_F(UnattendedRun, PerFileLogLinesCarrySizeDateAndTime)
{
    program.setEnvironment("LC_ALL", "en_US.UTF-8");
    const ProgramProcess::Result result = run();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    const QString expected = QStringLiteral("  Added: top.txt   ") + "\t\t"
        + QStringLiteral("9").rightJustified(9) + "\t" + QStringLiteral("3/4/23").rightJustified(9)
        + "\t" + QStringLiteral("5:06:08 AM").rightJustified(12);
    EXPECT_TRUE(program.log().contains(expected + "\r\n"))
        << expected.toStdString() << "\n" << program.log().toStdString();
}

// Only a regular file is read as the settings file: a FIFO would hang start-up and a link to
// a device would fill the memory. The file in its place is left alone.
TEST_F(UnattendedRun, SettingsFileThatIsNoRegularFileIsNotRead)
{
    const QString settings = program.bin() + "/KV30.INI";
    const QByteArray settingsName = QFile::encodeName(settings);
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link to /dev/zero");
        QFile::remove(settings);
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        if (fifo)
            ASSERT_EQ(::mkfifo(settingsName.constData(), 0644), 0);
        else
            ASSERT_EQ(::symlink("/dev/zero", settingsName.constData()), 0);
        const ProgramProcess::Result result = run();
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        // The defaults hold: the copy goes into target\src.
        EXPECT_EQ(ProgramProcess::readFile(target + "/src/top.txt"), "top bytes");
        struct stat status;
        ASSERT_EQ(::lstat(settingsName.constData(), &status), 0);
        EXPECT_TRUE(fifo ? S_ISFIFO(status.st_mode) : S_ISLNK(status.st_mode));
    }
}
