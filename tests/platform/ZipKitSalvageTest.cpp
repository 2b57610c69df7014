// Checking and repairing archives with FixArchive; Info-ZIP's unzip judges the result.

#include "platform/ZipKit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

// GoogleTest finds this by argument-dependent lookup, so it must stay in QString's own namespace,
// outside the unnamed one below. It makes failure messages show readable text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Zip's DOS time field has two-second steps, so an even number of seconds survives it unchanged.
const QDateTime kStamp(QDate(2001, 2, 3), QTime(4, 5, 6), QTimeZone::utc());

// Standard error is merged into the result, so a tool's complaint ends up in the text being
// compared and fails the comparison. An exit code of -1 stands for a crash.
QByteArray run(const QStringList &command, int *exitCode = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.first(), command.mid(1));
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAll();
}

// n counts from 0. For n = 1 the first search finds the header at offset 0 and the second starts
// at offset 1 and stops at b.txt. The archive must hold more than n entries.
qsizetype nthLocalHeader(const QByteArray &bytes, int n)
{
    qsizetype at = -1;
    for (int i = 0; i <= n; ++i)
        at = bytes.indexOf(QByteArray("PK\x03\x04", 4), at + 1);
    return at;
}

qsizetype centralDirectory(const QByteArray &bytes)
{
    return bytes.indexOf(QByteArray("PK\x01\x02", 4));
}

// Ways an archive of the entries a.txt, b.txt and c.txt gets damaged.
void truncateInLastEntry(QByteArray *bytes)
{
    // This removes the whole central directory and the 40 bytes before it, which belong to c.txt.
    // a.txt and b.txt stay complete, but only their local headers can still lead to them.
    bytes->truncate(centralDirectory(*bytes) - 40);
}

void smashCentralDirectory(QByteArray *bytes)
{
    // A central record has 46 fixed bytes, and the name adds 5, so 60 bytes cover the signature
    // and name of the first one. XOR with a value other than zero changes each byte. The entries
    // themselves stay whole.
    const qsizetype start = centralDirectory(*bytes);
    for (qsizetype i = start; i < start + 60; ++i)
        (*bytes)[i] = char((*bytes)[i] ^ 0x5a);
}

void spoilSecondEntrysData(QByteArray *bytes)
{
    // The changed byte lies 55 bytes into the entry: 30 for the fixed local header, 5 for the name
    // "b.txt" and 20 more. All headers stay intact, so only reading the data can reveal the
    // damage.
    const qsizetype header = nthLocalHeader(*bytes, 1);
    (*bytes)[header + 30 + 5 + 20] = char((*bytes)[header + 30 + 5 + 20] ^ 0xff);
}

void breakSecondLocalHeader(QByteArray *bytes)
{
    // Turns the "PK" of the signature into "PX", so b.txt is no longer recognised at the place its
    // central record points to.
    const qsizetype header = nthLocalHeader(*bytes, 1);
    (*bytes)[header + 1] = 'X';
}

