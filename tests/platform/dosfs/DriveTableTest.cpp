/*
 * Checks how drive letters and UNC shares are mapped to host folders, from tables filled by hand
 * up to tables built out of mount table text. The plain tests set up a DriveTable directly or put
 * mount lines through parseMountTable and mediumType. The fixture tests call
 * DriveTable::fromMounts with a memory file and a folder of UUID links in a temporary directory,
 * so several starts within one test share what the earlier ones remembered. Links and memory must
 * be in place before the start that is to see them. One test builds its table from the real host
 * instead.
 */
#include "platform/dosfs/DriveTable.h"
#include "platform/dosfs/MountTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString home = QStringLiteral("/home/ann");

TEST(DriveTable, MapsLettersWithoutRegardToCase)
{
    DriveTable table;
    table.setDrive(QLatin1Char('d'), QStringLiteral("/srv/data/"), DriveType::Network);
    table.setDrive(QLatin1Char('C'), home, DriveType::Fixed);
    table.setDrive(QLatin1Char('1'), QStringLiteral("/tmp"), DriveType::Fixed);

    // The letters were set as d, C and 1. They come back sorted and in upper case, and the digit
    // is not taken as a drive.
    EXPECT_EQ(table.letters(), (QList<QChar>{QLatin1Char('C'), QLatin1Char('D')}));
    ASSERT_TRUE(table.drive(QLatin1Char('D')));
    // The folder was set as /srv/data/ and comes back without its trailing slash.
    EXPECT_EQ(table.drive(QLatin1Char('D'))->hostFolder, QStringLiteral("/srv/data"));
    EXPECT_EQ(table.drive(QLatin1Char('D'))->type, DriveType::Network);

    table.removeDrive(QLatin1Char('d'));
    EXPECT_FALSE(table.drive(QLatin1Char('D')));
}

TEST(DriveTable, FindsTheShareWithTheLongestPrefix)
{
    DriveTable table;
    table.setShare(QStringLiteral("\\\\Server\\Share"), QStringLiteral("/mnt/share"));
    table.setShare(QStringLiteral("//server/share/deep"), QStringLiteral("/mnt/deep"));

    // Both shares are prefixes of these four components. The deeper one wins with 3 of them
    // matched, which leaves X as the part below /mnt/deep. Neither the case nor the kind of slash
    // given to setShare matters.
    const auto deep = table.findShare({QStringLiteral("SERVER"), QStringLiteral("SHARE"),
                                       QStringLiteral("DEEP"), QStringLiteral("X")});
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->hostFolder, QStringLiteral("/mnt/deep"));
    EXPECT_EQ(deep->componentCount, 3);
    const auto share = table.findShare({QStringLiteral("server"), QStringLiteral("share")});
    ASSERT_TRUE(share);
    EXPECT_EQ(share->hostFolder, QStringLiteral("/mnt/share"));
    // A known server is not enough: the share's name has to match as well.
    EXPECT_FALSE(table.findShare({QStringLiteral("server"), QStringLiteral("other")}));
}

struct MountCase
{
    const char *line;
    DriveType type;
};

class MountClassification : public ::testing::TestWithParam<MountCase>
{};

TEST_P(MountClassification, GivesLettersToRemovableAndNetworkMediaOnly)
{
    const QList<DosFs::MountEntry> entries =
        DosFs::parseMountTable(QString::fromUtf8(GetParam().line));
    // Mounts that get no letter are still parsed into an entry; it is mediumType that answers
    // NotPresent for them.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(DosFs::mediumType(entries.first()), GetParam().type) << GetParam().line;
}

// Neither the place nor the file system decides alone. An ext4 mount is removable below /run/media
// but gets nothing at /mnt/backup, while exfat counts as removable even at /mnt/stick. Discs are
// CdRom although they are mounted below /media, and a network file system is Network wherever it
// is mounted, even inside a home folder.
INSTANTIATE_TEST_SUITE_P(
    Mounts, MountClassification,
    ::testing::Values(MountCase{"/dev/vda1 / ext4 rw 0 0", DriveType::NotPresent},
                      MountCase{"proc /proc proc rw 0 0", DriveType::NotPresent},
                      MountCase{"tmpfs /run/user/1000 tmpfs rw 0 0", DriveType::NotPresent},
                      MountCase{"/dev/sdc1 /mnt/backup ext4 rw 0 0", DriveType::NotPresent},
                      MountCase{"/dev/nvme0n1p2 /home ext4 rw 0 0", DriveType::NotPresent},
                      MountCase{"/dev/sdb1 /media/ann/STICK vfat rw 0 0", DriveType::Removable},
                      MountCase{"/dev/sdb1 /mnt/stick exfat rw 0 0", DriveType::Removable},
                      MountCase{"/dev/sdd1 /run/media/ann/DISK ext4 rw 0 0", DriveType::Removable},
                      MountCase{"/dev/sdd2 /media/ann/WIN fuseblk rw 0 0", DriveType::Removable},
                      MountCase{"/dev/sr0 /media/ann/DISC iso9660 ro 0 0", DriveType::CdRom},
                      MountCase{"/dev/sr0 /media/cdrom udf ro 0 0", DriveType::CdRom},
                      MountCase{"//server/public /mnt/public cifs rw 0 0", DriveType::Network},
                      MountCase{"server:/export /net/export nfs4 rw 0 0", DriveType::Network},
                      MountCase{"ann@host:/srv /home/ann/remote fuse.sshfs rw 0 0",
                                DriveType::Network}));

