/*
 * Runs the DOS-style file calls on temporary drives mapped to host folders and checks the outcome
 * against the host's own view. Calls that read find a name in whatever case it is given, while
 * creating, writing and deleting take the last name exactly as spelled. Most calls answer true or
 * false and leave the reason in lastError, which has to be read before the next call; openFileTest
 * returns the code itself. Sizes and free space use -1 for failure, since 0 is a real answer.
 */
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosErrors.h"
#include "platform/dosfs/ProgramFolders.h"

#include "support/FileBuilder.h"
#include "support/ScopedHook.h"
#include "support/TempDrives.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

using namespace DosFs;

mode_t modeOf(const QString &hostPath)
{
    struct stat st;
    // The mask 07777 keeps the set-user-ID, set-group-ID and sticky bits, so the permission test
    // would notice if one of them were copied. A failed lstat gives 0, which none of its cases
    // expects.
    return ::lstat(QFile::encodeName(hostPath).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class DosFileOpsTest : public ::testing::Test
{
protected:
    QString host(const char *dosPath) const { return drives.hostPath(QString::fromUtf8(dosPath)); }

    TempDrives drives;
};

TEST_F(DosFileOpsTest, LooksUpWithoutRegardToCase)
{
    makeFile(QStringLiteral("C:\\Data\\a.txt"), {.size = 4});
    EXPECT_TRUE(fileExists(QStringLiteral("C:\\DATA\\A.TXT")));
    EXPECT_TRUE(directoryExists(QStringLiteral("C:\\DATA")));
    EXPECT_FALSE(fileExists(QStringLiteral("C:\\DATA")));
    EXPECT_FALSE(directoryExists(QStringLiteral("C:\\DATA\\A.TXT")));
    EXPECT_EQ(fileSize(QStringLiteral("C:\\data\\A.TXT")), 4);
    // A folder gives -1 and not 0, so it cannot be taken for an empty file.
    EXPECT_EQ(fileSize(QStringLiteral("C:\\DATA")), -1);
    EXPECT_FALSE(fileExists(QStringLiteral("Q:\\A.TXT")));
}

TEST_F(DosFileOpsTest, WritesAndDeletionsTakeTheExactName)
{
    makeFile(QStringLiteral("C:\\a.txt"), {.content = "lower"});
    EXPECT_FALSE(deleteFile(QStringLiteral("C:\\A.TXT")));
    EXPECT_EQ(lastError(), deFileNotFound);
    EXPECT_EQ(readHostFile(host("C:\\a.txt")), "lower");

    // The host folder must tell case apart here: A.TXT becomes a second file beside a.txt, and
    // each keeps its own content.
    makeFile(QStringLiteral("C:\\A.TXT"), {.content = "UPPER"});
    EXPECT_EQ(readHostFile(host("C:\\a.txt")), "lower");
    EXPECT_EQ(readHostFile(host("C:\\A.TXT")), "UPPER");

    EXPECT_TRUE(deleteFile(QStringLiteral("C:\\A.TXT")));
    EXPECT_EQ(readHostFile(host("C:\\a.txt")), "lower");
    EXPECT_FALSE(QFile::exists(host("C:\\A.TXT")));
}

TEST_F(DosFileOpsTest, CreatesFoldersWithTheCaseGiven)
{
    makeFolder(QStringLiteral("C:\\newdir"));
    // NEWDIR is matched to the existing newdir, but Inner is created as spelled.
    EXPECT_TRUE(createDirectory(QStringLiteral("C:\\NEWDIR\\Inner")));
    EXPECT_TRUE(QDir(host("C:\\newdir\\Inner")).exists()) << "the folders are looked up as usual";
    // For the name being created only the same spelling counts as taken, so NewDir is made beside
    // newdir. Asking for NewDir again then fails with deFileExists.
    EXPECT_TRUE(createDirectory(QStringLiteral("C:\\NewDir")));
    EXPECT_TRUE(QDir(host("C:\\NewDir")).exists());
    EXPECT_TRUE(QDir(host("C:\\newdir\\Inner")).exists());

    EXPECT_FALSE(createDirectory(QStringLiteral("C:\\NewDir")));
    EXPECT_EQ(lastError(), deFileExists);
    // When a folder on the way is missing the code is dePathNotFound, not deFileNotFound.
    EXPECT_FALSE(createDirectory(QStringLiteral("C:\\MISSING\\SUB")));
    EXPECT_EQ(lastError(), dePathNotFound);
}

TEST_F(DosFileOpsTest, RemovesOnlyEmptyFoldersAndNeverARoot)
{
    makeFile(QStringLiteral("C:\\FULL\\F.TXT"));
    makeFolder(QStringLiteral("C:\\EMPTY"));
    EXPECT_FALSE(removeDirectory(QStringLiteral("C:\\FULL")));
    // The folder is empty, so this refusal can only come from the spelling; the next call, with
    // the exact name, succeeds.
    EXPECT_FALSE(removeDirectory(QStringLiteral("C:\\empty")));
    EXPECT_TRUE(removeDirectory(QStringLiteral("C:\\EMPTY")));
    EXPECT_FALSE(QFile::exists(host("C:\\EMPTY")));
    // This test puts nothing on D:, so the root is refused for being a root and not for being
    // full.
    EXPECT_FALSE(removeDirectory(QStringLiteral("D:\\")));
    EXPECT_TRUE(QDir(drives.root(QLatin1Char('D'))).exists());
}

TEST_F(DosFileOpsTest, ALinkIsRemovedAsItself)
{
    const QString target = makeFile(QStringLiteral("C:\\SUB\\TARGET.TXT"), {.content = "kept"});
    ASSERT_TRUE(QFile::link(target, host("C:\\FILELINK")));
    ASSERT_TRUE(QFile::link(host("C:\\SUB"), host("C:\\DIRLINK")));

    // Looked up in another case, and the link itself is examined: following it would end at SUB,
    // which is no link.
    EXPECT_TRUE(isSymLink(QStringLiteral("C:\\dirlink")));
    EXPECT_FALSE(isSymLink(QStringLiteral("C:\\SUB")));
    // A link to a folder is removed like a file. removeDirectory refuses it, and deleteFile takes
    // away the link alone, leaving SUB and the file in it.
    EXPECT_FALSE(removeDirectory(QStringLiteral("C:\\DIRLINK")));
    EXPECT_TRUE(deleteFile(QStringLiteral("C:\\FILELINK")));
    EXPECT_TRUE(deleteFile(QStringLiteral("C:\\DIRLINK")));
    EXPECT_EQ(readHostFile(target), "kept");
    EXPECT_FALSE(QFileInfo(host("C:\\DIRLINK")).isSymLink());
}

TEST_F(DosFileOpsTest, ReadOnlyFilesAreNotDeleted)
{
    makeFile(QStringLiteral("C:\\RO.TXT"), {.attr = faReadOnly});
    // On a POSIX host, removing a name depends on the permissions of its folder and not of the
    // file, so the host alone would allow this; the refusal has to come from deleteFile.
    EXPECT_FALSE(deleteFile(QStringLiteral("C:\\RO.TXT")));
    EXPECT_EQ(lastError(), deAccessDenied);
    ASSERT_TRUE(fileSetAttr(QStringLiteral("C:\\RO.TXT"), 0));
    EXPECT_TRUE(deleteFile(QStringLiteral("C:\\RO.TXT")));
}

TEST_F(DosFileOpsTest, RenamingNeverReplacesAFile)
{
    makeFile(QStringLiteral("C:\\OLD.TXT"), {.content = "old"});
    makeFile(QStringLiteral("C:\\OTHER.TXT"), {.content = "other"});
    // The host's plain rename would silently replace OTHER.TXT, so a taken target must be refused
    // and its content left as it was.
    EXPECT_FALSE(renameFile(QStringLiteral("C:\\OLD.TXT"), QStringLiteral("C:\\OTHER.TXT")));
    EXPECT_EQ(lastError(), deFileExists);
    EXPECT_EQ(readHostFile(host("C:\\OTHER.TXT")), "other");

    // A change of case alone is allowed: no file is spelled old.txt yet, so nothing would be
    // replaced.
    EXPECT_TRUE(renameFile(QStringLiteral("C:\\OLD.TXT"), QStringLiteral("C:\\old.txt")));
    EXPECT_EQ(readHostFile(host("C:\\old.txt")), "old");
    // The two drives have different host folders, so a rename may also move a file from one drive
    // to another.
    EXPECT_TRUE(renameFile(QStringLiteral("C:\\old.txt"), QStringLiteral("D:\\NEW.TXT")));
    EXPECT_EQ(readHostFile(host("D:\\NEW.TXT")), "old");
    EXPECT_FALSE(renameFile(QStringLiteral("C:\\MISSING.TXT"), QStringLiteral("C:\\X.TXT")));
    EXPECT_EQ(lastError(), deFileNotFound);
}

TEST_F(DosFileOpsTest, SizesAreSixtyFourBit)
{
    const QString path = makeFile(QStringLiteral("C:\\BIG.BIN"));
    // 5 GiB is 5368709120 bytes, more than 32 bits hold; a size cut to 32 bits would come out as
    // 1073741824.
    const qint64 size = 5LL * 1024 * 1024 * 1024;
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), size), 0); // sparse
    EXPECT_EQ(fileSize(QStringLiteral("C:\\BIG.BIN")), size);
}

