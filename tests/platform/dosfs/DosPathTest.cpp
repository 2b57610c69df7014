/*
 * Checks how DOS paths become host paths and back. Reading looks up each name without regard to
 * ASCII case, writing does so for the folders but keeps the last name, and the exact form only
 * joins the names as written. These calls depend on the installed drive table, which the fixtures
 * set up before each test. A failure comes back as an empty string, with the reason in
 * DosFs::lastError().
 */
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/DosErrors.h"
#include "platform/dosfs/DriveTable.h"
#include "platform/dosfs/HostFile.h"

#include "support/FileBuilder.h"
#include "support/TempDrives.h"

#include <gtest/gtest.h>

namespace {

class DosPathResolution : public ::testing::Test
{
protected:
    // The member drives is built before SetUp() runs, so drive C is there when the file is made.
    // m_file holds the file's host path, the value that lookups are expected to return.
    void SetUp() override { m_file = makeFile(QStringLiteral("C:\\Data\\Sub\\File.txt")); }

    QString root() const { return drives.root(QLatin1Char('C')); }

    TempDrives drives;
    QString m_file;
};

TEST_F(DosPathResolution, FindsExistingNamesWithoutRegardToCase)
{
    const QString folder = root() + QStringLiteral("/Data/Sub");
    // A trailing separator adds no empty name, and "C:" means the same as "C:\". In the last row
    // ".." takes back SUB before SUB is entered again.
    const std::pair<const char *, QString> cases[] = {
        {"C:\\DATA\\SUB\\FILE.TXT", m_file},
        {"c:\\data\\sub\\file.txt", m_file},
        {"C:\\Data\\Sub\\File.txt", m_file},
        // Its folder exists as written; only the name is looked for.
        {"C:\\Data\\Sub\\FILE.TXT", m_file},
        {"C:\\Data\\SUB\\file.TXT", m_file},
        {"C:\\DATA\\SUB", folder},
        {"C:\\DATA\\SUB\\", folder},
        {"C:/data/sub/", folder},
        {"C:\\", root()},
        {"C:", root()},
        {"C:\\DATA\\.\\SUB\\..\\SUB", folder},
    };
    for (const auto &[dosPath, host] : cases)
        EXPECT_EQ(DosFs::resolveForRead(QString::fromUtf8(dosPath)), host) << dosPath;
}

TEST_F(DosPathResolution, MissingNamesKeepTheirCase)
{
    EXPECT_EQ(DosFs::resolveForRead(QStringLiteral("C:\\DATA\\New\\Deeper\\X.Txt")),
              root() + QStringLiteral("/Data/New/Deeper/X.Txt"));
}

TEST_F(DosPathResolution, WritesTakeTheLastNameExactly)
{
    // The folders are found as Data/Sub, yet FILE.TXT is kept although File.txt exists, so on a
    // host that tells case apart the write names a second file.
    EXPECT_EQ(DosFs::resolveForWrite(QStringLiteral("C:\\DATA\\SUB\\FILE.TXT")),
              root() + QStringLiteral("/Data/Sub/FILE.TXT"));
    EXPECT_EQ(DosFs::resolveForWrite(QStringLiteral("C:\\DATA\\SUB\\File.txt")), m_file);
    // With a trailing separator SUB is still the last name, so it keeps its capitals; a read of
    // the same path gives Data/Sub.
    EXPECT_EQ(DosFs::resolveForWrite(QStringLiteral("C:\\DATA\\SUB\\")),
              root() + QStringLiteral("/Data/SUB"));
}

TEST_F(DosPathResolution, TwoNamesDifferingInCaseAreNeverGuessedBetween)
{
    makeFile(QStringLiteral("C:\\twin.txt"));
    makeFile(QStringLiteral("C:\\TWIN.TXT"));
    EXPECT_EQ(DosFs::resolveForRead(QStringLiteral("C:\\twin.txt")),
              root() + QStringLiteral("/twin.txt"));
    EXPECT_EQ(DosFs::resolveForRead(QStringLiteral("C:\\TWIN.TXT")),
              root() + QStringLiteral("/TWIN.TXT"));
    // Neither twin has this exact spelling and both match without regard to case, so the name
    // stays as written, a path that does not exist, instead of one file being picked by chance.
    EXPECT_EQ(DosFs::resolveForRead(QStringLiteral("C:\\Twin.Txt")),
              root() + QStringLiteral("/Twin.Txt"));
}

// Only ASCII letters fold: the comparison, the masks and the deletions all agree on it.
TEST_F(DosPathResolution, OnlyAsciiLettersFold)
{
    // In the first path Ä differs from ä, so the folder is missing and U.TXT after it also stays
    // as written. In the second only RGER needs folding, so the folder is found, and the file
    // inside it too.
    makeFile(QStringLiteral("C:\\ärger\\u.txt"));
    EXPECT_EQ(DosFs::resolveForRead(QStringLiteral("C:\\ÄRGER\\U.TXT")),
              root() + QStringLiteral("/ÄRGER/U.TXT"));
    EXPECT_EQ(DosFs::resolveForRead(QStringLiteral("C:\\äRGER\\U.TXT")),
              root() + QStringLiteral("/ärger/u.txt"));
}

TEST_F(DosPathResolution, DotDotNeverLeavesTheDrive)
{
    EXPECT_EQ(DosFs::resolveForRead(QStringLiteral("C:\\..\\..\\etc")),
              root() + QStringLiteral("/etc"));
    EXPECT_EQ(DosFs::resolveForRead(QStringLiteral("C:\\DATA\\..\\..\\DATA")),
              root() + QStringLiteral("/Data"));
}

TEST_F(DosPathResolution, RejectsMalformedPathsAndUnmappedDrives)
{
    // "1:" is malformed since a drive is a letter, whereas "Q:" is well formed but has no folder
    // mapped, and the two give different errors.
    const std::pair<QString, int> cases[] = {
        {QString(), DosFs::dePathNotFound},
        {QStringLiteral("C"), DosFs::dePathNotFound},
        {QStringLiteral("C:DATA"), DosFs::dePathNotFound},
        {QStringLiteral("\\DATA"), DosFs::dePathNotFound},
        {QStringLiteral("C:\\DATA\\\\SUB"), DosFs::dePathNotFound},
        {QStringLiteral("1:\\DATA"), DosFs::dePathNotFound},
        {QStringLiteral("\\\\SERVER"), DosFs::dePathNotFound},
        {QStringLiteral("C:\\DA") + QChar(0) + QStringLiteral("TA"), DosFs::dePathNotFound},
        {QStringLiteral("Q:\\DATA"), DosFs::deInvalidDrive},
        {QStringLiteral("\\\\NOSERVER\\SHARE\\DIR"), DosFs::deBadNetPath},
    };
    for (const auto &[dosPath, error] : cases) {
        EXPECT_EQ(DosFs::resolveForRead(dosPath), QString()) << dosPath.toStdString();
        EXPECT_EQ(DosFs::lastError(), error) << dosPath.toStdString();
        EXPECT_EQ(DosFs::resolveForWrite(dosPath), QString()) << dosPath.toStdString();
    }
}

// The exact host path of any DOS path is its drive's folder with the names joined as written,
// whichever road builds it; a path that is not plain takes the name-by-name road.
TEST_F(DosPathResolution, ExactHostPathsJoinTheNamesAsWritten)
{
    DriveTable table = drives.table();
    // R maps to the bare root and S to a folder with a trailing slash, the two places where
    // joining with "/" could double the slash.
    table.setDrive(QLatin1Char('R'), QStringLiteral("/"), DriveType::Fixed);
    table.setDrive(QLatin1Char('S'), root() + QLatin1Char('/'), DriveType::Fixed);
    DriveTable::install(table);
    const char *const paths[] = {
        "C:\\Data\\Sub\\File.txt",
        "c:\\data",
        "C:\\Data\\",
        "C:\\",
        "C:",
        "C:\\\\",
        "C:\\A\\\\",
        "C:\\A\\\\B",
        "C:\\.",
        "C:\\..",
        "C:\\A\\.\\B",
        "C:\\A\\..\\B",
        "C:\\...",
        "C:\\..A",
        "C:\\.A\\A.",
        "C:\\a b\\:*?",
        "C:/Data/Sub",
        "C:\\Data/Sub",
        "R:\\etc\\hosts",
        "R:\\",
        "S:\\Data",
        "S:",
        "Q:\\DATA",
        "1:\\DATA",
        "C:DATA",
        "\\\\NOSERVER\\SHARE\\DIR",
    };
    for (const char *const path : paths) {
        const QString dosPath = QString::fromUtf8(path);
        const DosFs::DosLocation location = DosFs::locateDosPath(dosPath);
        QString expected;
        // An invalid location leaves expected empty, and exactHostPath() must then return an empty
        // string too and set the same error. For "C:\Data\Sub\File.txt" the root is extended by
        // Data, Sub and File.txt in turn.
        if (location.isValid()) {
            expected = location.hostRoot;
            for (const QString &name : location.components)
                expected = DosFs::Host::joinPath(expected, name);
        }
        EXPECT_EQ(DosFs::exactHostPath(dosPath), expected) << path;
        EXPECT_EQ(DosFs::lastError(), location.error) << path;
    }
    // A literal result, since the loop builds its expected values with joinPath() and would not
    // notice a mistake shared by both.
    EXPECT_EQ(DosFs::exactHostPath(QStringLiteral("R:\\etc\\hosts")), QStringLiteral("/etc/hosts"));
    // A NUL cannot stand in the table above: fromUtf8() on a char pointer stops at it.
    EXPECT_EQ(DosFs::exactHostPath(QStringLiteral("C:\\A\\") + QChar(0)), QString());
}

// A write goes to the exact name in a folder found without regard to case, and a folder that
// is missing leaves the names as written.
TEST_F(DosPathResolution, WritesResolveTheFoldersOfAnyPath)
{
    const std::pair<const char *, QString> cases[] = {
        {"C:\\Data\\Sub\\New.txt", root() + QStringLiteral("/Data/Sub/New.txt")},
        {"C:\\data\\SUB\\New.txt", root() + QStringLiteral("/Data/Sub/New.txt")},
        {"C:\\Data\\.\\Sub\\New.txt", root() + QStringLiteral("/Data/Sub/New.txt")},
        {"C:\\Gone\\Sub\\New.txt", root() + QStringLiteral("/Gone/Sub/New.txt")},
        {"C:\\New.txt", root() + QStringLiteral("/New.txt")},
    };
    for (const auto &[dosPath, host] : cases) {
        EXPECT_EQ(DosFs::resolveForWrite(QString::fromUtf8(dosPath)), host) << dosPath;
        EXPECT_EQ(DosFs::lastError(), DosFs::deNone) << dosPath;
    }
}

TEST_F(DosPathResolution, NetworkPathsReachAMountedShare)
{
    DriveTable table = drives.table();
    table.setShare(QStringLiteral("\\\\SERVER\\SHARE"), root() + QStringLiteral("/Data"));
    DriveTable::install(table);

    EXPECT_EQ(DosFs::resolveForRead(QStringLiteral("\\\\server\\share\\SUB\\FILE.TXT")), m_file);
    EXPECT_EQ(DosFs::resolveForRead(QStringLiteral("\\\\SERVER\\SHARE\\")),
              root() + QStringLiteral("/Data"));
    // The share's folder is the top of the path, just as a drive's root is, so the ".." names stay
    // inside it.
    EXPECT_EQ(DosFs::resolveForRead(QStringLiteral("\\\\SERVER\\SHARE\\..\\..")),
              root() + QStringLiteral("/Data"));
}

class HostToDosPath : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DriveTable table;
        table.setDrive(QLatin1Char('C'), QStringLiteral("/home/ann"), DriveType::Fixed);
        table.setDrive(QLatin1Char('E'), QStringLiteral("/home/ann/media/stick"),
                       DriveType::Removable);
        table.setDrive(QLatin1Char('Z'), QStringLiteral("/"), DriveType::Fixed);
        DriveTable::install(table);
    }

    // Not read by any test; it is held for its lifetime, which begins before SetUp() installs the
    // table and ends after the test body.
    TempDrives restoresTheTable{};
};

