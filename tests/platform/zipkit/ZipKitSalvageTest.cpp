// Checking and repairing archives with FixArchive; Info-ZIP's unzip judges the result.

#include "platform/zipkit/ZipKit.h"
#include "support/FileBuilder.h"
#include "support/QtPrinters.h"
#include "support/ScopedHook.h"
#include "support/ToolRun.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <zip.h>

#include <functional>

namespace {

// The fixture's write() gives its files this time, and the tests look for it as 20010203.040506 in
// zipinfo output. The seconds are even because a ZIP entry's DOS time counts in steps of two
// seconds.
const QDateTime kStamp(QDate(2001, 2, 3), QTime(4, 5, 6), QTimeZone::utc());

// Finds the local header number n, counted from 0, by searching for its four signature bytes.
// Starting at -1 makes the first search begin at 0, and each later one begins a byte past the last
// hit. n must be below the number of headers present.
qsizetype nthLocalHeader(const QByteArray &bytes, int n)
{
    qsizetype at = -1;
    for (int i = 0; i <= n; ++i)
        at = bytes.indexOf(QByteArray("PK\x03\x04", 4), at + 1);
    return at;
}

// The directory follows the data of the entries, so its first record marks both where the
// directory begins and where the last entry ends.
qsizetype centralDirectory(const QByteArray &bytes)
{
    return bytes.indexOf(QByteArray("PK\x01\x02", 4));
}

// Ways an archive of the entries a.txt, b.txt and c.txt gets damaged.
void truncateInLastEntry(QByteArray *bytes)
{
    // The cut removes the whole directory and the 40 bytes before it, which belong to c.txt. a.txt
    // and b.txt stay complete, but only their local headers are left to find them by.
    bytes->truncate(centralDirectory(*bytes) - 40);
}

void smashCentralDirectory(QByteArray *bytes)
{
    // The start is looked up once, before the loop, because the first changed byte destroys the
    // signature being searched for.
    const qsizetype start = centralDirectory(*bytes);
    // A directory record has 46 fixed bytes, so with the name a.txt the first one reaches at least
    // 51; 60 bytes cover its signature, fields and name. The local headers and the data stay
    // whole.
    for (qsizetype i = start; i < start + 60; ++i)
        (*bytes)[i] = char((*bytes)[i] ^ 0x5a);
}

void spoilSecondEntrysData(QByteArray *bytes)
{
    // A local header has 30 fixed bytes and b.txt is 5 characters long, so the changed byte lies
    // 20 bytes past the name. Headers and directory still agree with each other; only decoding the
    // data shows the damage.
    const qsizetype header = nthLocalHeader(*bytes, 1);
    (*bytes)[header + 30 + 5 + 20] = char((*bytes)[header + 30 + 5 + 20] ^ 0xff);
}

void breakSecondLocalHeader(QByteArray *bytes)
{
    // Turns the signature PK into PX while the directory still has its record of the entry. After
    // this nthLocalHeader() no longer counts the entry.
    const qsizetype header = nthLocalHeader(*bytes, 1);
    (*bytes)[header + 1] = 'X';
}

// Each test has its own temporary folder, with the archive at its top and the source files under
// src. The usual course is makeArchive(), damage(), a copy of the bytes where they matter,
// FixArchive(), and then a look at the result with outside tools.
class ZipKitSalvage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_kit.setZipFileName(m_dir.filePath("test.zip"));
        // Entries are then named by the bare file name, which gives a.txt; the damage functions
        // count on names of five characters.
        m_kit.setUsePaths(false);
    }

    // Source files go below src, so leftovers() shows them as one item however many there are.
    QString write(const QString &name, const QByteArray &content)
    {
        return writeHostFile(m_dir.filePath("src/" + name), content, kStamp);
    }

    // Gives 30001 bytes made from one letter. As each of the standard entries holds the letter its
    // name begins with, a test can work out the expected content from the name alone.
    static QByteArray content(char c) { return QByteArray(30000, c) + QByteArray(1, '\n'); }

    // The password stays set in the kit afterwards, so a following FixArchive() uses it unless the
    // test changes it. A failed assertion in here ends this helper, not the test that called it.
    void makeArchive(const QString &password = QString())
    {
        // Without this the kit would be adding to the archive of the round before, which may be
        // damaged.
        QFile::remove(m_kit.ZipFileName());
        m_kit.setPassword(password);
        m_kit.setFilesToProcess({write("a.txt", content('a')), write("b.txt", content('b')),
                                 write("c.txt", content('c'))});
        ASSERT_EQ(m_kit.AddFiles(ZipKit::xpmPlain), ZipKit::zkOk);
    }

    // Gives an empty array when the archive cannot be opened, so a missing archive and an empty
    // one look alike to the caller.
    QByteArray archiveBytes() const
    {
        QFile file(m_kit.ZipFileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void setArchiveBytes(const QByteArray &bytes)
    {
        // The old content is dropped first, so a shortened archive keeps no tail of the longer
        // one. The file closes when the function returns, which puts the bytes on disk before the
        // kit reads them.
        QFile file(m_kit.ZipFileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    void damage(const std::function<void(QByteArray *)> &how)
    {
        QByteArray bytes = archiveBytes();
        how(&bytes);
        setArchiveBytes(bytes);
    }

    QStringList entryNames() const
    {
        // zipinfo -1 prints one name to a line in archive order; skipping empty parts drops the
        // piece after the last line break.
        return QString::fromUtf8(runTool("zipinfo", {"-1", m_kit.ZipFileName()}).output)
            .split(u'\n', Qt::SkipEmptyParts);
    }

    // Returns unzip's exit code after it has decoded the entries and compared their CRCs; 0 means
    // that all were good.
    int unzipTest(const QString &password = QString()) const
    {
        QStringList arguments{"-tq"};
        if (!password.isEmpty())
            arguments << "-P" << password;
        return runTool("unzip", arguments << m_kit.ZipFileName()).exitCode;
    }

    QByteArray unzipContent(const QString &entry, const QString &password = QString()) const
    {
        QStringList arguments{"-p"};
        if (!password.isEmpty())
            arguments << "-P" << password;
        return runTool("unzip", arguments << m_kit.ZipFileName() << entry).output;
    }

    QStringList leftovers() const
    {
        // Hidden names count too, because the kit's scratch files begin with a dot. The names come
        // sorted without regard to case, which is the order the tests expect.
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Declared before the kit, so it is destroyed after it and the folder outlasts the object
    // working in it.
    QTemporaryDir m_dir;
    ZipKit m_kit;
};

TEST_F(ZipKitSalvage, ACleanArchiveIsFineAndUntouched)
{
    makeArchive();
    const QByteArray before = archiveBytes();
    for (const bool full : {false, true}) {
        QStringList fixing;
        // Lives for one round only. Its destruction ends the connection, so the second round does
        // not call a lambda that refers to the first round's list.
        QObject context;
        QObject::connect(&m_kit, &ZipKit::Fixing, &context,
                         [&](const QString &name) { fixing << name; });
        EXPECT_EQ(m_kit.FixArchive(full), ZipKit::zkOk);
        EXPECT_EQ(fixing, (QStringList{"a.txt", "b.txt", "c.txt"}));
        EXPECT_EQ(archiveBytes(), before);
    }
}

// Python's zipfile as a second oracle: 0 when it reads every entry back against its CRC.
int pythonTest(const QString &archive, const QString &password = QString())
{
    // testzip() returns the name of the first bad entry, or None. An exception also ends the
    // interpreter with a nonzero code, so an archive that cannot be opened counts as a failure.
    return runTool("python3", {"-c",
                               "import sys, zipfile\n"
                               "z = zipfile.ZipFile(sys.argv[1])\n"
                               "if sys.argv[2]: z.setpassword(sys.argv[2].encode())\n"
                               "sys.exit(0 if z.testzip() is None else 1)\n",
                               archive, password})
        .exitCode;
}

// ZIP stores numbers with the low byte first: 9 becomes the bytes 09 00. Both at and at + 1 must
// lie inside the array.
void patchWord(QByteArray *bytes, qsizetype at, quint16 value)
{
    (*bytes)[at] = char(value & 0xff);
    (*bytes)[at + 1] = char(value >> 8);
}

// The CRC field of the second entry, in its local header and in the central directory, is
// wrong while its data is whole.
void wrongSecondCrc(QByteArray *bytes)
{
    // The CRC is at offset 14 of a local header and at offset 16 of a directory record. The same
    // bit is flipped in both, so the two copies still agree and only the data contradicts them.
    const qsizetype local = nthLocalHeader(*bytes, 1);
    (*bytes)[local + 14] = char((*bytes)[local + 14] ^ 0x01);
    qsizetype central = centralDirectory(*bytes);
    // Searching on from just past the first record leads to the second one, that of b.txt.
    central = bytes->indexOf(QByteArray("PK\x01\x02", 4), central + 1);
    (*bytes)[central + 16] = char((*bytes)[central + 16] ^ 0x01);
}

struct DamageCase
{
    const char *what;
    void (*damage)(QByteArray *);
    // Passed to FixArchive(). It is true for the cases where the headers look right and the data
    // must be decoded to find the fault.
    bool full;
    // Compared as a list, so the repaired archive must also keep the entries in their old order.
    QStringList survivors;
    int result;
    QStringList lost;
};

TEST_F(ZipKitSalvage, ADamagedArchiveKeepsTheEntriesThatSurvive)
{
    constexpr int kLosses = ZipKit::zkRepairedWithLosses;
    const DamageCase cases[] = {
        // Beyond the cut nothing can be named: "?" says so.
        {"truncated", truncateInLastEntry, false, {"a.txt", "b.txt"}, kLosses, {"c.txt", "?"}},
        {"central directory",
         smashCentralDirectory,
         false,
         {"a.txt", "b.txt", "c.txt"},
         ZipKit::zkOk,
         {}},
        {"entry data", spoilSecondEntrysData, true, {"a.txt", "c.txt"}, kLosses, {"b.txt"}},
        {"local header", breakSecondLocalHeader, false, {"a.txt", "c.txt"}, kLosses, {"b.txt"}},
        {"CRC field", wrongSecondCrc, true, {"a.txt", "c.txt"}, kLosses, {"b.txt"}},
    };
    for (const DamageCase &c : cases) {
        // A case with losses leaves this file behind. The central directory case comes right after
        // such a one and expects a folder without it.
        QFile::remove(m_dir.filePath("test.DAMAGED.zip"));
        makeArchive();
        damage(c.damage);
        // Taken before the repair, to be compared at the end with the archive that was set aside.
        const QByteArray damaged = archiveBytes();
        EXPECT_EQ(m_kit.FixArchive(c.full), c.result) << c.what;
        EXPECT_EQ(m_kit.LostEntries(), c.lost) << c.what;
        EXPECT_EQ(entryNames(), c.survivors) << c.what;
        EXPECT_EQ(unzipTest(), 0) << c.what;
        EXPECT_EQ(pythonTest(m_kit.ZipFileName()), 0) << c.what;
        for (const QString &name : c.survivors)
            EXPECT_EQ(unzipContent(name), content(name[0].toLatin1())) << c.what;
        const QByteArray times = runTool("zipinfo", {"-T", m_kit.ZipFileName()}).output;
        // Each survivor must show the stamp, also where the directory was destroyed and the time
        // had to come from the local header.
        EXPECT_EQ(times.count("20010203.040506"), c.survivors.size()) << c.what;
        if (c.result == ZipKit::zkOk) {
            EXPECT_EQ(leftovers(), (QStringList{"src", "test.zip"})) << c.what;
            continue;
        }
        // What the repair left out is still in the damaged archive, kept beside it.
        const QString kept = m_dir.filePath("test.DAMAGED.zip");
        EXPECT_EQ(m_kit.KeptArchive(), kept) << c.what;
        EXPECT_EQ(leftovers(), (QStringList{"src", "test.DAMAGED.zip", "test.zip"})) << c.what;
        QFile keptFile(kept);
        ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(keptFile.readAll(), damaged) << c.what;
    }
}

// Attributes are stored in the directory and not in local headers. Breaking the local header of
// s.txt forces a repair while the directory stays readable, so r.txt can keep its attributes.
TEST_F(ZipKitSalvage, TheCentralDirectorysAttributesSurviveWhereItCanBeRead)
{
    const QString readOnly = write("r.txt", "r");
    QFile::setPermissions(readOnly, QFile::ReadOwner);
    m_kit.setFilesToProcess({readOnly, write("s.txt", "s")});
    ASSERT_EQ(m_kit.AddFiles(ZipKit::xpmPlain), ZipKit::zkOk);
    damage(breakSecondLocalHeader);
    ASSERT_EQ(m_kit.FixArchive(false), ZipKit::zkRepairedWithLosses);
    EXPECT_EQ(m_kit.LostEntries(), QStringList{"s.txt"});
    QMap<QString, int> attributes;
    QObject::connect(
        &m_kit, &ZipKit::Listing, &m_kit,
        [&](const QString &name, qint64, qint64, int attr, qint32) { attributes[name] = attr; });
    m_kit.ListArchive();
    // 0x21 is the archive bit 0x20 plus the read-only bit 0x01. Comparing the whole map also shows
    // that s.txt is gone.
    EXPECT_EQ(attributes, (QMap<QString, int>{{"r.txt", 0x21}}));
}

// The first round finds the password still set in the kit by makeArchive(); the second clears it
// and supplies it through PwdQuery.
TEST_F(ZipKitSalvage, EncryptedSurvivorsAreEncryptedAgainAndKeepTheirTime)
{
    for (const bool queried : {false, true}) {
        makeArchive(QStringLiteral("secret"));
        damage(truncateInLastEntry);
        QObject context;
        if (queried) {
            m_kit.setPassword(QString());
            QObject::connect(&m_kit, &ZipKit::PwdQuery, &context,
                             [](const QString &, QString *password, ZipKit::PwdAnswer *answer) {
                                 *password = QStringLiteral("secret");
                                 *answer = ZipKit::pqUsePassword;
                             });
        }
        // The first round ends with losses and leaves its damaged archive here.
        QFile::remove(m_dir.filePath("test.DAMAGED.zip"));
        ASSERT_EQ(m_kit.FixArchive(false), ZipKit::zkRepairedWithLosses) << queried;
        EXPECT_EQ(m_kit.LostEntries(), (QStringList{"c.txt", "?"}));
        EXPECT_EQ(entryNames(), (QStringList{"a.txt", "b.txt"}));
        EXPECT_EQ(pythonTest(m_kit.ZipFileName(), QStringLiteral("secret")), 0);
        EXPECT_EQ(unzipTest(QStringLiteral("secret")), 0);
        EXPECT_EQ(unzipContent(QStringLiteral("b.txt"), QStringLiteral("secret")), content('b'));
        // Shows that the survivors were not written in the clear: unzip would read plain entries
        // whatever the password.
        EXPECT_NE(unzipTest(QStringLiteral("wrong")), 0);
        const QByteArray times = runTool("zipinfo", {"-T", m_kit.ZipFileName()}).output;
        EXPECT_EQ(times.count("20010203.040506"), 2) << times.constData();
    }
}

TEST_F(ZipKitSalvage, EncryptedEntriesAreNeverDroppedForWantOfThePassword)
{
    struct Case
    {
        const char *what;
        QString password;
        ZipKit::PwdAnswer answer;
        int result;
    } const cases[] = {
        {"no password, query ignored", QString(), ZipKit::pqIgnore, ZipKit::zkNoAccess},
        {"wrong password", QStringLiteral("wrong"), ZipKit::pqIgnore, ZipKit::zkNoAccess},
        {"no password, query aborted", QString(), ZipKit::pqAbort, ZipKit::zkAborted},
    };
    for (const auto &c : cases) {
        // One archive in 256 passes a wrong password's one-byte check; use one that refuses it.
        for (int attempt = 0; attempt < 20; ++attempt) {
            makeArchive(QStringLiteral("secret"));
            // 82 is the exit code unzip gives when a bad password kept it from processing
            // anything. The probe has to come before the damage, as it needs a readable archive.
            if (unzipTest(QStringLiteral("wrong")) == 82)
                break;
        }
        damage(truncateInLastEntry);
        const QByteArray before = archiveBytes();
        // Replaces the password that makeArchive() left in the kit, which would otherwise open the
        // entries.
        m_kit.setPassword(c.password);
        QObject context;
        QObject::connect(
            &m_kit, &ZipKit::PwdQuery, &context,
            [&](const QString &, QString *, ZipKit::PwdAnswer *answer) { *answer = c.answer; });
        EXPECT_EQ(m_kit.FixArchive(false), c.result) << c.what;
        // Even the undamaged a.txt and b.txt are not rewritten: without the password the operation
        // ends before it replaces anything.
        EXPECT_EQ(archiveBytes(), before) << c.what;
        EXPECT_EQ(leftovers(), (QStringList{"src", "test.zip"})) << c.what;
    }
}

// Entries the kit cannot decode (Deflate64 here) or decrypt are no damage: a check leaves such
// an archive alone, and a repair keeps them byte for byte, AES staying AES.
TEST_F(ZipKitSalvage, EntriesTheKitCannotDecodeOrDecryptAreKeptAsTheyAre)
{
    const QString archivePath = m_kit.ZipFileName();
    int error = 0;
    zip_t *archive =
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    // libzip reads this buffer in place and only when zip_close() writes the archive, so it must
    // live until then. Being static, it does so on an early return too.
    static const QByteArray data = content('d');
    for (const char *name : {"a.txt", "b.txt", "d64.bin", "aes.txt"}) {
        zip_source_t *source =
            zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name, source, 0);
        ASSERT_GE(index, 0);
        zip_set_file_compression(archive, zip_uint64_t(index),
                                 QByteArray(name) == "d64.bin" ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        if (QByteArray(name) == "aes.txt")
            zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, "secret");
    }
    ASSERT_EQ(zip_close(archive), 0);
    // d64.bin claims method 9 (Deflate64) in both of its headers.
    QByteArray bytes = archiveBytes();
    // d64.bin was added third, so its index is 2. The method is at offset 8 of the local header
    // and at offset 10 of the directory record.
    const qsizetype local = nthLocalHeader(bytes, 2);
    patchWord(&bytes, local + 8, 9);
    qsizetype central = centralDirectory(bytes);
    for (int i = 0; i < 2; ++i)
        central = bytes.indexOf(QByteArray("PK\x01\x02", 4), central + 1);
    patchWord(&bytes, central + 10, 9);
    setArchiveBytes(bytes);
    const QByteArray undamaged = archiveBytes();

    EXPECT_EQ(m_kit.FixArchive(true), ZipKit::zkOk);
    EXPECT_EQ(archiveBytes(), undamaged);

    // Now b.txt is truly damaged, which forces a rewrite; the check above had no reason for one.
    damage(spoilSecondEntrysData);
    EXPECT_EQ(m_kit.FixArchive(true), ZipKit::zkRepairedWithLosses);
    EXPECT_EQ(m_kit.LostEntries(), QStringList{"b.txt"});
    EXPECT_EQ(entryNames(), (QStringList{"a.txt", "d64.bin", "aes.txt"}));
    archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat(archive, "d64.bin", 0, &st), 0);
    EXPECT_EQ(st.comp_method, 9);
    ASSERT_EQ(zip_stat(archive, "aes.txt", 0, &st), 0);
    EXPECT_EQ(st.encryption_method, ZIP_EM_AES_256);
    zip_file_t *file = zip_fopen_encrypted(archive, "aes.txt", 0, "secret");
    ASSERT_NE(file, nullptr);
    // Ten bytes more than needed, so an entry that came back too long would show in the count
    // read.
    QByteArray back(data.size() + 10, '\0');
    EXPECT_EQ(zip_fread(file, back.data(), zip_uint64_t(back.size())), data.size());
    zip_fclose(file);
    zip_discard(archive);
}

// With no central directory to work from, a salvaged AES entry is encrypted with AES again.
TEST_F(ZipKitSalvage, SalvagedAesEntriesStayAes)
{
    const QString archivePath = m_kit.ZipFileName();
    int error = 0;
    zip_t *archive =
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    static const QByteArray data = content('e');
    for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
        zip_source_t *source =
            zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name, source, 0);
        // The entry test before this one uses 256-bit keys and this one 128, so the check at the
        // end also shows that the key strength is kept.
        zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_128, "secret");
    }
    ASSERT_EQ(zip_close(archive), 0);
    damage(smashCentralDirectory);
    // Needed because the entries are decrypted and encrypted anew here, not copied as they stand.
    m_kit.setPassword(QStringLiteral("secret"));
    EXPECT_EQ(m_kit.FixArchive(false), ZipKit::zkOk);
    archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(zip_get_num_entries(archive, 0), 3);
    for (zip_uint64_t i = 0; i < 3; ++i) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(archive, i, 0, &st), 0);
        EXPECT_EQ(st.encryption_method, ZIP_EM_AES_128) << i;
    }
    zip_discard(archive);
}

