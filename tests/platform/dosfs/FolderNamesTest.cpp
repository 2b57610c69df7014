#include "platform/dosfs/FolderNames.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/FaultInjection.h"
#include "platform/dosfs/HostFile.h"
#include "platform/dosfs/WholeFileWriter.h"

#include "support/FileBuilder.h"
#include "support/ScopedHook.h"
#include "support/TempDrives.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace DosFs;
using namespace std::chrono_literals;

qint64 nanoseconds(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// Another program's write: straight to the host, past every DosFs call.
void createBehindOurBack(const QString &hostPath)
{
    const int fd = ::open(QFile::encodeName(hostPath).constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0) << qPrintable(hostPath);
    ::close(fd);
}

class KeptFolderNames : public ::testing::Test
{
protected:
    // Folders made by a test are kept at once; the clock only has to pass their stamps.
    KeptFolderNames()
        : settled(DosFs::FolderNames::settledAfter, DosFs::FolderNames::setSettledAfter, 0ms)
    {
    }

    QString host(const char *dosPath) const { return drives.hostPath(QString::fromUtf8(dosPath)); }

    // Waits until the file system's clock has passed the folder's stamp, so that any change to
    // it from now on shows in the stamp, as it does for a folder left alone for a while.
    void settle(const QString &hostFolder)
    {
        struct stat folder;
        ASSERT_EQ(::stat(QFile::encodeName(hostFolder).constData(), &folder), 0);
        const qint64 stamp = std::max(nanoseconds(folder.st_mtim), nanoseconds(folder.st_ctim));
        const QString probe = scratch.filePath(QStringLiteral("probe"));
        for (int attempt = 0; attempt < 10000; ++attempt) {
            createBehindOurBack(probe);
            ::utimensat(AT_FDCWD, QFile::encodeName(probe).constData(), nullptr, 0);
            struct stat touched;
            ASSERT_EQ(::stat(QFile::encodeName(probe).constData(), &touched), 0);
            if (nanoseconds(touched.st_ctim) > stamp)
                return;
            std::this_thread::sleep_for(1ms);
        }
        FAIL() << "the file system's clock did not move";
    }

    TempDrives drives;
    QTemporaryDir scratch;
    ScopedHook<std::chrono::milliseconds> settled;
};

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// Whatever changes a kept folder - another program or a write of ours - is seen by the next
// look-up; only an unchanged folder answers from what was kept.
TEST_F(KeptFolderNames, EveryChangeOfAKeptFolderIsSeen)
{
    struct Case
    {
        const char *what;
        std::function<void(const QString &folder)> change;
        const char *lookedFor;
        QStringList found;
        bool fromKept;
    };
    const QList<Case> cases = {
        {"nothing changed", [](const QString &) {}, "A.TXT", {"a.txt"}, true},
        {"another program made a name",
         [](const QString &f) { createBehindOurBack(f + "/B.TXT"); },
         "b.txt",
         {"B.TXT"},
         false},
        {"another program made a case twin",
         [](const QString &f) { createBehindOurBack(f + "/A.TXT"); },
         "a.txt",
         {"A.TXT", "a.txt"},
         false},
        {"another program deleted a name",
         [](const QString &f) { ::unlink(QFile::encodeName(f + "/a.txt").constData()); },
         "A.TXT",
         {},
         false},
        {"the folder was replaced at its path",
         [](const QString &f) {
             QDir().rename(f, f + ".old");
             QDir().mkpath(f);
             createBehindOurBack(f + "/A.Txt");
         },
         "a.txt",
         {"A.Txt"},
         false},
        {"we deleted a name",
         [](const QString &) { EXPECT_TRUE(deleteFile(QStringLiteral("C:\\F\\a.txt"))); },
         "A.TXT",
         {},
         false},
        {"we renamed a name",
         [](const QString &) {
             EXPECT_TRUE(
                 renameFile(QStringLiteral("C:\\F\\a.txt"), QStringLiteral("C:\\F\\b.txt")));
         },
         "B.TXT",
         {"b.txt"},
         false},
        {"we made a folder",
         [](const QString &) { EXPECT_TRUE(createDirectory(QStringLiteral("C:\\F\\Sub"))); },
         "SUB",
         {"Sub"},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = host("C:\\F");
        QDir(folder).removeRecursively();
        QDir(folder + ".old").removeRecursively();
        makeFile(QStringLiteral("C:\\F\\a.txt"));
        makeFile(QStringLiteral("C:\\F\\Keep.doc"));
        settle(folder);

        const FolderNamesScope scope;
        EXPECT_EQ(Host::caseMatches(folder, QStringLiteral("KEEP.DOC")), QStringList{"Keep.doc"});
        c.change(folder);
        const int answered = DosFs::FolderNames::answered();
        EXPECT_EQ(sorted(Host::caseMatches(folder, QString::fromUtf8(c.lookedFor))), c.found);
        EXPECT_EQ(DosFs::FolderNames::answered() - answered, c.fromKept ? 1 : 0);
    }
}

// A write of ours that can add, remove or rename a name forgets every folder kept, wherever it
// writes: the file system's stamp is not all that tells.
TEST_F(KeptFolderNames, AWriteOfOursAnywhereForgetsWhatWasKept)
{
    const struct
    {
        const char *what;
        std::function<bool()> write;
    } cases[] = {
        {"a folder made",
         [] {
             return createDirectory(QStringLiteral("C:\\O\\New"));
         }},
        {"a folder removed",
         [] {
             return removeDirectory(QStringLiteral("C:\\O\\Empty"));
         }},
        {"a file deleted",
         [] {
             return deleteFile(QStringLiteral("C:\\O\\f.txt"));
         }},
        {"a file renamed",
         [] {
             return renameFile(QStringLiteral("C:\\O\\f.txt"), QStringLiteral("C:\\O\\g.txt"));
         }},
        {"a file written whole",
         [] {
             QString error;
             return writeWholeFile(QStringLiteral("C:\\O\\w.txt"), "w", false, &error);
         }},
    };
    makeFile(QStringLiteral("C:\\K\\k.txt"));
    const QString kept = host("C:\\K");
    settle(kept);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(host("C:\\O")).removeRecursively();
        makeFile(QStringLiteral("C:\\O\\f.txt"));
        QDir().mkpath(host("C:\\O\\Empty"));
        const FolderNamesScope scope;
        Host::readFolder(kept);
        int answered = DosFs::FolderNames::answered();
        Host::readFolder(kept);
        EXPECT_EQ(DosFs::FolderNames::answered() - answered, 1);
        EXPECT_TRUE(c.write());
        answered = DosFs::FolderNames::answered();
        EXPECT_EQ(Host::readFolder(kept).names, QStringList{"k.txt"});
        EXPECT_EQ(DosFs::FolderNames::answered() - answered, 0);
    }
}

// The look-ups of DOS paths give from kept names what they give from the disk, case twins
// included: two names a case apart are never taken for one.
TEST_F(KeptFolderNames, LookUpsAnswerAsTheDiskDoes)
{
    makeFile(QStringLiteral("C:\\T\\a.txt"), {.content = "lower"});
    makeFile(QStringLiteral("C:\\T\\A.TXT"), {.content = "upper"});
    makeFile(QStringLiteral("C:\\T\\Only.doc"));
    makeFile(QStringLiteral("C:\\T\\T.ZIP"));
    makeFile(QString::fromUtf8("C:\\T\\\u00e9t\u00e9.txt"));
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(host("C:\\T") + "/dangling").constData()), 0);
    settle(host("C:\\T"));

    struct Answers
    {
        QString twin;
        QString other;
        QString missing;
        bool onlyExists = false;
        bool archiveExists = false;
        bool keepsCase = false;
        QString dangling; // a link that leads nowhere, named in another case
        bool danglingIsFile = true;
        QString asciiLetterFolded; // é and É are two letters: only ASCII ones fold
        QString accentNotFolded;
        bool operator==(const Answers &) const = default;
    };
    const auto answers = [] {
        return Answers{resolveForRead(QStringLiteral("C:\\T\\a.TXT")),
                       resolveForRead(QStringLiteral("C:\\t\\ONLY.DOC")),
                       resolveForRead(QStringLiteral("C:\\T\\None.txt")),
                       fileExists(QStringLiteral("C:\\T\\only.DOC")),
                       fileExists(QStringLiteral("C:\\T\\t.zip")),
                       folderKeepsCase(QStringLiteral("C:\\T")),
                       resolveForRead(QStringLiteral("C:\\T\\DANGLING")),
                       fileExists(QStringLiteral("C:\\T\\Dangling")),
                       resolveForRead(QString::fromUtf8("C:\\T\\\u00e9T\u00e9.txt")),
                       resolveForRead(QString::fromUtf8("C:\\T\\\u00c9t\u00c9.txt"))};
    };
    const Answers fromDisk = answers();
    EXPECT_EQ(fromDisk.twin, host("C:\\T") + "/a.TXT");
    EXPECT_EQ(fromDisk.other, host("C:\\T") + "/Only.doc");
    EXPECT_TRUE(fromDisk.onlyExists && fromDisk.archiveExists && fromDisk.keepsCase);
    EXPECT_EQ(fromDisk.dangling, host("C:\\T") + "/dangling");
    EXPECT_FALSE(fromDisk.danglingIsFile);
    EXPECT_EQ(fromDisk.asciiLetterFolded, host("C:\\T") + QString::fromUtf8("/\u00e9t\u00e9.txt"));
    EXPECT_EQ(fromDisk.accentNotFolded, host("C:\\T") + QString::fromUtf8("/\u00c9t\u00c9.txt"));

    const FolderNamesScope scope;
    EXPECT_EQ(Host::readFolder(host("C:\\T")).names.size(), 6);
    const int answered = DosFs::FolderNames::answered();
    EXPECT_TRUE(answers() == fromDisk);
    EXPECT_GE(DosFs::FolderNames::answered() - answered, 4);
}