TEST(MountTable, DecodesEscapedBlanksAndBackslashes)
{
    // The mount table writes awkward characters as a backslash and three octal digits: \040 is 32,
    // a blank, and \134 is 92, a backslash. The blank must be decoded after the line is split into
    // fields, or the mount point would end at "My". The closing line break must not yield a second
    // entry.
    const QList<DosFs::MountEntry> entries = DosFs::parseMountTable(
        QStringLiteral("/dev/sdb1 /media/ann/My\\040Disk\\134x vfat rw 0 0\n"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().mountPoint, QStringLiteral("/media/ann/My Disk\\x"));
    EXPECT_EQ(entries.first().fsType, QStringLiteral("vfat"));
}

// One start of the program on a host with the given mounts and devices.
class DriveLetterMemoryTest : public ::testing::Test
{
protected:
    // Makes the folder for the links but not the one for the memory file. A first start therefore
    // finds no memory at all, and a test that writes one by hand has to create its folder first.
    void SetUp() override
    {
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("by-uuid")));
        m_uuids = m_folder.filePath(QStringLiteral("by-uuid"));
    }

    void plugIn(const QString &uuid, const QString &device)
    {
        // QFile::link fails if the link's name is taken, so an old link has to go first. The
        // device need not exist, since a symbolic link can point nowhere.
        QFile::remove(uuidLink(uuid));
        ASSERT_TRUE(QFile::link(device, uuidLink(uuid)));
    }

    void unplug(const QString &uuid) { QFile::remove(uuidLink(uuid)); }

    // Each call stands for one run of the program. All calls in a test use the same memory file,
    // which is how a letter given by one start reaches the next.
    DriveTable start(const QString &mounts)
    {
        return DriveTable::fromMounts(mounts, home, memoryFile(), m_uuids);
    }

    QString memoryFile() const { return m_folder.filePath(QStringLiteral("data/drives.ini")); }

    // Gives a null string for an unmapped letter, so a comparison with the expected folder fails
    // cleanly where dereferencing the empty optional would be undefined.
    static QString folderOf(const DriveTable &table, char letter)
    {
        const std::optional<DriveInfo> drive = table.drive(QLatin1Char(letter));
        return drive ? drive->hostFolder : QString();
    }

private:
    QString uuidLink(const QString &uuid) const { return m_uuids + QLatin1Char('/') + uuid; }

    QTemporaryDir m_folder;
    QString m_uuids;
};

TEST_F(DriveLetterMemoryTest, HomeIsCAndTheRootIsZ)
{
    // The root file system is no medium with a letter of its own, yet Z: leads to it; C: comes
    // from the home folder passed in.
    const DriveTable table = start(QStringLiteral("/dev/vda1 / ext4 rw 0 0\n"));
    EXPECT_EQ(table.letters(), (QList<QChar>{QLatin1Char('C'), QLatin1Char('Z')}));
    EXPECT_EQ(folderOf(table, 'C'), home);
    EXPECT_EQ(table.drive(QLatin1Char('C'))->type, DriveType::Fixed);
    EXPECT_EQ(folderOf(table, 'Z'), QStringLiteral("/"));
    EXPECT_EQ(table.drive(QLatin1Char('Z'))->type, DriveType::Fixed);
}

TEST_F(DriveLetterMemoryTest, AMediumKeepsItsLetterAcrossMounts)
{
    plugIn(QStringLiteral("AAAA-1111"), QStringLiteral("/dev/sdb1"));
    // With an empty memory, letters are handed out from D in the order of the mounts.
    const DriveTable first = start(QStringLiteral("/dev/sdb1 /media/ann/STICK vfat rw 0 0\n"
                                                  "//server/public /mnt/public cifs rw 0 0\n"));
    EXPECT_EQ(folderOf(first, 'D'), QStringLiteral("/media/ann/STICK"));
    EXPECT_EQ(folderOf(first, 'E'), QStringLiteral("/mnt/public"));

    // Another stick takes the same device node while the first is away.
    unplug(QStringLiteral("AAAA-1111"));
    plugIn(QStringLiteral("BBBB-2222"), QStringLiteral("/dev/sdb1"));
    // The device node is the one the first stick had, so only the UUID link tells the two apart. D
    // and E stay reserved for the absent stick and share, which makes F the next free letter.
    const DriveTable second = start(QStringLiteral("/dev/sdb1 /media/ann/OTHER vfat rw 0 0\n"));
    EXPECT_FALSE(second.drive(QLatin1Char('D'))) << "the first stick's letter must stay unmapped";
    EXPECT_FALSE(second.drive(QLatin1Char('E'))) << "the share is not mounted";
    EXPECT_EQ(folderOf(second, 'F'), QStringLiteral("/media/ann/OTHER"));

    unplug(QStringLiteral("BBBB-2222"));
    plugIn(QStringLiteral("AAAA-1111"), QStringLiteral("/dev/sdc1"));
    // Device, mount point and order of the mounts have all changed. Handing out letters in order
    // would give D to the share; the memory gives it back to the stick, known by its UUID.
    const DriveTable third = start(QStringLiteral("//server/public /mnt/public cifs rw 0 0\n"
                                                  "/dev/sdc1 /media/ann/STICK1 vfat rw 0 0\n"));
    EXPECT_EQ(folderOf(third, 'D'), QStringLiteral("/media/ann/STICK1"));
    EXPECT_EQ(folderOf(third, 'E'), QStringLiteral("/mnt/public"));
    EXPECT_FALSE(third.drive(QLatin1Char('F')));
}

