/*
 * Checks how DOS attributes live on host files: as text in the extended attribute user.DOSATTRIB,
 * with read-only on a file decided by the owner's write bit. Values go in through fileSetAttr or
 * the file builder and are read back through fileGetAttr, or straight from the host with the
 * helpers here. Each fixture test has its own temporary drives and is skipped where the host keeps
 * no user extended attributes; the parsing test needs no drive.
 */
#include "platform/dosfs/DosAttributes.h"

#include "support/FileBuilder.h"
#include "support/TempDrives.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

using namespace DosFs;

mode_t modeOf(const QString &hostPath)
{
    // lstat looks at the name itself, not at a link's target. 0 stands for a failed call as well
    // as for a mode without bits.
    struct stat st;
    return ::lstat(QFile::encodeName(hostPath).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void setMode(const QString &hostPath, mode_t mode)
{
    // ASSERT_EQ leaves only this helper: a failed chmod is recorded, but the calling test goes on.
    ASSERT_EQ(::chmod(QFile::encodeName(hostPath).constData(), mode), 0);
}

QByteArray rawXattr(const QString &hostPath)
{
    // getxattr fails when the value is longer than the buffer, so more than 64 bytes would read as
    // empty, just like a missing attribute.
    QByteArray value(64, '\0');
    const ssize_t size = ::getxattr(QFile::encodeName(hostPath).constData(), "user.DOSATTRIB",
                                    value.data(), size_t(value.size()));
    return size < 0 ? QByteArray() : value.left(size);
}

class DosAttributes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!drives.supportsXattrs())
            GTEST_SKIP() << "no temporary folder here keeps user extended attributes";
    }

    TempDrives drives;
};

TEST_F(DosAttributes, FileAttributesRoundTrip)
{
    const QString path = QStringLiteral("C:\\FILE.TXT");
    makeFile(path);
    // The type is spelled out so that 0 and the attribute constants share one element type. All
    // values go to the same file, so each write must also clear the bits of the one before it.
    for (const int attr : std::initializer_list<int>{
             0, faReadOnly, faHidden, faSystem, faArchive, faArchive | faReadOnly,
             faArchive | faSystem | faHidden | faReadOnly, faSystem | faHidden}) {
        ASSERT_TRUE(fileSetAttr(path, attr)) << attr;
        EXPECT_EQ(fileGetAttr(path), attr);
    }
}

TEST_F(DosAttributes, AreKeptInSambasTextForm)
{
    const QString host = makeFile(QStringLiteral("C:\\FILE.TXT"), {.attr = faArchive | faReadOnly});
    // Five bytes: the text and its closing zero byte. 0x20 for archive and 0x01 for read-only give
    // 0x21; the folder below gets 0x10 added to its hidden bit 0x02, which gives 0x12.
    EXPECT_EQ(rawXattr(host), QByteArray("0x21", 5));
    const QString folder = makeFolder(QStringLiteral("C:\\DIR"), faHidden);
    EXPECT_EQ(rawXattr(folder), QByteArray("0x12", 5));
}

TEST(DosAttribXattr, ReadsTheFormsSambaWrites)
{
    // Lengths are given because a QByteArray made from a plain C string stops at the first zero
    // byte; the binary record would shrink to its first four characters.
    const std::pair<QByteArray, std::optional<int>> cases[] = {
        {QByteArray("0x21", 4), 0x21},
        {QByteArray("0x21", 5), 0x21},
        {QByteArray("0X6", 4), 0x06},
        // Newer Samba: the same text, then a versioned binary record.
        {QByteArray("0x22\0\0\x04\0\x04\0\0\0\x01\0\0\0\x22\0\0\0", 20), 0x22},
        {QByteArray("!"), std::nullopt}, // the byte 0x21, as setfattr -v 0x21 writes it
        {QByteArray("0x"), std::nullopt},
        {QByteArray("0xZZ"), std::nullopt},
        {QByteArray(), std::nullopt},
    };
    for (const auto &[value, attr] : cases)
        EXPECT_EQ(parseDosAttribXattr(value), attr) << value.toHex().toStdString();
    EXPECT_EQ(parseDosAttribXattr(formatDosAttribXattr(0x27)), 0x27);
}