// A read-only archive is repaired only as the file copy would replace a read-only file.
TEST_F(ZipKitSalvage, AReadOnlyArchiveIsRepairedOnlyWhenAllowed)
{
    makeArchive();
    damage(smashCentralDirectory);
    const QByteArray before = archiveBytes();
    // Reports the read-only bit for every path while the file on disk stays writable, so the
    // refusal must come from the kit's own check.
    const ScopedHook readOnly(ZipKit::setAttributeReader, [](const QString &) { return 0x21; });
    EXPECT_EQ(m_kit.FixArchive(false), ZipKit::zkNoAccess);
    EXPECT_EQ(archiveBytes(), before);
    m_kit.setReplaceReadOnly(true);
    EXPECT_EQ(m_kit.FixArchive(false), ZipKit::zkOk);
    EXPECT_EQ(unzipTest(), 0);
}

TEST_F(ZipKitSalvage, NothingSalvageableIsTooCorrupt)
{
    // The filling holds no PK signature, so there is no entry to start from.
    setArchiveBytes(QByteArray(5000, '\x42'));
    const QByteArray before = archiveBytes();
    EXPECT_EQ(m_kit.FixArchive(true), ZipKit::zkTooCorrupt);
    EXPECT_EQ(archiveBytes(), before);
    // There is no src here, since this test writes no source files.
    EXPECT_EQ(leftovers(), QStringList{"test.zip"});
}