TEST_F(DosFileOpsTest, OpenTestTellsWhyAFileCannotBeOpened)
{
    makeFile(QStringLiteral("C:\\RW.TXT"));
    makeFile(QStringLiteral("C:\\RO.TXT"), {.attr = faReadOnly});
    makeFolder(QStringLiteral("C:\\DIR"));
    // Opening a FIFO for reading normally blocks until a writer appears, so openFileTest has to
    // refuse it without waiting.
    ASSERT_EQ(::mkfifo(QFile::encodeName(host("C:\\FIFO")).constData(), 0644), 0);
    // The order is path, mode, expected code. The name rw.txt opens for reading because RW.TXT is
    // found, but not for writing, where the exact name is missing. A missing folder, a missing
    // file and an unmapped drive each have their own code, while a folder and a FIFO both give
    // deAccessDenied.
    const std::tuple<const char *, OpenMode, int> cases[] = {
        {"C:\\RW.TXT", OpenMode::Read, deNone},
        {"C:\\rw.txt", OpenMode::Read, deNone},
        {"C:\\RW.TXT", OpenMode::Write, deNone},
        {"C:\\RW.TXT", OpenMode::ReadWrite, deNone},
        {"C:\\RO.TXT", OpenMode::Read, deNone},
        {"C:\\RO.TXT", OpenMode::Write, deAccessDenied},
        {"C:\\rw.txt", OpenMode::Write, deFileNotFound},
        {"C:\\MISSING.TXT", OpenMode::Read, deFileNotFound},
        {"C:\\NODIR\\X.TXT", OpenMode::Read, dePathNotFound},
        {"C:\\DIR", OpenMode::Read, deAccessDenied},
        {"C:\\FIFO", OpenMode::Read, deAccessDenied},
        {"Q:\\X.TXT", OpenMode::Read, deInvalidDrive},
    };
    for (const auto &[path, mode, error] : cases)
        EXPECT_EQ(openFileTest(QString::fromUtf8(path), mode), error)
            << path << " mode " << int(mode);
}