TEST_F(DosAttributes, FilesOfOtherProgramsReadAsArchive)
{
    // Made with plain Qt calls, which store no DOS attribute, so the answers are the defaults.
    QFile file(drives.hostPath(QStringLiteral("C:\\PLAIN.TXT")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir().mkpath(drives.hostPath(QStringLiteral("C:\\PLAINDIR"))));

    EXPECT_EQ(fileGetAttr(QStringLiteral("C:\\PLAIN.TXT")), faArchive);
    EXPECT_EQ(fileGetAttr(QStringLiteral("C:\\PLAINDIR")), faDirectory);
}

TEST_F(DosAttributes, DotNamesAreAlwaysHidden)
{
    // Only archive is given here; the hidden bit in the answer comes from the leading dot.
    makeFile(QStringLiteral("C:\\.profile"), {.attr = faArchive});
    makeFolder(QStringLiteral("C:\\.config"));
    EXPECT_EQ(fileGetAttr(QStringLiteral("C:\\.profile")), faArchive | faHidden);
    EXPECT_EQ(fileGetAttr(QStringLiteral("C:\\.config")), faDirectory | faHidden);
}

TEST_F(DosAttributes, ReadOnlyIsTheOwnersMissingWriteBit)
{
    const QString host = makeFile(QStringLiteral("C:\\FILE.TXT"));
    setMode(host, 0444);
    EXPECT_EQ(fileGetAttr(QStringLiteral("C:\\FILE.TXT")), faArchive | faReadOnly);

    ASSERT_TRUE(fileSetAttr(QStringLiteral("C:\\FILE.TXT"), faArchive));
    // 0444 with the owner's 0200 added is 0644; below, 0666 without 0222 is 0444.
    EXPECT_EQ(modeOf(host), mode_t(0644)) << "only the owner gets the write bit back";

    setMode(host, 0666);
    ASSERT_TRUE(fileSetAttr(QStringLiteral("C:\\FILE.TXT"), faArchive | faReadOnly));
    EXPECT_EQ(modeOf(host), mode_t(0444)) << "read-only takes every write bit";
}

TEST_F(DosAttributes, AFolderKeepsItsPermissions)
{
    const QString host = makeFolder(QStringLiteral("C:\\DIR"));
    setMode(host, 0755);
    ASSERT_TRUE(fileSetAttr(QStringLiteral("C:\\DIR"), faReadOnly | faHidden));
    EXPECT_EQ(modeOf(host), mode_t(0755));
    // The read-only bit asked for is dropped: it neither touches the mode nor comes back.
    EXPECT_EQ(fileGetAttr(QStringLiteral("C:\\DIR")), faDirectory | faHidden);
}

TEST_F(DosAttributes, ALinkIsLeftAloneAndReadAsItsTarget)
{
    const QString target = makeFile(QStringLiteral("C:\\TARGET.TXT"), {.attr = faArchive});
    const QString link = drives.hostPath(QStringLiteral("C:\\LINK.TXT"));
    ASSERT_TRUE(QFile::link(target, link));

    // The call reports success although it changes nothing; the target's owner write bit shows
    // that read-only did not pass through the link.
    EXPECT_TRUE(fileSetAttr(QStringLiteral("C:\\LINK.TXT"), faReadOnly | faHidden));
    EXPECT_EQ(fileGetAttr(QStringLiteral("C:\\TARGET.TXT")), faArchive);
    EXPECT_EQ(modeOf(target) & 0200, mode_t(0200));
    EXPECT_EQ(fileGetAttr(QStringLiteral("C:\\LINK.TXT")), faArchive);
}

TEST_F(DosAttributes, ChangesOnlyTheFileNamedExactly)
{
    makeFile(QStringLiteral("C:\\a.txt"), {.attr = faArchive});
    // Setting needs the exact spelling, while reading accepts another case.
    EXPECT_FALSE(fileSetAttr(QStringLiteral("C:\\A.TXT"), faHidden));
    EXPECT_EQ(fileGetAttr(QStringLiteral("C:\\a.txt")), faArchive);
    EXPECT_EQ(fileGetAttr(QStringLiteral("C:\\A.TXT")), faArchive)
        << "reading finds it all the same";
}

TEST_F(DosAttributes, MissingFilesFail)
{
    EXPECT_EQ(fileGetAttr(QStringLiteral("C:\\MISSING")), -1);
    EXPECT_EQ(fileGetAttr(QStringLiteral("Q:\\FILE")), -1);
    EXPECT_FALSE(fileSetAttr(QStringLiteral("C:\\MISSING"), faArchive));
}

} // namespace