TEST_F(DriveLetterMemoryTest, AMediumMountedTwiceGetsOneLetter)
{
    const DriveTable table = start(QStringLiteral("//server/public /mnt/public cifs rw 0 0\n"
                                                  "//server/public /srv/public cifs rw 0 0\n"));
    // The two lines name the same source, so they count as one medium, and the first mount point
    // is used.
    EXPECT_EQ(folderOf(table, 'D'), QStringLiteral("/mnt/public"));
    EXPECT_FALSE(table.drive(QLatin1Char('E')));
}

TEST_F(DriveLetterMemoryTest, ANetworkShareIsReachableByItsUncName)
{
    const DriveTable table = start(QStringLiteral("//fileserver/Public /mnt/public cifs rw 0 0\n"));
    const auto share = table.findShare({QStringLiteral("FILESERVER"), QStringLiteral("PUBLIC")});
    ASSERT_TRUE(share);
    EXPECT_EQ(share->hostFolder, QStringLiteral("/mnt/public"));
}

TEST_F(DriveLetterMemoryTest, ADamagedMemoryNeverGivesOneLetterTwice)
{
    QDir().mkpath(QFileInfo(memoryFile()).absolutePath());
    QFile file(memoryFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first line for D holds, the second is a duplicate, C belongs to the home folder and the
    // last line is no entry at all. Of the three shares, only a is left with a remembered letter.
    file.write("D=//server/a\nD=//server/b\nC=//server/c\ngarbage\n");
    file.close();

    // Share a is mounted last, so D shows that remembered letters are set aside before new ones
    // are given. Shares b and c then take E and F in mount order.
    const DriveTable table = start(QStringLiteral("//server/b /mnt/b cifs rw 0 0\n"
                                                  "//server/c /mnt/c cifs rw 0 0\n"
                                                  "//server/a /mnt/a cifs rw 0 0\n"));
    EXPECT_EQ(folderOf(table, 'C'), home) << "C: is never a medium's";
    EXPECT_EQ(folderOf(table, 'D'), QStringLiteral("/mnt/a"));
    EXPECT_EQ(folderOf(table, 'E'), QStringLiteral("/mnt/b"));
    EXPECT_EQ(folderOf(table, 'F'), QStringLiteral("/mnt/c"));
}

TEST(DriveTable, TheHostTableMapsHomeAndRoot)
{
    QTemporaryDir dataHome;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // qgetenv gives an empty array both for an unset variable and for an empty one, so this has to
    // be asked separately to restore the right state afterwards.
    const bool hadPrevious = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    // Points the data folder at a temporary one, so that the user's own is not used while the
    // table of the real host is built.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));

    const DriveTable table = DriveTable::fromHost();
    ASSERT_TRUE(table.drive(QLatin1Char('C')));
    EXPECT_EQ(table.drive(QLatin1Char('C'))->hostFolder, QDir::homePath());
    ASSERT_TRUE(table.drive(QLatin1Char('Z')));
    EXPECT_EQ(table.drive(QLatin1Char('Z'))->hostFolder, QStringLiteral("/"));

    if (hadPrevious)
        qputenv("XDG_DATA_HOME", previous);
    else
        qunsetenv("XDG_DATA_HOME");
}

} // namespace

// A memory that is no regular file is not read: a FIFO would hang every start.
TEST_F(DriveLetterMemoryTest, AMemoryThatIsAFifoIsNotRead)
{
    // mkfifo does not create missing parent folders.
    QDir().mkpath(QFileInfo(memoryFile()).absolutePath());
    ASSERT_EQ(::mkfifo(QFile::encodeName(memoryFile()).constData(), 0600), 0);
    const DriveTable table = start(QStringLiteral("//server/a /mnt/a cifs rw 0 0\n"));
    // D is the letter a start without any memory would give.
    EXPECT_EQ(folderOf(table, 'D'), QStringLiteral("/mnt/a"));
}