TEST_F(DosFileOpsTest, CopiesPermissionBitsWithoutSpecialBits)
{
    const QString source = makeFile(QStringLiteral("C:\\SCRIPT.SH"));
    const QString target = makeFile(QStringLiteral("D:\\SCRIPT.SH"));
    // The order is source mode, read-only wish, expected target mode. 04755 loses its special bit
    // and becomes 0755; 0755 made read-only loses 0222 and becomes 0555; 0444 without read-only
    // gains the owner's 0200 and becomes 0644.
    const std::tuple<mode_t, bool, mode_t> cases[] = {
        {04755, false, 0755}, {02775, false, 0775}, {01777, false, 0777},
        {0755, true, 0555},   {0444, false, 0644},  {0600, false, 0600},
    };
    // The target is not reset between cases, so each copy must replace the mode left by the one
    // before, even after 0555.
    for (const auto &[sourceMode, readOnly, expected] : cases) {
        ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), sourceMode), 0);
        ASSERT_TRUE(copyHostPermissions(QStringLiteral("C:\\SCRIPT.SH"),
                                        QStringLiteral("D:\\SCRIPT.SH"), readOnly));
        EXPECT_EQ(modeOf(target), expected) << std::oct << sourceMode << " read-only " << readOnly;
    }
}

TEST_F(DosFileOpsTest, FreeSpaceIsMeasuredForAnOrdinaryUser)
{
    auto available = [&] {
        struct statvfs fs;
        EXPECT_EQ(::statvfs(QFile::encodeName(drives.root(QLatin1Char('C'))).constData(), &fs), 0);
        // f_bavail leaves out the blocks reserved for root, which f_bfree would include, and it is
        // counted in units of f_frsize.
        return qint64(fs.f_bavail) * qint64(fs.f_frsize);
    };
    const qint64 before = available();
    // Drive 3 is C:, as 1 stands for A:. The host is asked before and after, so the lower and the
    // higher of its two answers, widened by the slack, bound the result.
    const qint64 measured = diskFree(3);
    const qint64 after = available();
    // Other programs may write meanwhile; the answer must still lie near the host's.
    const qint64 slack = 256LL * 1024 * 1024;
    EXPECT_GT(measured, 0);
    EXPECT_GE(measured, std::min(before, after) - slack);
    EXPECT_LE(measured, std::max(before, after) + slack);
    EXPECT_EQ(diskFree(17), -1) << "Q: is not mapped";
    // Z: would be 26, so 27 is past the last letter.
    EXPECT_EQ(diskFree(27), -1);
}

