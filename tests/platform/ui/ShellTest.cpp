/*
 * Tests Shell in two ways. With a Shell::Recorder alive, requests end up in its list and get its
 * fixed answer; without one, programs are really started. For the second way the ShellStart
 * fixture writes scripts into a temporary folder, and as a started program runs on its own, the
 * test polls for the file that it writes.
 */
#include "platform/ui/Shell.h"

#include "support/HookRecorders.h"
#include "support/QtPrinters.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(Shell, RecorderTakesRequestsInsteadOfTheDesktop)
{
    // Answers false to its requests. While the inner recorder lives it receives nothing, so its
    // list holds just the one request made after the inner scope.
    Shell::Recorder outer(false);
    {
        Shell::Recorder recorder;
        EXPECT_TRUE(Shell::startProgram("/opt/tools/SETUP.BAT", {"-q"}));
        EXPECT_TRUE(Shell::openTextFile("/home/ann/Koravine.Log"));
        EXPECT_TRUE(Shell::openDocument("/home/ann/REPORT.TXT"));
        EXPECT_EQ(
            recorder.requests(),
            QList<Shell::Request>({{Shell::Action::StartProgram, "/opt/tools/SETUP.BAT", {"-q"}},
                                   {Shell::Action::OpenTextFile, "/home/ann/Koravine.Log", {}},
                                   {Shell::Action::OpenDocument, "/home/ann/REPORT.TXT", {}}}));
    }
    EXPECT_FALSE(Shell::openDocument("/home/ann/REPORT.TXT"));
    EXPECT_EQ(outer.requests().size(), 1);
}

class ShellStart : public ::testing::Test
{
protected:
    QString writeScript(const QByteArray &body, QFileDevice::Permissions permissions)
    {
        // The blank in the name shows whether the path is passed on as a single word.
        const QString path = m_folder.filePath("run me.sh");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
        file.close();
        file.setPermissions(permissions);
        return path;
    }

    // The started program runs on its own; wait for what it writes.
    QByteArray waitForFile(const QString &path)
    {
        // Gives up after ten seconds, so a program that never starts fails the test instead of
        // hanging it.
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = file.readAll();
                // The file exists before it is complete; the END line, written last, marks it as
                // finished.
                if (bytes.endsWith("END\n"))
                    return bytes;
            }
            QThread::msleep(20);
        }
        return {};
    }

    QTemporaryDir m_folder;
};

TEST_F(ShellStart, RunsTheProgramWithItsArgumentsTakenLiterally)
{
    // The script writes to a relative path, and the test looks for the file in m_folder, so the
    // program must start in the folder of its script.
    const QString script =
        writeScript("#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" END > args.txt\n",
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A shell would split the first at its blank, run the second as a command and expand the
    // third.
    const QStringList arguments{"C:\\DATA\\A B.TXT", "; touch injected", "$(id)"};

    ASSERT_TRUE(Shell::startProgram(script, arguments));
    const QByteArray written = waitForFile(m_folder.filePath("args.txt"));
    EXPECT_EQ(written, (QStringList{m_folder.path()} + arguments).join('\n').toUtf8() + "\nEND\n");
    EXPECT_FALSE(QFile::exists(m_folder.filePath("injected")));
}

TEST_F(ShellStart, RefusesWhatIsNoExecutableFile)
{
    const QString script =
        writeScript("#!/bin/sh\ntouch started\n", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_FALSE(Shell::startProgram(script));
    EXPECT_FALSE(Shell::startProgram(m_folder.filePath("missing")));
    // A folder can carry execute permission, so that alone must not be enough to start something.
    EXPECT_FALSE(Shell::startProgram(m_folder.path()));
    EXPECT_FALSE(Shell::openDocument(m_folder.filePath("missing.txt")));
    EXPECT_FALSE(Shell::openTextFile(m_folder.filePath("missing.log")));
}

} // namespace
