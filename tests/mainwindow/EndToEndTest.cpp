#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes, const QDateTime &time)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.flush();
    file.setFileTime(time, QFileDevice::FileModificationTime);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The program as a scheduler starts it: host paths, AUTORUN and MIN, then its exit code.
TEST(EndToEnd, UnattendedRunFromTheCommandLine)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString home = base.filePath("home");
    const QString bin = base.filePath("bin");
    QDir().mkpath(home);
    QDir().mkpath(bin);
    // A copy of the program, so its settings and logs stay in this folder.
    ASSERT_TRUE(QFile::copy(KORAVINE_BINARY, bin + "/koravine"));
    QFile::setPermissions(bin + "/koravine", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile settings(bin + "/KV30.INI");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[File Options]\r\nCreateSubFolderOption=0\r\nIncludeSubFolderOption=1\r\n");
    settings.close();

    const QDateTime stamp(QDate(2023, 3, 4), QTime(5, 6, 8));
    writeFile(home + "/src/top.txt", "top", stamp);
    writeFile(home + "/src/sub/deep.txt", "deep", stamp);
    writeFile(home + "/dst/top.txt", "older", stamp.addDays(-1));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("XDG_DATA_HOME", home + "/.local/share");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(bin + "/koravine", {home + "/src", home + "/dst", "AUTORUN", "MIN"});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    EXPECT_EQ(readFile(home + "/dst/top.txt"), "top");
    EXPECT_EQ(readFile(home + "/dst/sub/deep.txt"), "deep");
    EXPECT_EQ(QFileInfo(home + "/dst/sub/deep.txt").lastModified(), stamp);
    const QString log = QString::fromUtf8(readFile(bin + "/Koravine.Log"));
    EXPECT_TRUE(log.contains("Synchronization Started: "));
    EXPECT_TRUE(log.contains("Synchronization Completed: "));
    EXPECT_TRUE(log.contains("     1 Files added."));

    // A target that does not exist refuses the run and says so.
    program.start(bin + "/koravine", {home + "/src", home + "/missing", "AUTORUN"});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains("Target folder not found"));
    EXPECT_FALSE(QFileInfo::exists(home + "/missing"));
}