// Names are kept only where a change would show: not for a folder changed just before it was
// read, not without a scope, not for a reader on another thread; and a folder that cannot be
// read fails inside a scope as outside.
TEST_F(KeptFolderNames, KeepsOnlyWhatAChangeWouldShow)
{
    makeFile(QStringLiteral("C:\\K\\k.txt"));
    const QString folder = host("C:\\K");
    const auto readTwice = [&] {
        const int answered = DosFs::FolderNames::answered();
        Host::readFolder(folder);
        Host::caseMatches(folder, QStringLiteral("K.TXT"));
        return DosFs::FolderNames::answered() - answered;
    };
    {
        const ScopedHook unsettled(DosFs::FolderNames::settledAfter,
                                   DosFs::FolderNames::setSettledAfter, 1h);
        const FolderNamesScope scope;
        EXPECT_EQ(readTwice(), 0) << "a folder changed within the settling time";
    }
    settle(folder);
    EXPECT_EQ(readTwice(), 0) << "no scope";
    {
        const FolderNamesScope scope;
        int answeredThere = -1;
        std::thread reader([&] { answeredThere = readTwice(); });
        reader.join();
        EXPECT_EQ(answeredThere, 0) << "another thread";
        EXPECT_EQ(readTwice(), 1) << "the scope's own thread";
        {
            const FolderNamesScope inner;
            EXPECT_EQ(readTwice(), 2) << "a scope inside one shares its names";
        }
        const ScopedHook locked(setFolderReadFault, [](const QString &) { return EACCES; });
        EXPECT_EQ(Host::readFolder(folder).error, EACCES);
        EXPECT_TRUE(Host::caseMatches(folder, QStringLiteral("K.TXT")).isEmpty());
    }
    EXPECT_EQ(readTwice(), 0) << "after the scope";
}

} // namespace
