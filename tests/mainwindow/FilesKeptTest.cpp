// Unattended runs that must never lose a file, started as a process the way a scheduler
// starts them, with the trees checked byte for byte afterwards.
#include "UnattendedRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using Tree = QMap<QString, QByteArray>;

// Delete Unmatched and Replicate Folders over a whole tree, with the unmatched list on.
const QStringList kReplicate{QStringLiteral("IncludeSubFolderOption=1"),
                             QStringLiteral("DeleteUnmatched=1"),
                             QStringLiteral("ReplicateFolders=1")};
const QStringList kListUnmatched{QStringLiteral("ListUnMatchedFiles=1"),
                                 QStringLiteral("UseReportForm=1")};

class FilesKept : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(run.isValid()); }

    QString home(const QString &relative) const { return run.home() + QLatin1Char('/') + relative; }

    UnattendedRun run;
};

} // namespace

TEST_F(FilesKept, AnUnattendedRunWithoutATargetRunsNowhere)
{
    run.writeSettings(kReplicate, kListUnmatched);
    writeTestFile(home("src/a.txt"), "a");
    writeTestFile(home("victim/keep.txt"), "keep");
    writeTestFile(home("victim/sub/deep.txt"), "deep");
    const Tree before = UnattendedRun::tree(home("victim"));

    const QStringList cases[] = {{home("src"), "AUTORUN", "MIN"}, {home("src"), "AUTORUN"}};
    for (const QStringList &words : cases) {
        const UnattendedRun::Result result = run.run(words, home("victim"));
        EXPECT_EQ(result.exitCode, 1) << words.join(' ').toStdString();
        EXPECT_TRUE(result.standardError.contains("No target folder given for: C:\\src"))
            << result.standardError.toStdString();
        EXPECT_EQ(UnattendedRun::tree(home("victim")), before);
        EXPECT_TRUE(run.errorLog().contains("No target folder given for: C:\\src"));
    }
}

// A colon below the root is part of a name: the folder is made, filled and kept.
TEST_F(FilesKept, AColonInAFolderNameIsAName)
{
    run.writeSettings(kReplicate, kListUnmatched);
    writeTestFile(home("src/a:b/f.txt"), "new", 1);
    writeTestFile(home("src/top.txt"), "top", 1);
    for (const bool targetThere : {false, true}) {
        QDir(home("dst")).removeRecursively();
        QDir().mkpath(home("dst"));
        if (targetThere)
            writeTestFile(home("dst/a:b/f.txt"), "old", 5);
        const UnattendedRun::Result result = run.run({home("src"), home("dst"), "AUTORUN", "MIN"});
        EXPECT_EQ(result.exitCode, 0) << targetThere << result.standardError.toStdString();
        EXPECT_EQ(UnattendedRun::tree(home("dst")),
                  (Tree{{"a:b", "<dir>"}, {"a:b/f.txt", "new"}, {"top.txt", "top"}}))
            << targetThere;
        EXPECT_TRUE(run.syncLog().contains("Synchronization Completed: ")) << targetThere;
    }
}