class ZipKitSalvage : public ::testing::Test
{
protected:
    // Done here and not in a constructor because a failed ASSERT must be able to return and keep
    // the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_kit.setZipFileName(m_dir.filePath("test.zip"));
        // Stores bare names, so the entries are called "a.txt" and not by their path under src.
        m_kit.setUsePaths(false);
    }

    QString write(const QString &name, const QByteArray &content)
    {
        const QString file = m_dir.filePath("src/" + name);
        QDir().mkpath(m_dir.filePath("src"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        // Flushed before the time is set, as bytes written out at the close would otherwise move
        // the modification time to now.
        out.flush();
        out.setFileTime(kStamp, QFileDevice::FileModificationTime);
        return file;
    }

    // 30,001 bytes of one letter per file, so content that ended up under the wrong name would be
    // noticed.
    static QByteArray content(char c) { return QByteArray(30000, c) + QByteArray(1, '\n'); }

    void makeArchive(const QString &password = QString())
    {
        // The old archive goes first, so each call starts from a fresh one and not from what an
        // earlier round damaged. Setting the password every time also clears one left from before.
        QFile::remove(m_kit.ZipFileName());
        m_kit.setPassword(password);
        m_kit.setFilesToProcess({write("a.txt", content('a')), write("b.txt", content('b')),
                                 write("c.txt", content('c'))});
        // A failed ASSERT in a helper leaves only the helper, so the calling test goes on.
        ASSERT_EQ(m_kit.AddFiles(ZipKit::xpmPlain), ZipKit::zkOk);
    }

    QByteArray archiveBytes() const
    {
        QFile file(m_kit.ZipFileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void setArchiveBytes(const QByteArray &bytes)
    {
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
        // One name per line in archive order, so comparisons with this list check the order as
        // well.
        return QString::fromUtf8(run({"zipinfo", "-1", m_kit.ZipFileName()}))
            .split(u'\n', Qt::SkipEmptyParts);
    }

    // unzip reads every entry and checks its CRC; 0 means that all of them passed.
    int unzipTest(const QString &password = QString()) const
    {
        QStringList command{"unzip", "-tq"};
        if (!password.isEmpty())
            command << "-P" << password;
        int exitCode = -1;
        run(command << m_kit.ZipFileName(), &exitCode);
        return exitCode;
    }

    QByteArray unzipContent(const QString &entry, const QString &password = QString()) const
    {
        QStringList command{"unzip", "-p"};
        if (!password.isEmpty())
            command << "-P" << password;
        return run(command << m_kit.ZipFileName() << entry);
    }

    QStringList leftovers() const
    {
        // Hidden entries are included because the repair's scratch names begin with a dot. The
        // list comes sorted by name, which lets tests compare it directly.
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
    ZipKit m_kit;
};

TEST_F(ZipKitSalvage, ACleanArchiveIsFineAndUntouched)
{
    makeArchive();
    const QByteArray before = archiveBytes();
    for (const bool full : {false, true}) {
        QStringList fixing;
        // A context of its own for each round ends the connection with it; otherwise the second
        // round would still call a lambda that refers to the first round's list.
        QObject context;
        QObject::connect(&m_kit, &ZipKit::Fixing, &context,
                         [&](const QString &name) { fixing << name; });
        EXPECT_EQ(m_kit.FixArchive(full), ZipKit::zkOk);
        EXPECT_EQ(fixing, (QStringList{"a.txt", "b.txt", "c.txt"}));
        // Compared byte by byte, so even a rewrite with equal contents would fail.
        EXPECT_EQ(archiveBytes(), before);
    }
}

// One kind of damage, the argument FixArchive() gets for it, and the entries that must be left in
// their order.
struct DamageCase
{
    const char *what;
    void (*damage)(QByteArray *);
    bool full;
    QStringList survivors;
};

TEST_F(ZipKitSalvage, ADamagedArchiveKeepsTheEntriesThatSurvive)
{
    // Only the spoiled data needs the full check. The other three cases break the archive's
    // structure, which the quick one must detect.
    const DamageCase cases[] = {
        {"truncated", truncateInLastEntry, false, {"a.txt", "b.txt"}},
        {"central directory", smashCentralDirectory, false, {"a.txt", "b.txt", "c.txt"}},
        {"entry data", spoilSecondEntrysData, true, {"a.txt", "c.txt"}},
        {"local header", breakSecondLocalHeader, false, {"a.txt", "c.txt"}},
    };
    for (const DamageCase &c : cases) {
        makeArchive();
        damage(c.damage);
        EXPECT_EQ(m_kit.FixArchive(c.full), ZipKit::zkOk) << c.what;
        EXPECT_EQ(entryNames(), c.survivors) << c.what;
        EXPECT_EQ(unzipTest(), 0) << c.what;
        // The first letter of the name gives the expected content: "a.txt" must hold the lines
        // made by content('a').
        for (const QString &name : c.survivors)
            EXPECT_EQ(unzipContent(name), content(name[0].toLatin1())) << c.what;
        const QByteArray times = run({"zipinfo", "-T", m_kit.ZipFileName()});
        // zipinfo -T prints times as yyyymmdd.hhmmss, so one match per survivor shows that each
        // kept its time.
        EXPECT_EQ(times.count("20010203.040506"), c.survivors.size()) << c.what;
        EXPECT_EQ(leftovers(), (QStringList{"src", "test.zip"})) << c.what;
    }
}

TEST_F(ZipKitSalvage, TheCentralDirectorysAttributesSurviveWhereItCanBeRead)
{
    const QString readOnly = write("r.txt", "r");
    QFile::setPermissions(readOnly, QFile::ReadOwner);
    m_kit.setFilesToProcess({readOnly, write("s.txt", "s")});
    ASSERT_EQ(m_kit.AddFiles(ZipKit::xpmPlain), ZipKit::zkOk);
    // s.txt is the second entry and gets lost, while the central directory stays readable.
    // Attributes are stored only there, not in local headers, so r.txt can keep them only if the
    // repair uses it.
    damage(breakSecondLocalHeader);
    ASSERT_EQ(m_kit.FixArchive(false), ZipKit::zkOk);
    QMap<QString, int> attributes;
    QObject::connect(&m_kit, &ZipKit::Listing, &m_kit,
                     [&](const QString &name, qint64, qint64, int attr, qint32) {
                         attributes[name] = attr;
                     });
    m_kit.ListArchive();
    // 0x21 is the DOS read-only bit 0x01 together with the archive bit 0x20.
    EXPECT_EQ(attributes, (QMap<QString, int>{{"r.txt", 0x21}}));
}

TEST_F(ZipKitSalvage, EncryptedSurvivorsAreEncryptedAgainAndKeepTheirTime)
{
    // The first round uses the password left set by makeArchive(); the second clears it, so it can
    // come only from the query.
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
        ASSERT_EQ(m_kit.FixArchive(false), ZipKit::zkOk) << queried;
        EXPECT_EQ(entryNames(), (QStringList{"a.txt", "b.txt"}));
        EXPECT_EQ(unzipTest(QStringLiteral("secret")), 0);
        EXPECT_EQ(unzipContent(QStringLiteral("b.txt"), QStringLiteral("secret")), content('b'));
        // An entry saved without encryption would pass with any password, so the wrong one has to
        // fail.
        EXPECT_NE(unzipTest(QStringLiteral("wrong")), 0);
        const QByteArray times = run({"zipinfo", "-T", m_kit.ZipFileName()});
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
            // 82 is unzip's exit code when a bad password kept it from finding any file it could
            // use.
            if (unzipTest(QStringLiteral("wrong")) == 82)
                break;
        }
        damage(truncateInLastEntry);
        const QByteArray before = archiveBytes();
        // Set after makeArchive(), which leaves the right password in the kit.
        m_kit.setPassword(c.password);
        QObject context;
        QObject::connect(&m_kit, &ZipKit::PwdQuery, &context,
                         [&](const QString &, QString *, ZipKit::PwdAnswer *answer) {
                             *answer = c.answer;
                         });
        EXPECT_EQ(m_kit.FixArchive(false), c.result) << c.what;
        // Failing isn't enough: the archive must keep all its bytes, so that a later try with the
        // right password still finds the entries.
        EXPECT_EQ(archiveBytes(), before) << c.what;
        EXPECT_EQ(leftovers(), (QStringList{"src", "test.zip"})) << c.what;
    }
}

TEST_F(ZipKitSalvage, NothingSalvageableIsTooCorrupt)
{
    // 5000 times the letter B, so there is no "PK" signature anywhere to start from.
    setArchiveBytes(QByteArray(5000, '\x42'));
    const QByteArray before = archiveBytes();
    EXPECT_EQ(m_kit.FixArchive(true), ZipKit::zkTooCorrupt);
    EXPECT_EQ(archiveBytes(), before);
    // No src folder here, since this test never calls write().
    EXPECT_EQ(leftovers(), QStringList{"test.zip"});
}

TEST_F(ZipKitSalvage, AMissingArchiveCannotBeAccessed)
{
    // SetUp() has named the archive, but nothing has created it.
    EXPECT_EQ(m_kit.FixArchive(true), ZipKit::zkNoAccess);
}

TEST_F(ZipKitSalvage, AStoppedRepairLeavesTheArchiveAsItWas)
{
    makeArchive();
    damage(smashCentralDirectory);
    const QByteArray before = archiveBytes();
    QObject::connect(&m_kit, &ZipKit::Fixing, &m_kit, [this](const QString &name) {
        // The stop comes at the second entry, after a.txt has been announced, so the repair is
        // already under way and has to clean up after itself.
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
    QObject::connect(&m_kit, &ZipKit::Fixing, &m_kit, [&](const QString &) {
        // The folder is listed while the repair runs, because afterwards the scratch files must be
        // gone.
        seen << QDir(m_dir.filePath("work")).entryList(QDir::AllEntries | QDir::Hidden
                                                       | QDir::NoDotAndDotDot);
    });
    ASSERT_EQ(m_kit.FixArchive(false), ZipKit::zkOk);
    // Guards first() below, which must not be called on an empty list.
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.first().startsWith(QStringLiteral(".kvfix-")));
    EXPECT_TRUE(QDir(m_dir.filePath("work")).isEmpty(QDir::AllEntries | QDir::Hidden
                                                     | QDir::NoDotAndDotDot));
}

} // namespace