TEST_F(HostToDosPath, TakesTheDriveWithTheLongestPrefix)
{
    // A prefix has to end at a whole name: "sticker" is not inside "stick", and "annex" is not
    // inside "ann". The result is empty for a path that does not start at the root and for a name
    // with a backslash, which DOS would read as a separator.
    const std::pair<const char *, const char *> cases[] = {
        {"/home/ann/docs", "C:\\docs"},
        {"/home/ann", "C:\\"},
        {"/home/ann/", "C:\\"},
        {"/home/ann//docs/./a b/x.txt", "C:\\docs\\a b\\x.txt"},
        {"/home/ann/media/stick/BACKUP", "E:\\BACKUP"},
        {"/home/ann/media/sticker", "C:\\media\\sticker"},
        {"/home/annex", "Z:\\home\\annex"},
        {"/etc", "Z:\\etc"},
        {"/", "Z:\\"},
        {"relative/path", ""},
        {"C:\\docs", ""},
        {"/home/ann/we\\ird", ""},
    };
    for (const auto &[host, dos] : cases)
        EXPECT_EQ(DosFs::toDosPath(QString::fromUtf8(host)), QString::fromUtf8(dos)) << host;
}

TEST_F(HostToDosPath, IsEmptyWhereNoDriveMapsThePath)
{
    DriveTable table;
    table.setDrive(QLatin1Char('C'), QStringLiteral("/home/ann"), DriveType::Fixed);
    DriveTable::install(table);
    EXPECT_EQ(DosFs::toDosPath(QStringLiteral("/etc")), QString());
}

TEST(HostPath, IsAPathFromTheRoot)
{
    EXPECT_TRUE(DosFs::isHostPath(QStringLiteral("/etc")));
    EXPECT_FALSE(DosFs::isHostPath(QStringLiteral("C:\\")));
    EXPECT_FALSE(DosFs::isHostPath(QStringLiteral("\\\\SERVER\\SHARE")));
    EXPECT_FALSE(DosFs::isHostPath(QString()));
}

TEST_F(DosPathResolution, HostPathsComeBackToTheirDosPaths)
{
    const QString dosPath = DosFs::toDosPath(m_file);
    EXPECT_EQ(dosPath, QStringLiteral("C:\\Data\\Sub\\File.txt"));
    EXPECT_EQ(DosFs::resolveForRead(dosPath), m_file);
}

} // namespace