// Only ASCII letters fold, in the comparison and in every look-up: Ärger and ärger are two
// folders, and the copy goes where the comparison said.
TEST_F(FilesKept, NamesFoldByOneRuleEverywhere)
{
    run.writeSettings(kReplicate, kListUnmatched);
    writeTestFile(home("src/Ärger/u.txt"), "new", 1);
    writeTestFile(home("dst/ärger/u.txt"), "old", 5);
    const UnattendedRun::Result result = run.run({home("src"), home("dst"), "AUTORUN", "MIN"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(UnattendedRun::tree(home("dst")), (Tree{{"Ärger", "<dir>"}, {"Ärger/u.txt", "new"}}));
    EXPECT_TRUE(run.syncLog().contains("  Added: u.txt"));
}

// Stamps of 2044 on are negative numbers but later days: a target dated 2050 is newer than
// its source and stays, and a source dated 2050 updates its target.
TEST_F(FilesKept, FilesDatedFrom2044OnAreTheNewest)
{
    constexpr int kDaysTo2050 = -24 * 366;
    run.writeSettings(kReplicate, kListUnmatched);
    writeTestFile(home("src/kept.txt"), "older source", 10);
    writeTestFile(home("dst/kept.txt"), "target of 2050", kDaysTo2050);
    writeTestFile(home("src/new.txt"), "source of 2050", kDaysTo2050);
    writeTestFile(home("dst/new.txt"), "older target", 10);
    const UnattendedRun::Result result = run.run({home("src"), home("dst"), "AUTORUN", "MIN"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(UnattendedRun::tree(home("dst")),
              (Tree{{"kept.txt", "target of 2050"}, {"new.txt", "source of 2050"}}));
    EXPECT_TRUE(run.syncLog().contains("Updated: new.txt"));
    EXPECT_FALSE(run.syncLog().contains("older than 1980"));
}

// Deleting a target file that shares its data with another name through a hard link leaves
// that other file as it was: read-only, with its attributes.
TEST_F(FilesKept, DeletingAHardLinkLeavesTheOtherNameAlone)
{
    run.writeSettings(kReplicate, kListUnmatched);
    writeTestFile(home("src/keep.txt"), "keep");
    writeTestFile(home("farm/snap.txt"), "snapshot");
    writeTestFile(home("farm/old/deep.txt"), "deep");
    const QByteArray attribute("0x21", 5); // archive and read-only, as Samba writes it
    const bool xattrs = ::setxattr(QFile::encodeName(home("farm/snap.txt")).constData(),
                                   "user.DOSATTRIB", attribute.constData(), 5, 0)
                        == 0;
    ::setxattr(QFile::encodeName(home("farm/old/deep.txt")).constData(), "user.DOSATTRIB",
               attribute.constData(), 5, 0);
    QDir().mkpath(home("dst/old"));
    // One unmatched file directly, one inside an unmatched folder.
    ASSERT_EQ(::link(QFile::encodeName(home("farm/snap.txt")).constData(),
                     QFile::encodeName(home("dst/snap.txt")).constData()),
              0);
    ASSERT_EQ(::link(QFile::encodeName(home("farm/old/deep.txt")).constData(),
                     QFile::encodeName(home("dst/old/deep.txt")).constData()),
              0);
    for (const char *file : {"farm/snap.txt", "farm/old/deep.txt"})
        ASSERT_EQ(::chmod(QFile::encodeName(home(file)).constData(), 0444), 0);

    const UnattendedRun::Result result = run.run({home("src"), home("dst"), "AUTORUN", "MIN"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(UnattendedRun::tree(home("dst")), (Tree{{"keep.txt", "keep"}}));
    for (const char *file : {"farm/snap.txt", "farm/old/deep.txt"}) {
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(home(file)).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u) << file;
        EXPECT_EQ(st.st_nlink, 1u) << file;
        if (xattrs) {
            char value[16] = {};
            EXPECT_EQ(::getxattr(QFile::encodeName(home(file)).constData(), "user.DOSATTRIB", value,
                                 sizeof(value)),
                      5)
                << file;
            EXPECT_STREQ(value, "0x21") << file;
        }
    }
    EXPECT_EQ(UnattendedRun::tree(home("farm")),
              (Tree{{"old", "<dir>"}, {"old/deep.txt", "deep"}, {"snap.txt", "snapshot"}}));
}

// A run never writes into, lists or deletes through a link below its target folder: the link
// is a clash with a message, and the run ends with failures.
TEST_F(FilesKept, ALinkBelowTheTargetIsNeverFollowed)
{
    run.writeSettings(kReplicate, kListUnmatched);
    const struct
    {
        const char *link;    // below dst
        const char *leadsTo; // below home
    } cases[] = {
        {"photos", "elsewhere"}, // outside both trees
        {"photos", "src/other"}, // into the source
    };
    for (const auto &c : cases) {
        for (const char *folder : {"src", "dst", "elsewhere"})
            QDir(home(folder)).removeRecursively();
        writeTestFile(home("src/photos/new.jpg"), "new");
        writeTestFile(home("src/other/o.txt"), "other");
        writeTestFile(home("elsewhere/mine.txt"), "mine");
        QDir().mkpath(home("dst"));
        ASSERT_TRUE(QFile::link(home(c.leadsTo), home("dst/") + c.link));
        const Tree source = UnattendedRun::tree(home("src"));
        const Tree elsewhere = UnattendedRun::tree(home("elsewhere"));

        const UnattendedRun::Result result = run.run({home("src"), home("dst"), "AUTORUN", "MIN"});
        EXPECT_EQ(result.exitCode, 3) << c.leadsTo << result.standardError.toStdString();
        EXPECT_EQ(UnattendedRun::tree(home("src")), source) << c.leadsTo;
        EXPECT_EQ(UnattendedRun::tree(home("elsewhere")), elsewhere) << c.leadsTo;
        const Tree target = UnattendedRun::tree(home("dst"));
        EXPECT_EQ(target.value("photos"), "-> " + QFile::encodeName(home(c.leadsTo))) << c.leadsTo;
        EXPECT_TRUE(run.syncLog().contains("Folder Link Not Followed: C:\\dst\\photos"))
            << c.leadsTo;
    }
}

// A target inside its source is never walked into: each run copies the source once, not the
// copies of the copies, and deletes nothing of the source; the run is still a clean one.
TEST_F(FilesKept, ATargetInsideItsSourceIsNotWalkedInto)
{
    run.writeSettings(kReplicate, kListUnmatched);
    writeTestFile(home("src/a.txt"), "a");
    writeTestFile(home("src/sub/b.txt"), "b");
    writeTestFile(home("src/backup/a.txt"), "a");
    for (int pass = 0; pass < 2; ++pass) {
        const UnattendedRun::Result result =
            run.run({home("src"), home("src/backup"), "AUTORUN", "MIN"});
        EXPECT_EQ(result.exitCode, 0) << pass << result.standardError.toStdString();
        EXPECT_EQ(UnattendedRun::tree(home("src")), (Tree{{"a.txt", "a"},
                                                          {"backup", "<dir>"},
                                                          {"backup/a.txt", "a"},
                                                          {"backup/sub", "<dir>"},
                                                          {"backup/sub/b.txt", "b"},
                                                          {"sub", "<dir>"},
                                                          {"sub/b.txt", "b"}}))
            << pass;
        EXPECT_TRUE(run.syncLog().contains("Target Folder Skipped:    C:\\src\\backup")) << pass;
    }
}

// The same target named through a link to it is the same folder.
TEST_F(FilesKept, ATargetInsideItsSourceIsKnownUnderAnotherName)
{
    run.writeSettings(kReplicate, kListUnmatched);
    writeTestFile(home("src/a.txt"), "a");
    QDir().mkpath(home("src/backup"));
    ASSERT_TRUE(QFile::link(home("src/backup"), home("backup-link")));
    const UnattendedRun::Result result =
        run.run({home("src"), home("backup-link"), "AUTORUN", "MIN"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(UnattendedRun::tree(home("src")),
              (Tree{{"a.txt", "a"}, {"backup", "<dir>"}, {"backup/a.txt", "a"}}));
    EXPECT_TRUE(run.syncLog().contains("Target Folder Skipped:    C:\\src\\backup"));
}

namespace {

bool setDosAttributes(const QString &hostPath, const char *value)
{
    return ::setxattr(QFile::encodeName(hostPath).constData(), "user.DOSATTRIB", value,
                      std::strlen(value) + 1, 0)
           == 0;
}

const QStringList kDeleteUnmatched{QStringLiteral("IncludeSubFolderOption=1"),
                                   QStringLiteral("DeleteUnmatched=1"),
                                   QStringLiteral("ReplicateFolders=0")};

} // namespace

// A target file whose source exists on disk is never deleted as unmatched, whatever the
// filters keep out of the source listing: the filter judges each side by its own file, so a
// target copy that passes while its source does not (a smaller old copy under a size limit,
// a copy without the attribute the source has) was taken for one without a source.
TEST_F(FilesKept, AFilteredSourceKeepsItsTargetCopy)
{
    const struct
    {
        const char *option;
        const char *source; // below src and dst
        QByteArray sourceBytes;
        QByteArray targetBytes;
        const char *sourceAttributes; // user.DOSATTRIB of the source, when set
        const char *targetAttributes; // and of the target
        bool sourceReadOnly = false;
    } cases[] = {
        {"MaxFileSize=1000", "big.dat", QByteArray(2000, 'n'), QByteArray(500, 'o'), nullptr,
         nullptr},
        {"MaxFileSize=1000", "sub/big.dat", QByteArray(2000, 'n'), QByteArray(500, 'o'), nullptr,
         nullptr},
        {"MinFileSize=100", "small.dat", QByteArray(50, 'n'), QByteArray(200, 'o'), nullptr,
         nullptr},
        {"CheckHidden=0", "shy.txt", "new", "old", "0x22", nullptr},
        {"CheckSystem=0", "sys.txt", "new", "old", "0x24", nullptr},
        {"CheckArchive=0", "backed.txt", "new", "old", nullptr, "0x0"},
        {"CheckReadOnly=0", "fixed.txt", "new", "old", nullptr, nullptr, true},
    };
    for (const auto &c : cases) {
        run.writeSettings(kDeleteUnmatched + QStringList{c.option}, kListUnmatched);
        QDir(home("src")).removeRecursively();
        QDir(home("dst")).removeRecursively();
        // A file beside it that passes every filter, so that the folder pair runs.
        const QString folder = QFileInfo(QString::fromLatin1(c.source)).path();
        for (const char *side : {"src/", "dst/"}) {
            const QString keep = home(side) + folder + QStringLiteral("/keep.txt");
            writeTestFile(keep, QByteArray(150, 'k'));
            if (c.targetAttributes)
                setDosAttributes(keep, c.targetAttributes);
        }
        writeTestFile(home("src/") + c.source, c.sourceBytes, 1);
        writeTestFile(home("dst/") + c.source, c.targetBytes, 5);
        if ((c.sourceAttributes && !setDosAttributes(home("src/") + c.source, c.sourceAttributes))
            || (c.targetAttributes
                && !setDosAttributes(home("dst/") + c.source, c.targetAttributes))) {
            std::printf("skipped %s: the temporary folder keeps no user attributes\n", c.option);
            continue;
        }
        if (c.sourceReadOnly)
            ::chmod(QFile::encodeName(home("src/") + c.source).constData(), 0444);
        const Tree before = UnattendedRun::tree(home("dst"));
        const UnattendedRun::Result result = run.run({home("src"), home("dst"), "AUTORUN", "MIN"});
        EXPECT_EQ(result.exitCode, 0) << c.option << result.standardError.toStdString();
        EXPECT_EQ(UnattendedRun::tree(home("dst")), before) << c.option << " " << c.source;
        EXPECT_FALSE(run.syncLog().contains("Deleted")) << c.option;
    }
}

// A "No Match" row whose target exists on disk (the filter hid it) is decided against that
// file: a newer target stays, an older one is updated, never replaced as "Added".
TEST_F(FilesKept, ATargetTheFilterHidesIsComparedOnDisk)
{
    const struct
    {
        const char *option;
        QByteArray sourceBytes;
        int sourceAge;
        QByteArray targetBytes;
        int targetAge;
        const char *targetAttributes;
        QByteArray expected;
        const char *logLine; // empty: no per-file line
    } cases[] = {
        {"MaxFileSize=100", QByteArray(50, 's'), 5, QByteArray(200, 't'), 1, nullptr,
         QByteArray(200, 't'), ""},
        {"CheckHidden=0", "older source", 5, "newer target", 1, "0x22", "newer target", ""},
        {"CheckHidden=0", "newer source", 1, "older target", 5, "0x22", "newer source",
         "Updated: a.txt"},
    };
    for (const auto &c : cases) {
        run.writeSettings({c.option});
        QDir(home("src")).removeRecursively();
        QDir(home("dst")).removeRecursively();
        writeTestFile(home("src/a.txt"), c.sourceBytes, c.sourceAge);
        writeTestFile(home("dst/a.txt"), c.targetBytes, c.targetAge);
        if (c.targetAttributes && !setDosAttributes(home("dst/a.txt"), c.targetAttributes)) {
            std::printf("skipped %s: the temporary folder keeps no user attributes\n", c.option);
            continue;
        }
        const UnattendedRun::Result result = run.run({home("src"), home("dst"), "AUTORUN", "MIN"});
        EXPECT_EQ(result.exitCode, 0) << c.option << result.standardError.toStdString();
        EXPECT_EQ(UnattendedRun::tree(home("dst")), (Tree{{"a.txt", c.expected}})) << c.option;
        EXPECT_FALSE(run.syncLog().contains("Added: a.txt")) << c.option;
        if (*c.logLine) {
            EXPECT_TRUE(run.syncLog().contains(c.logLine)) << c.option;
        }
    }
}

// Source entries the run passes over (a link to a folder, a FIFO, a name the platform cannot
// carry) still exist: their target counterparts stay, the run says so on the Messages page
// and in the log, and it ends with failures.
TEST_F(FilesKept, SourceEntriesPassedOverKeepTheirTargets)
{
    run.writeSettings(kReplicate, kListUnmatched);
    const struct
    {
        const char *what;
        QByteArray name; // the entry's bytes, in src and dst
        std::function<bool(const QByteArray &path)> makeSource;
    } cases[] = {
        {"a link to a folder", "photos",
         [&](const QByteArray &path) {
             writeTestFile(home("elsewhere/p.jpg"), "p");
             return ::symlink(QFile::encodeName(home("elsewhere")).constData(), path.constData())
                    == 0;
         }},
        {"a FIFO", "pipe",
         [](const QByteArray &path) {
             return ::mkfifo(path.constData(), 0644) == 0;
         }},
        {"a name that is no UTF-8", "caf\xe9.txt",
         [](const QByteArray &path) {
             const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
             return fd >= 0 && ::close(fd) == 0;
         }},
        {"a name with a backslash", "a\\b.txt",
         [](const QByteArray &path) {
             const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
             return fd >= 0 && ::close(fd) == 0;
         }},
    };
    for (const auto &c : cases) {
        for (const char *folder : {"src", "dst", "elsewhere"})
            QDir(home(folder)).removeRecursively();
        writeTestFile(home("src/keep.txt"), "k");
        writeTestFile(home("dst/keep.txt"), "k");
        const QByteArray sourcePath = QFile::encodeName(home("src")) + '/' + c.name;
        const QByteArray targetPath = QFile::encodeName(home("dst")) + '/' + c.name;
        ASSERT_TRUE(c.makeSource(sourcePath)) << c.what;
        if (c.name == "photos") {
            ASSERT_EQ(::mkdir(targetPath.constData(), 0755), 0);
            writeTestFile(home("dst/photos/p.jpg"), "p");
        } else {
            const int fd = ::open(targetPath.constData(), O_CREAT | O_WRONLY, 0644);
            ASSERT_GE(fd, 0) << c.what;
            ASSERT_EQ(::write(fd, "target", 6), 6);
            ::close(fd);
        }
        const Tree before = UnattendedRun::tree(home("dst"));

        const UnattendedRun::Result result = run.run({home("src"), home("dst"), "AUTORUN", "MIN"});
        EXPECT_EQ(result.exitCode, 3) << c.what << result.standardError.toStdString();
        EXPECT_EQ(UnattendedRun::tree(home("dst")), before) << c.what;
        struct stat st;
        EXPECT_EQ(::lstat(targetPath.constData(), &st), 0) << c.what;
        EXPECT_TRUE(run.syncLog().contains("Entry Passed Over:        C:\\src\\")) << c.what;
    }
}

// A source folder that can be read but not entered is no empty folder: its target tree stays.
// Permissions do not bind root, so the run is made as the unprivileged user nobody.
TEST_F(FilesKept, ASourceFolderThatCannotBeEnteredKeepsItsTargetTree)
{
    // Without root the bits bind the test's own user already.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot
        && (::getpwnam("nobody") == nullptr
            || QStandardPaths::findExecutable("setpriv").isEmpty())) {
        std::printf("skipped: no user nobody, or no setpriv, to run as\n");
        GTEST_SKIP() << "no user nobody, or no setpriv, to run as";
    }
    run.writeSettings(kReplicate, kListUnmatched);
    writeTestFile(home("src/keep.txt"), "k");
    writeTestFile(home("src/locked/f.txt"), "f");
    writeTestFile(home("dst/keep.txt"), "k");
    writeTestFile(home("dst/locked/f.txt"), "f");
    writeTestFile(home("dst/locked/deeper/g.txt"), "g");
    const Tree before = UnattendedRun::tree(home("dst"));
    ASSERT_EQ(::chmod(QFile::encodeName(home("src/locked")).constData(), 0644), 0);

    const UnattendedRun::Result result = run.run({home("src"), home("dst"), "AUTORUN", "MIN"}, {},
                                                 asRoot ? QStringLiteral("nobody") : QString());
    ::chmod(QFile::encodeName(home("src/locked")).constData(), 0755);
    EXPECT_EQ(result.exitCode, 3) << result.standardError.toStdString()
                                  << run.errorLog().toStdString();
    EXPECT_EQ(UnattendedRun::tree(home("dst")), before);
}

// Where the target's file system keeps case apart (ext4, the tests' own), names that differ
// only in case are two files and two folders: each source item goes under its own name, and
// the other stays unmatched.
TEST_F(FilesKept, OnAMediumThatKeepsCaseNamesDifferingInCaseAreTwo)
{
    run.writeSettings({QStringLiteral("IncludeSubFolderOption=1")}, kListUnmatched);
    writeTestFile(home("src/Report.doc"), "new report", 1);
    writeTestFile(home("dst/REPORT.DOC"), "old report", 5);
    writeTestFile(home("src/ReadMe"), "renamed", 5);
    writeTestFile(home("dst/README"), "newer", 1);
    writeTestFile(home("src/Dir/x.txt"), "x", 5);
    writeTestFile(home("src/DIR/y.txt"), "y", 5);
    writeTestFile(home("dst/Dir/x.txt"), "x", 5);

    const UnattendedRun::Result result = run.run({home("src"), home("dst"), "AUTORUN", "MIN"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(UnattendedRun::tree(home("dst")), (Tree{{"DIR", "<dir>"},
                                                      {"DIR/y.txt", "y"},
                                                      {"Dir", "<dir>"},
                                                      {"Dir/x.txt", "x"},
                                                      {"README", "newer"},
                                                      {"REPORT.DOC", "old report"},
                                                      {"ReadMe", "renamed"},
                                                      {"Report.doc", "new report"}}));
    const QString log = run.syncLog();
    EXPECT_TRUE(log.contains("  Added: Report.doc")) << log.toStdString();
    EXPECT_TRUE(log.contains("  Added: ReadMe")) << log.toStdString();
}

// Where the target's file system ignores case (an exFAT medium), names that differ only in
// case are one file: the match without regard to case updates it under its own name, and the
// unmatched deletion never deletes it. Source names that only a case apart tells apart cannot
// both go there: they are passed over with a message.
TEST_F(FilesKept, OnAMediumThatIgnoresCaseNamesDifferingInCaseAreOne)
{
    const ExfatMount medium(home("dst"));
    if (!medium.isMounted()) {
        std::printf("skipped: no exFAT medium: %s\n", qPrintable(medium.whyNot()));
        GTEST_SKIP() << medium.whyNot().toStdString();
    }
    run.writeSettings(kReplicate, kListUnmatched);
    writeTestFile(home("src/Report.doc"), "new report", 1);
    writeTestFile(home("dst/REPORT.DOC"), "old report", 5);
    writeTestFile(home("src/ReadMe"), "older", 5);
    writeTestFile(home("dst/README"), "newer", 1);
    writeTestFile(home("src/Photos/p.jpg"), "p", 5);
    writeTestFile(home("dst/PHOTOS/p.jpg"), "p", 5);
    writeTestFile(home("src/twin.txt"), "lower", 5);
    writeTestFile(home("src/TWIN.TXT"), "upper", 5);
    writeTestFile(home("src/Dir/x.txt"), "x", 5);
    writeTestFile(home("src/DIR/y.txt"), "y", 5);

    const UnattendedRun::Result result = run.run({home("src"), home("dst"), "AUTORUN", "MIN"});
    EXPECT_EQ(result.exitCode, 3) << result.standardError.toStdString();
    EXPECT_EQ(UnattendedRun::tree(home("dst")), (Tree{{"DIR", "<dir>"},
                                                      {"DIR/y.txt", "y"},
                                                      {"PHOTOS", "<dir>"},
                                                      {"PHOTOS/p.jpg", "p"},
                                                      {"README", "newer"},
                                                      {"REPORT.DOC", "new report"}}));
    const QString log = run.syncLog();
    EXPECT_TRUE(log.contains("Updated: Report.doc")) << log.toStdString();
    EXPECT_FALSE(log.contains("Deleted")) << log.toStdString();
    EXPECT_TRUE(log.contains("Differs Only In Case:     C:\\src\\twin.txt")) << log.toStdString();
    EXPECT_TRUE(log.contains("Differs Only In Case:     C:\\src\\Dir")) << log.toStdString();
}

// A source folder the tree walk passes over as hidden or system still exists: its target
// counterpart and everything in it stay.
TEST_F(FilesKept, AFolderTheWalkPassesOverKeepsItsTarget)
{
    for (const char *attributes : {"0x12", "0x14"}) {
        run.writeSettings(kDeleteUnmatched, kListUnmatched);
        QDir(home("src")).removeRecursively();
        QDir(home("dst")).removeRecursively();
        writeTestFile(home("src/keep.txt"), "k");
        writeTestFile(home("src/quiet/f.txt"), "f");
        writeTestFile(home("dst/keep.txt"), "k");
        writeTestFile(home("dst/quiet/f.txt"), "f");
        writeTestFile(home("dst/quiet/deeper/g.txt"), "g");
        writeTestFile(home("dst/stale/s.txt"), "s");
        if (!setDosAttributes(home("src/quiet"), attributes)) {
            std::printf("skipped: the temporary folder keeps no user attributes\n");
            return;
        }
        Tree expected = UnattendedRun::tree(home("dst"));
        expected.remove("stale");
        expected.remove("stale/s.txt");
        const UnattendedRun::Result result = run.run({home("src"), home("dst"), "AUTORUN", "MIN"});
        EXPECT_EQ(result.exitCode, 0) << attributes << result.standardError.toStdString();
        EXPECT_EQ(UnattendedRun::tree(home("dst")), expected) << attributes;
    }
}

// Hidden, system and archive that a listing need not read for its filter are still read for
// the copy: every copy carries its source's attributes, and a filter that judges them still
// keeps the hidden file out.
TEST_F(FilesKept, EveryCopyCarriesItsSourcesAttributes)
{
    const auto dosAttrib = [](const QString &path) {
        char value[64] = {};
        const ssize_t length =
            ::getxattr(QFile::encodeName(path).constData(), "user.DOSATTRIB", value, sizeof value);
        return length < 0 ? QByteArray() : QByteArray(value, int(length));
    };
    writeTestFile(home("src/plain.txt"), "plain", 1);
    writeTestFile(home("src/kept.txt"), "kept", 1);
    writeTestFile(home("src/hidsys.txt"), "hidden and system", 1);
    writeTestFile(home("src/readonly.txt"), "read-only", 1);
    const QByteArray keptValue("0x4", 4);
    const QByteArray hidSysValue("0x26", 5);
    if (::setxattr(QFile::encodeName(home("src/kept.txt")).constData(), "user.DOSATTRIB",
                   keptValue.constData(), size_t(keptValue.size()), 0)
            != 0
        || ::setxattr(QFile::encodeName(home("src/hidsys.txt")).constData(), "user.DOSATTRIB",
                      hidSysValue.constData(), size_t(hidSysValue.size()), 0)
               != 0)
        GTEST_SKIP() << "the file system keeps no extended attributes";
    ASSERT_EQ(::chmod(QFile::encodeName(home("src/readonly.txt")).constData(), 0444), 0);

    const struct
    {
        QStringList options;
        QMap<QString, QByteArray> attributes; // each copy's user.DOSATTRIB
    } cases[] = {
        {{"CheckSystem=1", "CheckHidden=1"},
         {{"hidsys.txt", QByteArray("0x26", 5)},
          {"kept.txt", QByteArray("0x4", 4)},
          {"plain.txt", QByteArray("0x20", 5)},
          {"readonly.txt", QByteArray("0x21", 5)}}},
        {{"CheckSystem=1", "CheckHidden=0"},
         {{"kept.txt", QByteArray("0x4", 4)},
          {"plain.txt", QByteArray("0x20", 5)},
          {"readonly.txt", QByteArray("0x21", 5)}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        run.writeSettings(c.options);
        QDir(home("dst")).removeRecursively();
        QDir().mkpath(home("dst"));
        const UnattendedRun::Result result = run.run({home("src"), home("dst"), "AUTORUN", "MIN"});
        EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        QMap<QString, QByteArray> copied;
        for (const QString &name : QDir(home("dst")).entryList(QDir::Files | QDir::Hidden))
            copied.insert(name, dosAttrib(home("dst/") + name));
        EXPECT_EQ(copied, c.attributes);
    }
}
