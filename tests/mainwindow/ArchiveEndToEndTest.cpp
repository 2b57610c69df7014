// Unattended runs with compression options in the settings file, as a scheduler starts them:
// two or three runs in a row, judged by the archive, the log and the exit code.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/xattr.h>

namespace {

const QDateTime kStamp(QDate(2023, 3, 4), QTime(5, 6, 8));

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.flush();
    file.setFileTime(kStamp, QFileDevice::FileModificationTime);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program copied into a folder of its own, with its settings file there.
class ArchiveEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_base.isValid());
        home = m_base.filePath("home");
        bin = m_base.filePath("bin");
        QDir().mkpath(home + "/src");
        QDir().mkpath(home + "/dst");
        QDir().mkpath(bin);
        ASSERT_TRUE(QFile::copy(KORAVINE_BINARY, bin + "/koravine"));
        QFile::setPermissions(bin + "/koravine",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void settings(const QByteArray &compression, const QByteArray &fileOptions = {})
    {
        QFile file(bin + "/KV30.INI");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Application Options]\r\nSaveSettingsOnExit=0\r\n"
                   "[Report Options]\r\nListUnMatchedFiles=1\r\nReportLogOverwrite=1\r\n"
                   "[Compression Options]\r\nUse Compression=1\r\n"
                   + compression
                   + "[File Options]\r\nCreateSubFolderOption=0\r\nIncludeSubFolderOption=0\r\n"
                     "DeleteUnmatched=1\r\nDeleteUnmatchedWarningDelay=0\r\n"
                   + fileOptions);
    }

    // One run; limitKb, when given, limits the size of every file it writes.
    int runOnce(int limitKb = 0)
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home);
        environment.insert("XDG_DATA_HOME", home + "/.local/share");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        const QStringList arguments = {home + "/src", home + "/dst", "AUTORUN", "MIN"};
        if (limitKb > 0) {
            // Writes beyond the limit fail with EFBIG, as a full disk fails with ENOSPC.
            program.start("sh", QStringList{"-c",
                                            "trap '' XFSZ; ulimit -f " + QString::number(limitKb)
                                                + "; exec \"$0\" \"$@\"",
                                            bin + "/koravine"}
                                    + arguments);
        } else {
            program.start(bin + "/koravine", arguments);
        }
        EXPECT_TRUE(program.waitForFinished(60000));
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    QString log() { return QString::fromUtf8(readFile(bin + "/Koravine.Log")); }

    // The archive's names by Python's zipfile, which must also read every entry back.
    QStringList entries(const QString &archive)
    {
        QProcess python;
        python.start("python3",
                     {"-c",
                      "import sys, zipfile\n"
                      "z = zipfile.ZipFile(sys.argv[1])\n"
                      "assert z.testzip() is None\n"
                      "print('\\n'.join(sorted(z.namelist())))\n",
                      archive});
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        QProcess unzip;
        unzip.start("unzip", {"-tq", archive});
        EXPECT_TRUE(unzip.waitForFinished(60000));
        EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
        return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_base;
    QString home;
    QString bin;
};

} // namespace

// "Compress Target" with "Delete Unmatched": names beyond ASCII and names with ':' keep their
// entries run after run.
TEST_F(ArchiveEndToEnd, CompressTargetKeepsEveryEntryRunAfterRun)
{
    settings("CompressExpand=0\r\n");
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
    QProcess unzip;
    unzip.start("unzip", {"-p", archive, "b.txt"});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    EXPECT_EQ(unzip.readAllStandardOutput(), "plain b");
}

// A system file the listing passes ("System" on, "Hidden" off) but the kit passes over ends the
// run "completed with failures", and the log names it.
TEST_F(ArchiveEndToEnd, AFileThatDidNotReachTheArchiveGivesExitCodeThree)
{
    settings("CompressExpand=0\r\n", "CheckSystem=1\r\nCheckHidden=0\r\n");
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
    settings("CompressExpand=0\r\n");
    QByteArray noise(1 << 20, Qt::Uninitialized);
    quint32 state = 11;
    for (char &c : noise) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 24);
    }
    writeFile(home + "/src/BIG.BIN", noise);
    EXPECT_EQ(runOnce(512), 2) << log().toStdString();
    EXPECT_FALSE(QFileInfo::exists(home + "/dst/dst.ZIP"));
    EXPECT_TRUE(log().contains("Not Compressed:")) << log().toStdString();
}
