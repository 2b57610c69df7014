/*
 * Checks writing a whole file by DOS path: the content, the resulting permissions, the exact
 * spelling of the name and the behaviour on failure. The fixture supplies temporary drives, and
 * the tests look at the result through host paths, so they do not rely on the writer to verify
 * itself. The last argument before the optional error text asks for a file that only its owner can
 * read.
 */
#include "platform/dosfs/WholeFileWriter.h"
#include "platform/dosfs/DosAttributes.h"

#include "support/FileBuilder.h"
#include "support/TempDrives.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace DosFs;

// Gives 0 when the file cannot be examined, so a missing file fails the comparison with any
// expected mode used here.
mode_t modeOf(const QString &hostPath)
{
    struct stat st;
    return ::stat(QFile::encodeName(hostPath).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// The mask can only be read by setting it, so it is cleared for a moment and put back at once. It
// belongs to the whole process.
mode_t umaskValue()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

class WholeFileWriter : public ::testing::Test
{
protected:
    QString host(const char *dosPath) const { return drives.hostPath(QString::fromUtf8(dosPath)); }
    QStringList namesIn(const char *dosFolder) const
    {
        // Hidden entries are included so that a leftover temporary file with a leading dot would
        // show up too.
        return QDir(host(dosFolder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    TempDrives drives;
};

TEST_F(WholeFileWriter, WritesANewFile)
{
    ASSERT_TRUE(writeWholeFile(QStringLiteral("C:\\KV30.INI"), "[Options]\n", false));
    EXPECT_EQ(readHostFile(host("C:\\KV30.INI")), "[Options]\n");
    // A new file gets the usual permissions: with a mask of 022, 0666 becomes 0644.
    EXPECT_EQ(modeOf(host("C:\\KV30.INI")), mode_t(0666 & ~umaskValue()));
}

TEST_F(WholeFileWriter, MakesPasswordFilesReadableByTheOwnerOnly)
{
    ASSERT_TRUE(writeWholeFile(QStringLiteral("C:\\Koravine.PWL"), "secret", true));
    EXPECT_EQ(modeOf(host("C:\\Koravine.PWL")), mode_t(0600));

    const QString batch = makeFile(QStringLiteral("C:\\LIST.SNC"), {.content = "old"});
    // Starts from a file others can read, to show that the private flag tightens an existing file
    // instead of keeping its mode.
    ASSERT_EQ(::chmod(QFile::encodeName(batch).constData(), 0644), 0);
    ASSERT_TRUE(writeWholeFile(QStringLiteral("C:\\LIST.SNC"), "with password", true));
    EXPECT_EQ(modeOf(batch), mode_t(0600));
    EXPECT_EQ(readHostFile(batch), "with password");
}

TEST_F(WholeFileWriter, ReplacesAFileKeepingItsPermissions)
{
    const QString path = makeFile(QStringLiteral("C:\\REPORT.KVR"), {.content = "old"});
    // 0640 differs from the 0644 a new file gets under the common mask 022, so finding it
    // afterwards shows it was carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(writeWholeFile(QStringLiteral("C:\\REPORT.KVR"), "new", false));
    EXPECT_EQ(readHostFile(path), "new");
    EXPECT_EQ(modeOf(path), mode_t(0640));
    EXPECT_EQ(namesIn("C:\\"), QStringList{QStringLiteral("REPORT.KVR")})
        << "no temporary file stays";
}

TEST_F(WholeFileWriter, WritesTheExactNameOnly)
{
    makeFile(QStringLiteral("C:\\kv30.ini"), {.content = "lower"});
    ASSERT_TRUE(writeWholeFile(QStringLiteral("C:\\KV30.INI"), "upper", false));
    EXPECT_EQ(readHostFile(host("C:\\kv30.ini")), "lower");
    EXPECT_EQ(readHostFile(host("C:\\KV30.INI")), "upper");
}

TEST_F(WholeFileWriter, AFailureLeavesTheOldFileAndSaysWhy)
{
    makeFile(QStringLiteral("C:\\RO.INI"), {.content = "old", .attr = faReadOnly});
    makeFolder(QStringLiteral("C:\\FOLDER.INI"));
    // In turn: a read-only file, a folder in the file's place, a missing parent folder and a drive
    // that does not exist.
    for (const char *path : {"C:\\RO.INI", "C:\\FOLDER.INI", "C:\\MISSING\\X.INI", "Q:\\X.INI"}) {
        QString error;
        EXPECT_FALSE(writeWholeFile(QString::fromUtf8(path), "new", false, &error)) << path;
        EXPECT_FALSE(error.isEmpty()) << path;
    }
    EXPECT_EQ(readHostFile(host("C:\\RO.INI")), "old");
    EXPECT_TRUE(QFileInfo(host("C:\\FOLDER.INI")).isDir());
    EXPECT_EQ(namesIn("C:\\"),
              (QStringList{QStringLiteral("FOLDER.INI"), QStringLiteral("RO.INI")}));
}

} // namespace
