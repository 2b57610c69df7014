/*
 * Starts a copy of the program as a separate process with a batch list beside it, and judges the
 * run by its exit code, error output, logs and files. Each test writes its folders and its list
 * first, then calls run(), which keeps the error text for the checks that follow. The fixture also
 * plants a saved folder pair as a trap: if a refused batch fell back on it, the files in pairdst
 * would change. The settings file is compared byte for byte to show that a run did not rewrite it.
 */
#include "UnattendedRun.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE needs a void function and leaves only this helper, so after a failed open the
// calling test still goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing file reads as empty, so comparing with non-empty text also proves that the file is
// there.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One item line: every attribute, adding and updating files and the log on, then the cells
// given; each cell followed by a TAB.
QByteArray itemLine(const QMap<int, QByteArray> &cells)
{
    // Cells from the caller replace these defaults where the column is the same. The cells {0,
    // "1"}, {1, "C:\\a"}, {3, "C:\\adst"} and {13, "*.DOC"} join the four here, giving eight
    // filled columns and 24 empty ones.
    QMap<int, QByteArray> all{{4, "39"}, {11, "-1"}, {12, "-1"}, {19, "-1"}};
    for (auto it = cells.begin(); it != cells.end(); ++it)
        all[it.key()] = it.value();
    QByteArray line;
    // Empty columns still get their TAB, so later cells keep their position. A key of 32 or more
    // would not reach the line.
    for (int column = 0; column < 32; ++column)
        line += all.value(column) + '\t';
    return line + "\r\n";
}

// A copy of the program in its own folder, C: the test's home.
class BatchEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so nothing runs without a
        // usable copy of the program.
        ASSERT_TRUE(program.isValid());
        // A saved pair with "Delete Unmatched" on, which a refused batch must never run.
        settings = "[File Options]\r\nDeleteUnmatched=1\r\nDeleteUnmatchedWarningDelay=0\r\n"
                   "[Recent Folder List]\r\nRecent Folder1=C:\\pair >> C:\\pairdst\r\n";
        writeFile(bin + "/KV30.INI", settings);
        // keep.txt is only in the source and extra.txt only in the target, so a run of this pair
        // would show twice: the first copied, the second deleted.
        writeFile(home + "/pair/keep.txt", "pair");
        writeFile(home + "/pairdst/extra.txt", "must stay");
    }

    // As the user when one is named. The panes open on the saved pair's source.
    int run(const QStringList &arguments, const QString &user = {})
    {
        const UnattendedRun::Result result = program.run(arguments, home + "/pair", user);
        errors = result.standardError;
        return result.exitCode;
    }

    // Must come before home and bin, which are initialised from it.
    UnattendedRun program;
    const QString home = program.home();
    const QString bin = program.bin();
    QByteArray settings;
    QString errors;
};

TEST_F(BatchEndToEnd, TwoItemsRunUnattended)
{
    writeFile(home + "/a/one.doc", "one");
    writeFile(home + "/a/skip.txt", "skip");
    writeFile(home + "/b/two.txt", "two");
    writeFile(bin + "/X.SNC",
              "Two items\r\n" + itemLine({{0, "1"}, {1, "C:\\a"}, {3, "C:\\adst"}, {13, "*.DOC"}})
                  + itemLine({{0, "2"}, {1, "C:\\b"}, {3, "C:\\bdst"}, {13, "*.*"}}));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(run({"X.SNC", "AUTORUN", "MIN"}), 0) << errors.toStdString();
    // The mask *.DOC takes one.doc in spite of the letter case and leaves skip.txt behind, while
    // the second item's *.* takes two.txt: each row works with its own mask.
    EXPECT_EQ(readFile(home + "/adst/one.doc"), "one");
    EXPECT_FALSE(QFileInfo::exists(home + "/adst/skip.txt"));
    EXPECT_EQ(readFile(home + "/bdst/two.txt"), "two");
    EXPECT_EQ(readFile(bin + "/KV30.INI"), settings);
    EXPECT_EQ(readFile(home + "/pairdst/extra.txt"), "must stay");
    const QString log = QString::fromUtf8(readFile(bin + "/Koravine.Log"));
    EXPECT_TRUE(log.contains("Synchronization Completed: ")) << log.toStdString();
}