TEST_F(ZipKitSalvage, AMissingArchiveCannotBeAccessed)
{
    EXPECT_EQ(m_kit.FixArchive(true), ZipKit::zkNoAccess);
}

TEST_F(ZipKitSalvage, AStoppedRepairLeavesTheArchiveAsItWas)
{
    makeArchive();
    damage(smashCentralDirectory);
    const QByteArray before = archiveBytes();
    // The slot runs inside FixArchive(), at the second entry, so the repair is stopped when it is
    // already under way.
    QObject::connect(&m_kit, &ZipKit::Fixing, &m_kit, [this](const QString &name) {
        if (name == u"b.txt")
            m_kit.setAbortRequested(true);
    });
    EXPECT_EQ(m_kit.FixArchive(false), ZipKit::zkAborted);
    EXPECT_EQ(archiveBytes(), before);
    EXPECT_EQ(leftovers(), (QStringList{"src", "test.zip"}));
}

TEST_F(ZipKitSalvage, TheScratchSpaceIsInTempPath)
{
    makeArchive();
    damage(smashCentralDirectory);
    QDir().mkpath(m_dir.filePath("work"));
    m_kit.setTempPath(m_dir.filePath("work"));
    m_kit.setUseTempFile(true);
    QStringList seen;
    // Lists the folder while the repair is running, the only time at which the scratch file can be
    // seen.
    QObject::connect(&m_kit, &ZipKit::Fixing, &m_kit, [&](const QString &) {
        seen << QDir(m_dir.filePath("work"))
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    });
    ASSERT_EQ(m_kit.FixArchive(false), ZipKit::zkOk);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.first().startsWith(QStringLiteral(".kvfix-")));
    EXPECT_TRUE(QDir(m_dir.filePath("work"))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

} // namespace