TEST_F(DosFileOpsTest, DriveZeroIsTheProgramFoldersDrive)
{
    const QString folder = makeFolder(QStringLiteral("D:\\APP"));
    // Drive 0 is worked out from the program's folder, so both hooks are in place before the call:
    // one puts that folder on D:, the other lets it count as writable.
    const ScopedHook executable(setExecutableFolderOverride, folder);
    const ScopedHook writable(setWritableCheck, [](const QString &) { return true; });
    EXPECT_GT(diskFree(0), 0);
}

TEST(DriveTypes, AreReportedPerLetter)
{
    TempDrives drives({{QLatin1Char('C')},
                       {QLatin1Char('E'), DriveType::Removable},
                       {QLatin1Char('N'), DriveType::Network},
                       {QLatin1Char('R'), DriveType::CdRom}});
    // Here counting starts at 0 for A:, unlike diskFree: C: is 2, E: is 4, N: is 13 and R: is 17.
    // 26 is one past Z:.
    EXPECT_EQ(driveType(2), DriveType::Fixed);
    EXPECT_EQ(driveType(4), DriveType::Removable);
    EXPECT_EQ(driveType(13), DriveType::Network);
    EXPECT_EQ(driveType(17), DriveType::CdRom);
    EXPECT_EQ(driveType(0), DriveType::NotPresent);
    EXPECT_EQ(driveType(26), DriveType::NotPresent);

    // Only a capital letter is accepted: 'c' is false although C: is a fixed drive. Characters
    // that are no letters are false too.
    const std::pair<char, bool> fixed[] = {{'C', true},  {'c', false}, {'E', false}, {'N', false},
                                           {'Q', false}, {'1', false}, {'\\', false}};
    for (const auto &[letter, isFixed] : fixed)
        EXPECT_EQ(isFixedDrive(QLatin1Char(letter)), isFixed) << letter;
}

} // namespace

// A name missing from a folder's names on any medium has no file there, whatever the medium
// folds: case, and the composed and decomposed forms of a letter.
TEST_F(DosFileOpsTest, FolderNamesOnAnyMediumFoldCaseAndForm)
{
    makeFile(QStringLiteral("C:\\Data\\Report.TXT"), {.size = 1});
    makeFile(QStringLiteral("C:\\Data\\Caf\u00e9"), {.size = 1}); // composed
    makeFile(QStringLiteral("C:\\Data\\Sub\\Inner.txt"), {.size = 1});
    // The same folder without a closing backslash, with one, and in another case; all three must
    // give the same answers.
    for (const QString &folder :
         {QStringLiteral("C:\\Data"), QStringLiteral("C:\\Data\\"), QStringLiteral("C:\\DATA\\")}) {
        SCOPED_TRACE(folder.toStdString());
        const std::optional<QSet<QString>> names = folderNamesOnAnyMedium(folder);
        ASSERT_TRUE(names);
        const auto there = [&](const QString &name) {
            // The set holds folded names, so the name asked for must pass through nameOnAnyMedium
            // first; a raw name could miss its own entry.
            return names->contains(nameOnAnyMedium(name));
        };
        EXPECT_TRUE(there(QStringLiteral("report.txt")));
        EXPECT_TRUE(there(QStringLiteral("REPORT.TXT")));
        EXPECT_TRUE(there(QStringLiteral("CAFE\u0301"))); // decomposed
        EXPECT_TRUE(there(QStringLiteral("sub")));
        // Only whole names count, not beginnings, and only names directly in the folder. The
        // accent is kept as well, so Cafe is not Café.
        EXPECT_FALSE(there(QStringLiteral("Report.TX")));
        EXPECT_FALSE(there(QStringLiteral("Inner.txt")));
        EXPECT_FALSE(there(QStringLiteral("Cafe")));
    }
    // No value, unlike an empty set, means that the folder could not be read as one; a caller must
    // not conclude from it that a name is free.
    EXPECT_FALSE(folderNamesOnAnyMedium(QStringLiteral("C:\\Missing\\")));
    EXPECT_FALSE(folderNamesOnAnyMedium(QStringLiteral("C:\\Data\\Report.TXT\\")));

    // A name that cannot be decoded could be any name.
    const QByteArray undecodable = QFile::encodeName(host("C:\\Data")) + "/bad\xff";
    // Created with the plain host call, because the byte 0xFF never occurs in UTF-8 and a QString
    // could not carry the name.
    const int fd = ::open(undecodable.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // One such name makes the whole answer fail, even though the other names are readable.
    EXPECT_FALSE(folderNamesOnAnyMedium(QStringLiteral("C:\\Data\\")));
}
