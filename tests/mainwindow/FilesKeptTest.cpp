// Unattended runs that must never lose a file, started as a process the way a scheduler
// starts them, with the trees checked byte for byte afterwards.
#include "UnattendedRun.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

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
                                   "user.DOSATTRIB", attribute.constData(), 5, 0) == 0;
    ::setxattr(QFile::encodeName(home("farm/old/deep.txt")).constData(), "user.DOSATTRIB",
               attribute.constData(), 5, 0);
    QDir().mkpath(home("dst/old"));
    // One unmatched file directly, one inside an unmatched folder.
    ASSERT_EQ(::link(QFile::encodeName(home("farm/snap.txt")).constData(),
                     QFile::encodeName(home("dst/snap.txt")).constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(home("farm/old/deep.txt")).constData(),
                     QFile::encodeName(home("dst/old/deep.txt")).constData()), 0);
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
            EXPECT_EQ(::getxattr(QFile::encodeName(home(file)).constData(), "user.DOSATTRIB",
                                 value, sizeof(value)), 5) << file;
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
    const struct {
        const char *link;   // below dst
        const char *leadsTo; // below home
    } cases[] = {
        {"photos", "elsewhere"},  // outside both trees
        {"photos", "src/other"},  // into the source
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
        EXPECT_TRUE(run.syncLog().contains("Folder Link Not Followed: C:\\dst\\photos")) << c.leadsTo;
    }
}

// A target inside its source is never walked into: each run copies the source once, not the
// copies of the copies, and deletes nothing of the source.
TEST_F(FilesKept, ATargetInsideItsSourceIsNotWalkedInto)
{
    run.writeSettings(kReplicate, kListUnmatched);
    writeTestFile(home("src/a.txt"), "a");
    writeTestFile(home("src/sub/b.txt"), "b");
    writeTestFile(home("src/backup/a.txt"), "a");
    for (int pass = 0; pass < 2; ++pass) {
        const UnattendedRun::Result result =
            run.run({home("src"), home("src/backup"), "AUTORUN", "MIN"});
        EXPECT_EQ(result.exitCode, 3) << pass << result.standardError.toStdString();
        EXPECT_EQ(UnattendedRun::tree(home("src")),
                  (Tree{{"a.txt", "a"},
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
