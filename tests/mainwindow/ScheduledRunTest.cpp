#include "ProgramProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QDateTime kStamp(QDate(2023, 3, 4), QTime(5, 6, 8));

// A program, a source with one file and an empty target, no sub-folder made in the target.
class ScheduledRun : public ::testing::Test
{
protected:
    ScheduledRun()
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
TEST_F(ScheduledRun, PerFileLogLinesCarrySizeDateAndTime)
{
    program.setEnvironment("LC_ALL", "en_US.UTF-8");
    const ProgramProcess::Result result = run();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    const QString expected = QStringLiteral("  Added: top.txt   ") + "\t\t"
                             + QStringLiteral("9").rightJustified(9) + "\t"
                             + QStringLiteral("3/4/23").rightJustified(9) + "\t"
                             + QStringLiteral("5:06:08 AM").rightJustified(12);
    EXPECT_TRUE(program.log().contains(expected + "\r\n")) << expected.toStdString() << "\n"
                                                           << program.log().toStdString();
}

// Only a regular file is read as the settings file: a FIFO would hang start-up and a link to
// a device would fill the memory. The file in its place is left alone.
TEST_F(ScheduledRun, SettingsFileThatIsNoRegularFileIsNotRead)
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

namespace {

// Whether the process has its own handler for the signal yet (its SigCgt mask in /proc).
bool catches(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

bool waitFor(const std::function<bool()> &condition)
{
    for (int i = 0; i < 3000; ++i) {
        if (condition())
            return true;
        QThread::msleep(10);
    }
    return false;
}

} // namespace

// A signal is a confirmed Stop without the question: a run waiting in the deletion countdown
// deletes nothing, its log says "Stopped", and the program ends with 2 at once.
TEST_F(ScheduledRun, TerminationSignalStopsTheRunAndEndsTheProgram)
{
    const struct
    {
        const char *name;
        int signal;
        QStringList extra;
        QByteArray settings;
        bool runs; // the run starts (no start countdown)
    } cases[] = {
        {"SIGTERM in the deletion countdown",
         SIGTERM,
         {},
         "[File Options]\nCreateSubFolderOption=0\nDeleteUnmatched=1\n"
         "DeleteUnmatchedWarningDelay=120\n[Report Options]\nListUnMatchedFiles=1\n",
         true},
        {"SIGINT in the start countdown",
         SIGINT,
         {"D100"},
         "[File Options]\nCreateSubFolderOption=0\n",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(target + "/top.txt");
        QFile::remove(program.bin() + "/Koravine.Log");
        ProgramProcess::writeFile(target + "/unmatched.txt", "keep me", kStamp);
        program.writeSettings(c.settings);
        std::unique_ptr<QProcess> process(
            program.start(QStringList{source, target, "AUTORUN", "MIN"} + c.extra));
        const qint64 pid = process->processId();
        ASSERT_TRUE(waitFor([&] { return catches(pid, c.signal); }));
        if (c.runs) {
            ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(target + "/top.txt"); }));
        }
        ::kill(pid_t(pid), c.signal);
        ASSERT_TRUE(process->waitForFinished(20000)) << "the program stayed open";
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 2);
        EXPECT_EQ(ProgramProcess::readFile(target + "/unmatched.txt"), "keep me");
        if (c.runs) {
            EXPECT_TRUE(program.log().contains("Synchronization Stopped: "))
                << program.log().toStdString();
        } else {
            EXPECT_FALSE(QFileInfo::exists(target + "/top.txt"));
        }
    }
}

// The temporary file a killed copy left is removed by the next run in its folder; one that a
// running copy holds locked stays.
TEST_F(ScheduledRun, NextRunRemovesTemporariesAKilledRunLeft)
{
    const QString left = target + "/.~kv0123456789ab.tmp";
    const QString held = target + "/.~kvabcdef012345.tmp";
    const QString alike = target + "/.~kvnot-ours.tmp";
    for (const QString &path : {left, held, alike})
        ProgramProcess::writeFile(path, "partial copy", kStamp);
    QFile holder(held);
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);

    const ProgramProcess::Result result = run();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo::exists(held));
    EXPECT_TRUE(QFileInfo::exists(alike));
    EXPECT_EQ(ProgramProcess::readFile(target + "/top.txt"), "top bytes");
}

// A file dated before 1980 is copied with 1980 and leaves its note, which is no failure.
TEST_F(ScheduledRun, FileBefore1980GetsItsNote)
{
    ProgramProcess::writeFile(source + "/old.txt", "seventies",
                              QDateTime(QDate(1975, 6, 1), QTime(12, 0)));
    const ProgramProcess::Result result = run();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(ProgramProcess::readFile(target + "/old.txt"), "seventies");
    EXPECT_EQ(QFileInfo(target + "/old.txt").lastModified().date(), QDate(1980, 1, 1));
    EXPECT_TRUE(
        program.log().contains("old.txt  Date stamp is older than 1980!  Using date: 1980."))
        << program.log().toStdString();
}

// A stored date that cannot be read never holds a scheduled run at a warning nobody answers.
TEST_F(ScheduledRun, UnreadableStoredDateWarnsInTheErrorLogOnly)
{
    program.writeSettings("[File Options]\nCreateSubFolderOption=0\nUseDatesAll=0\n"
                          "UseDatesFromTo=1\nUseDateFrom=1/1/80\n");
    const ProgramProcess::Result result = run();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(ProgramProcess::readFile(target + "/top.txt"), "top bytes");
    EXPECT_TRUE(program.errorLog().contains("dates are now being stored as integers"))
        << program.errorLog().toStdString();
}