TEST_F(BatchEndToEnd, ABatchThatCannotBeArmedRunsNothing)
{
    writeFile(bin + "/EMPTY.SNC", "Only a description\r\n");
    // The empty line after the description takes row 1 and pushes the item to row 2. The batch is
    // then refused, not started at the next filled row; its item names the trap pair, so a run
    // would be seen.
    writeFile(bin + "/BLANKFIRST.SNC",
              "d\r\n\r\n" + itemLine({{0, "2"}, {1, "C:\\pair"}, {3, "C:\\pairdst"}}));
    const struct
    {
        QString list;
        QString reason;
    } cases[] = {
        {"MISSING.SNC", "not found"},
        {"EMPTY.SNC", "no item in row 1"},
        {"BLANKFIRST.SNC", "no item in row 1"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(run({c.list, "AUTORUN", "MIN"}), 1) << c.list.toStdString();
        // The reason must appear both in the error output and in the error log.
        EXPECT_TRUE(errors.contains(c.reason)) << errors.toStdString();
        EXPECT_TRUE(QString::fromUtf8(readFile(bin + "/KVError.LOG")).contains(c.reason));
        EXPECT_EQ(readFile(home + "/pairdst/extra.txt"), "must stay");
        EXPECT_FALSE(QFileInfo::exists(home + "/pairdst/keep.txt"));
        EXPECT_EQ(readFile(bin + "/KV30.INI"), settings);
    }
}

TEST_F(BatchEndToEnd, AnUnreadableListRunsNothing)
{
    // Permissions do not bind root: the program runs as nobody here.
    if (QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "setpriv is not installed";
    writeFile(bin + "/LOCKED.SNC",
              "d\r\n" + itemLine({{0, "1"}, {1, "C:\\pair"}, {3, "C:\\pairdst"}}));
    // Qt holds owner, user, group and other rights in one hex digit each, so 0x7777 opens the
    // folders to everyone, and 0x6666 below lets everyone read and write the files. That leaves
    // the list as the obstacle.
    for (const QString &folder :
         {QFileInfo(home).path(), home, bin, home + "/pair", home + "/pairdst"})
        QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
    for (const QString &file :
         {bin + "/KV30.INI", home + "/pair/keep.txt", home + "/pairdst/extra.txt"})
        QFile::setPermissions(file, QFileDevice::Permissions(0x6666));
    // With no read right left, the list exists but cannot be opened, which must be reported as
    // "not readable" and not as "not found".
    QFile::setPermissions(bin + "/LOCKED.SNC", QFileDevice::WriteOwner);
    EXPECT_EQ(run({"LOCKED.SNC", "AUTORUN", "MIN"}, "nobody"), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains("not readable")) << errors.toStdString();
    EXPECT_EQ(readFile(home + "/pairdst/extra.txt"), "must stay");
    EXPECT_EQ(readFile(bin + "/KV30.INI"), settings);
}

// A hand-edited row asks for Replicate Folders without Delete Unmatched: no notice may wait.
TEST_F(BatchEndToEnd, ReplicateWithoutDeleteUnmatchedEndsInItsTime)
{
    writeFile(home + "/a/one.txt", "one");
    writeFile(home + "/adst/old.txt", "old");
    // Column 25 is the Replicate Folders cell, set here without a Delete Unmatched cell.
    writeFile(bin + "/R.SNC",
              "d\r\n" + itemLine({{0, "1"}, {1, "C:\\a"}, {3, "C:\\adst"}, {25, "-1"}}));
    EXPECT_EQ(run({"R.SNC", "AUTORUN", "MIN"}), 0) << errors.toStdString();
    EXPECT_EQ(readFile(home + "/adst/one.txt"), "one");
    // old.txt has no partner in the source, so its survival shows that replicating alone deleted
    // nothing.
    EXPECT_EQ(readFile(home + "/adst/old.txt"), "old");
}

} // namespace
