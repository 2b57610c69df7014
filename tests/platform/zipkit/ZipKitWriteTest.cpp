// Writing archives: AddFiles and DeleteFiles, with Info-ZIP's unzip as the oracle.

#include "platform/dosfs/FolderNames.h"
#include "platform/dosfs/HostFile.h"
#include "platform/zipkit/ZipKit.h"
#include "support/FileSizeLimit.h"
#include "support/QtPrinters.h"
#include "support/ScopedHook.h"
#include "support/ToolRun.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The tests expect these same digits in the archive: utc(1999, 12, 31, 23, 59, 58) is listed as
// 19991231.235958.
QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

// Every event of a kit, as "Event:name" lines, while the log lives.
struct EventLog
{
    explicit EventLog(ZipKit *kit)
    {
        QObject *context = &m_context;
        // Makes a slot for one event: the outer call fixes the event's name, and the lambda it
        // returns appends a line. Signals with more arguments than the name go through a wrapper
        // that drops the rest; Deleting carries only the name and is connected directly.
        auto line = [this](const char *event) {
            return [this, event](const QString &name) {
                lines << QString::fromLatin1(event) + u':' + name;
            };
        };
        QObject::connect(kit, &ZipKit::Adding, context,
                         [line](const QString &n, auto...) { line("Adding")(n); });
        QObject::connect(kit, &ZipKit::Updating, context,
                         [line](const QString &n, auto...) { line("Updating")(n); });
        QObject::connect(kit, &ZipKit::Deleting, context, line("Deleting"));
        QObject::connect(kit, &ZipKit::Skipping, context,
                         [line](const QString &n, int) { line("Skipping")(n); });
    }
    // In the order in which the signals came, so a comparison also checks the sequence.
    QStringList lines;

private:
    // The connections end when this is destroyed. As the last member it goes first, before the
    // lines the slots write to.
    QObject m_context;
};

// The archive has the folder out to itself in most tests, so a listing of that folder shows
// whether an operation left anything beside it. The usual course is write(), add() and a look
// through zipinfo or unzip.
class ZipKitWrite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_kit.setZipFileName(path("out/OUT.ZIP"));
        m_kit.setUsePaths(false);
        m_kit.setOverwrite(ZipKit::xowAlways);
        QDir().mkpath(path("out"));
    }

    void TearDown() override
    {
        // Resolver and attribute reader belong to the class and not to one kit, so without this
        // they would carry over into the next test. They may also hold references to this fixture.
        ZipKit::setPathResolver({});
        ZipKit::setAttributeReader({});
    }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // Creates the folders on the way, replaces any older content and returns the host path, ready
    // to be handed to add().
    QString write(const QString &relative, const QByteArray &content,
                  const QDateTime &modified = utc(2001, 2, 3, 4, 5, 6))
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        // Closing writes out the buffered content. If the times were set before that, the late
        // write would change the modification time again.
        out.close();
        // Opened for reading and writing, because opening for writing alone would empty the file.
        EXPECT_TRUE(out.open(QIODevice::ReadWrite));
        out.setFileTime(modified, QFileDevice::FileModificationTime);
        out.setFileTime(modified, QFileDevice::FileAccessTime);
        return file;
    }

    // Sets the list anew for each call, since AddFiles() empties it. The default mode replaces an
    // entry only when the file is newer.
    int add(const QStringList &files, int mode = ZipKit::xpmUpdate)
    {
        m_kit.setFilesToProcess(files);
        return m_kit.AddFiles(mode);
    }

    QByteArray archiveBytes() const
    {
        // Uses the host path, not the name set in the kit, which can be a DOS path.
        QFile file(path("out/OUT.ZIP"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Entry names in archive order, as unzip sees them.
    QStringList unzipNames() const
    {
        // A name such as C:\out\OUT.ZIP is no file on the host, so the fixed path stands in for it
        // when the kit works through a resolver.
        const QString archive =
            QFileInfo::exists(m_kit.ZipFileName()) ? m_kit.ZipFileName() : path("out/OUT.ZIP");
        const ToolResult listing =
            runTool(QStringLiteral("zipinfo"), {QStringLiteral("-1"), archive});
        return QString::fromUtf8(listing.output).split(u'\n', Qt::SkipEmptyParts);
    }

    // Needs a kit name that is a host path. unzip takes the entry as a pattern, so '*' and '?' in
    // it would match other entries as well.
    QByteArray unzipContent(const QString &entry, const QString &password = QString()) const
    {
        QStringList arguments{QStringLiteral("-p")};
        if (!password.isEmpty())
            arguments << QStringLiteral("-P") << password;
        arguments << m_kit.ZipFileName() << entry;
        return runTool(QStringLiteral("unzip"), arguments).output;
    }

    // Gives 0 when unzip could decode all entries and their CRCs matched.
    int unzipTest(const QString &password = QString()) const
    {
        QStringList arguments{QStringLiteral("-tq")};
        if (!password.isEmpty())
            arguments << QStringLiteral("-P") << password;
        arguments << m_kit.ZipFileName();
        return runTool(QStringLiteral("unzip"), arguments).exitCode;
    }

    // Comes before the kit so that the folder is removed only after the kit is gone.
    QTemporaryDir m_dir;
    ZipKit m_kit;
};

// The kit writes archives and extracts files by host path: each of its operations forgets
// the folder names kept, so that no look-up after it answers from names read before.
TEST_F(ZipKitWrite, AnOperationForgetsTheKeptFolderNames)
{
    using namespace std::chrono_literals;
    // The waiting time is set to zero so that a folder written just now can be answered from the
    // kept names at once.
    const ScopedHook settled(DosFs::FolderNames::settledAfter, DosFs::FolderNames::setSettledAfter,
                             0ms);
    const QString folder = QFileInfo(write("kept/a.txt", "a")).absolutePath();
    const DosFs::FolderNamesScope scope;
    DosFs::Host::readFolder(folder);
    int answered = DosFs::FolderNames::answered();
    DosFs::Host::readFolder(folder);
    // First proves that names are being kept: the second reading is answered from them. Without
    // this the zero at the end would prove nothing.
    EXPECT_EQ(DosFs::FolderNames::answered() - answered, 1);
    // Neither the archive nor b.txt lies in the folder that was read, so the names of untouched
    // folders must be forgotten too.
    ASSERT_EQ(add({write("b.txt", "b")}), ZipKit::zkOk);
    answered = DosFs::FolderNames::answered();
    DosFs::Host::readFolder(folder);
    EXPECT_EQ(DosFs::FolderNames::answered() - answered, 0);
}

TEST_F(ZipKitWrite, EncryptedEntriesKeepTheirTimeAndOpenInUnzip)
{
    const QString passwords[] = {QString(), QStringLiteral("secret"),
                                 QString::fromUtf8("p\u00e4ss w\u00f6rd")};
    for (const QString &password : passwords) {
        // Needed for each password, because files with unchanged times would count as up to date
        // and the old entries would stay.
        QFile::remove(m_kit.ZipFileName());
        m_kit.setPassword(password);
        // Both times have even seconds, 06 and 58, as a DOS time cannot hold odd ones.
        const QStringList files{
            write("a.txt", "first file\n"),
            write("b.txt", QByteArray(5000, 'b'), utc(1999, 12, 31, 23, 59, 58))};
        ASSERT_EQ(add(files), ZipKit::zkOk) << password.toStdString();

        EXPECT_EQ(unzipTest(password), 0) << password.toStdString();
        EXPECT_EQ(unzipContent(QStringLiteral("a.txt"), password), "first file\n");
        EXPECT_EQ(unzipContent(QStringLiteral("b.txt"), password), QByteArray(5000, 'b'));
        const QByteArray times =
            runTool(QStringLiteral("zipinfo"), {QStringLiteral("-T"), m_kit.ZipFileName()}).output;
        EXPECT_TRUE(times.contains("20010203.040506 a.txt")) << times.constData();
        EXPECT_TRUE(times.contains("19991231.235958 b.txt")) << times.constData();
        // Left out for the plain archive, which unzip reads whatever password it is given.
        if (!password.isEmpty()) {
            EXPECT_NE(unzipTest(QStringLiteral("wrong")), 0);
        }
    }
}

TEST_F(ZipKitWrite, EntriesCarryDosAttributesWithTheMsDosHost)
{
    const QString readOnly = write("ro.txt", "r");
    // Without write permission the file is reported as read-only.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadUser);
    const QString hidden = write(".hidden", "h");
    // Otherwise .hidden would be passed over and its attributes never stored.
    m_kit.setIncludeHiddenFiles(true);
    ASSERT_EQ(add({readOnly, hidden}), ZipKit::zkOk);

    QMap<QString, int> attributes;
    QObject::connect(
        &m_kit, &ZipKit::Listing, &m_kit,
        [&](const QString &name, qint64, qint64, int attr, qint32) { attributes[name] = attr; });
    m_kit.setFilesToProcess({});
    ASSERT_EQ(m_kit.ListArchive(), ZipKit::zkOk);
    // 0x21 is the archive bit 0x20 with read-only 0x01, and 0x22 is the archive bit with hidden
    // 0x02.
    EXPECT_EQ(attributes.value(QStringLiteral("ro.txt")), 0x21);
    EXPECT_EQ(attributes.value(QStringLiteral(".hidden")), 0x22);
    const QByteArray info =
        runTool(QStringLiteral("zipinfo"), {QStringLiteral("-v"), m_kit.ZipFileName()}).output;
    // The host system recorded in an entry tells a reader how to take its attributes, so it has to
    // be the DOS one for the bits to be read as meant.
    EXPECT_TRUE(info.contains("MS-DOS, OS/2 or NT FAT")) << info.constData();
    const QString text = QString::fromUtf8(info);
    EXPECT_TRUE(text.contains(QRegularExpression(R"(\(21 hex\):\s+rdo arc)"))) << info.constData();
    EXPECT_TRUE(text.contains(QRegularExpression(R"(\(22 hex\):\s+hid arc)"))) << info.constData();
}

TEST_F(ZipKitWrite, NamesBeyondAsciiAreStoredAsUtf8)
{
    const QString name = QString::fromUtf8("Gr\u00fc\u00dfe.txt");
    ASSERT_EQ(add({write(name, "hello")}), ZipKit::zkOk);
    EXPECT_EQ(unzipNames(), QStringList{name});
    EXPECT_EQ(unzipContent(name), "hello");
    QStringList listed;
    QObject::connect(&m_kit, &ZipKit::Listing, &m_kit,
                     [&](const QString &entry, auto...) { listed << entry; });
    m_kit.ListArchive();
    // Listing reports names in lower case, while the archive keeps them as written, as the check
    // through zipinfo shows.
    EXPECT_EQ(listed, QStringList{name.toLower()});
}

TEST_F(ZipKitWrite, DosPathsGoThroughTheResolverAndPathsAreKeptOnlyWithUsePaths)
{
    // A stand-in for the DOS layer: C:\ is the temporary folder.
    const QString root = m_dir.path();
    ZipKit::setPathResolver([root](const QString &dosPath, bool) {
        QString host = dosPath;
        if (host.startsWith(QStringLiteral("C:\\"), Qt::CaseInsensitive))
            host = root + u'/' + host.mid(3);
        host.replace(u'\\', u'/');
        return host;
    });
    write("DATA/FILE.TXT", "content");
    m_kit.setZipFileName(QStringLiteral("C:\\out\\OUT.ZIP"));
    for (const bool usePaths : {false, true}) {
        QFile::remove(path("out/OUT.ZIP"));
        m_kit.setUsePaths(usePaths);
        ASSERT_EQ(add({QStringLiteral("C:\\DATA\\FILE.TXT")}), ZipKit::zkOk);
        // With paths the entry keeps its folder, but without drive or leading slash and with
        // forward slashes, as the ZIP format asks.
        const QStringList names = unzipNames();
        EXPECT_EQ(names, QStringList{usePaths ? QStringLiteral("DATA/FILE.TXT")
                                              : QStringLiteral("FILE.TXT")});
    }
}

struct MethodCase
{
    int compression;
    const char *file;
    // The code that zipinfo -s prints: stor for stored, and defF, defN and defX for fast, normal
    // and maximum deflate.
    const char *method;
};

// The content is 20000 equal bytes, which deflate shrinks well. When inner.zip and OLD.ARJ are
// stored at level 9, it is therefore the name that decides, in small or capital letters.
TEST_F(ZipKitWrite, CompressionLevelsAndStoredExtensions)
{
    const MethodCase cases[] = {
        {0, "text.txt", "stor"}, {1, "text.txt", "defF"},  {6, "text.txt", "defN"},
        {9, "text.txt", "defX"}, {9, "inner.zip", "stor"}, {9, "OLD.ARJ", "stor"},
    };
    for (const MethodCase &c : cases) {
        QFile::remove(m_kit.ZipFileName());
        m_kit.setCompression(c.compression);
        const QString file = write(QString::fromUtf8(c.file), QByteArray(20000, 'x'));
        ASSERT_EQ(add({file}), ZipKit::zkOk);
        const QByteArray info =
            runTool(QStringLiteral("zipinfo"), {QStringLiteral("-s"), m_kit.ZipFileName()}).output;
        EXPECT_TRUE(info.contains(c.method)) << c.compression << " " << c.file << "\n"
                                             << info.constData();
        EXPECT_EQ(unzipTest(), 0);
    }
}

struct ModeCase
{
    int mode;
    // The exact lines expected from EventLog; a file the mode leaves alone gives none.
    QStringList events;
    QStringList entries;
    // The content of a.txt, whose file is newer than its entry, and then of c.txt, whose file is
    // older, tells which version is in the archive.
    QByteArray aContent;
    QByteArray cContent;
};

TEST_F(ZipKitWrite, ModesDecideWhichFilesGoIn)
{
    const ModeCase cases[] = {
        {ZipKit::xpmUpdate,
         {"Updating:a.txt", "Adding:d.txt"},
         {"a.txt", "b.txt", "c.txt", "d.txt"},
         "new a",
         "old c"},
        {ZipKit::xpmFreshen, {"Updating:a.txt"}, {"a.txt", "b.txt", "c.txt"}, "new a", "old c"},
        {ZipKit::xpmPlain,
         {"Updating:a.txt", "Updating:b.txt", "Updating:c.txt", "Adding:d.txt"},
         {"a.txt", "b.txt", "c.txt", "d.txt"},
         "new a",
         "older c"},
    };
    // One base time for the entries, from which the second set of files is moved forward or back.
    const QDateTime then = utc(2010, 1, 1, 12, 0, 0);
    for (const ModeCase &c : cases) {
        QFile::remove(m_kit.ZipFileName());
        ASSERT_EQ(add({write("a.txt", "old a", then), write("b.txt", "old b", then),
                       write("c.txt", "old c", then)}),
                  ZipKit::zkOk);
        // a.txt is newer by 2 seconds, the smallest step a DOS time can show; b.txt has the same
        // time but other content; c.txt is a minute older; d.txt has no entry yet. Update takes
        // a.txt and d.txt, freshen only a.txt, and plain takes all four. b.txt shows that the time
        // decides and not the content.
        const QStringList files{
            write("a.txt", "new a", then.addSecs(2)), write("b.txt", "same b", then),
            write("c.txt", "older c", then.addSecs(-60)), write("d.txt", "new d", then)};
        // Created after the first add, so that the events of building the archive are not in it.
        EventLog log(&m_kit);
        ASSERT_EQ(add(files, c.mode), ZipKit::zkOk) << c.mode;
        EXPECT_EQ(log.lines, c.events) << c.mode;
        EXPECT_EQ(unzipNames(), c.entries) << c.mode; // replaced in place, new ones last
        EXPECT_EQ(unzipContent(QStringLiteral("a.txt")), c.aContent);
        EXPECT_EQ(unzipContent(QStringLiteral("c.txt")), c.cContent);
        EXPECT_EQ(unzipTest(), 0);
    }
}

TEST_F(ZipKitWrite, HiddenAndSystemFilesOnlyWhenAsked)
{
    // Goes by name alone: 0x22 is hidden, 0x24 is system (0x04) and 0x20 has the archive bit only.
    // The result does not depend on what the host says of the files.
    ZipKit::setAttributeReader([](const QString &hostPath) {
        const QString name = QFileInfo(hostPath).fileName();
        if (name.startsWith(u'.'))
            return 0x22;
        return name == QStringLiteral("system.dat") ? 0x24 : 0x20;
    });
    write("in/.hidden", "h");
    write("in/system.dat", "s");
    write("in/plain.txt", "p");
    for (const bool include : {false, true}) {
        QFile::remove(m_kit.ZipFileName());
        m_kit.setIncludeHiddenFiles(include);
        EventLog log(&m_kit);
        const QStringList items = {path("in/.hidden"), path("in/system.dat"), path("in/plain.txt")};
        // Passed over, but said: a warning, the events and the items that did not go in.
        ASSERT_EQ(add(items), include ? ZipKit::zkOk : ZipKit::zkSkipped);
        const QStringList expected =
            include ? QStringList{".hidden", "plain.txt", "system.dat"} : QStringList{"plain.txt"};
        // Sorted because entries go in by the order of the items, where system.dat comes before
        // plain.txt.
        QStringList stored = unzipNames();
        stored.sort();
        EXPECT_EQ(stored, expected) << include;
        // The first two items are the hidden file and the system file, reported by the paths they
        // were given as.
        EXPECT_EQ(m_kit.FailedItems(), include ? QStringList() : items.mid(0, 2)) << include;
        const QStringList events =
            include ? QStringList{"Adding:.hidden", "Adding:system.dat", "Adding:plain.txt"}
                    : QStringList{"Skipping:.hidden", "Skipping:system.dat", "Adding:plain.txt"};
        EXPECT_EQ(log.lines, events) << include;
        // A folder item passes over the same files.
        QFile::remove(m_kit.ZipFileName());
        ASSERT_EQ(add({path("in")}), include ? ZipKit::zkOk : ZipKit::zkSkipped);
        QStringList names = unzipNames();
        names.sort();
        EXPECT_EQ(names, expected) << include;
    }
}

// hid.txt has an ordinary name, so it stays out because of its folder. Passing over a hidden
// folder found on the way still gives zkOk, unlike a hidden file.
TEST_F(ZipKitWrite, RecurseFollowsNoFolderLinksAndSkipsHiddenFolders)
{
    write("tree/top.txt", "t");
    write("tree/sub/low.txt", "l");
    write("tree/.secret/hid.txt", "h");
    write("outside/far.txt", "f");
    QFile::link(path("outside"), path("tree/link"));
    m_kit.setRecurse(true);
    m_kit.setUsePaths(true);
    // Lets the item be the relative name tree, so the entries begin with tree/ and not with the
    // path of the temporary folder.
    ZipKit::setPathResolver(
        [this](const QString &p, bool) { return p.startsWith(u'/') ? p : m_dir.filePath(p); });
    ASSERT_EQ(add({QStringLiteral("tree")}), ZipKit::zkOk);
    EXPECT_EQ(unzipNames(), (QStringList{"tree/top.txt", "tree/sub/low.txt"}));
}

TEST_F(ZipKitWrite, NamesRepeatedWithoutPathsKeepTheFirst)
{
    const QString first = write("one/x.txt", "first");
    const QString second = write("two/x.txt", "second");
    EventLog log(&m_kit);
    // Both files would become x.txt once their folders are dropped. The second one is skipped and
    // the code says so, but the archive is still written with the rest.
    EXPECT_EQ(add({first, second, write("y.txt", "y")}), ZipKit::zkNamesRepeated);
    EXPECT_EQ(unzipNames(), (QStringList{"x.txt", "y.txt"}));
    EXPECT_EQ(unzipContent(QStringLiteral("x.txt")), "first");
    EXPECT_TRUE(log.lines.contains(QStringLiteral("Skipping:x.txt")));
}

TEST_F(ZipKitWrite, AMissingFileGivesNoAccessAndTheOthersGoIn)
{
    EventLog log(&m_kit);
    // The error code does not mean that nothing was done: here.txt goes in all the same.
    EXPECT_EQ(add({path("missing.txt"), write("here.txt", "h")}), ZipKit::zkNoAccess);
    EXPECT_EQ(unzipNames(), QStringList{"here.txt"});
    EXPECT_TRUE(log.lines.contains(QStringLiteral("Skipping:missing.txt")));
}

TEST_F(ZipKitWrite, TheArchiveNeverGoesIntoItself)
{
    write("out/a.txt", "a");
    ASSERT_EQ(add({path("out")}), ZipKit::zkOk);
    write("out/b.txt", "b");
    // By now the archive lies in the folder being added and is also named outright. It is left out
    // both times without a warning, and the result stays zkOk.
    ASSERT_EQ(add({path("out"), path("out/OUT.ZIP")}), ZipKit::zkOk);
    EXPECT_EQ(unzipNames(), (QStringList{"a.txt", "b.txt"}));
}

TEST_F(ZipKitWrite, NothingToDoWhenNoFileIsNamed)
{
    QDir().mkpath(path("empty"));
    EXPECT_EQ(add({path("empty")}), ZipKit::zkNothingToDo);
    // An archive without entries is not created.
    EXPECT_FALSE(QFileInfo::exists(m_kit.ZipFileName()));
    EXPECT_EQ(add({}), ZipKit::zkNothingToDo);
}

// A name holding '*' or '?' names that one file; it never pulls in others the filters kept out.
TEST_F(ZipKitWrite, WildcardsInANameAreCharactersOfTheName)
{
    const QString star = write("in/*.TXT", "star");
    // SECRET.TXT fits the mask *.TXT and ax fits ?x, so either would turn up in the archive if the
    // names were taken as patterns.
    write("in/SECRET.TXT", "secret");
    const QString query = write("in/?x", "query");
    write("in/ax", "ax");
    EXPECT_EQ(add({star, query}), ZipKit::zkOk);
    EXPECT_EQ(unzipNames(), (QStringList{"*.TXT", "?x"}));
    EXPECT_EQ(unzipTest(), 0);
    // A mask-like name that no file bears is a missing file, not a search.
    EXPECT_EQ(add({path("in/*.*")}), ZipKit::zkNoAccess);
    // The item comes back just as it was given, and the archive still has its two entries.
    EXPECT_EQ(m_kit.FailedItems(), QStringList{path("in/*.*")});
    EXPECT_EQ(unzipNames(), (QStringList{"*.TXT", "?x"}));
}

// a.txt and A.TXT are two files here: each keeps its own entry and neither replaces the other.
TEST_F(ZipKitWrite, EntriesAreMatchedByTheirExactName)
{
    const QString lower = write("one/a.txt", "lower", utc(2001, 2, 3, 4, 5, 6));
    ASSERT_EQ(add({lower}), ZipKit::zkOk);
    // Newer than the entry a.txt, so a match that ignored case would have replaced that entry.
    const QString upper = write("two/A.TXT", "upper", utc(2002, 2, 3, 4, 5, 6));
    EventLog log(&m_kit);
    EXPECT_EQ(add({upper}), ZipKit::zkOk);
    // The event gives the name in small letters although the entry is stored as A.TXT. That it
    // says Adding and not Updating shows that no existing entry was matched.
    EXPECT_EQ(log.lines, QStringList{"Adding:a.txt"});
    EXPECT_EQ(unzipNames(), (QStringList{"a.txt", "A.TXT"}));
    EXPECT_EQ(unzipContent(QStringLiteral("a.txt")), "lower");
    EXPECT_EQ(unzipContent(QStringLiteral("A.TXT")), "upper");
}

TEST_F(ZipKitWrite, UpToDateFilesAreSuccessWithoutRewriting)
{
    const QString file = write("a.txt", "a");
    ASSERT_EQ(add({file}), ZipKit::zkOk);
    const QByteArray before = archiveBytes();
    // Having nothing newer to store is a success here, not zkNothingToDo, which is for a call that
    // finds no files at all.
    EXPECT_EQ(add({file}), ZipKit::zkOk);
    EXPECT_EQ(archiveBytes(), before);
}

TEST_F(ZipKitWrite, EveryOperationButCountEntriesEmptiesTheList)
{
    const QString file = write("a.txt", "a");
    add({file});
    EXPECT_TRUE(m_kit.FilesToProcess().isEmpty());
    // The add above emptied the list, so it is filled again to see which call clears it.
    m_kit.setFilesToProcess({QStringLiteral("a.txt")});
    m_kit.CountEntries();
    EXPECT_EQ(m_kit.FilesToProcess(), QStringList{"a.txt"});
    m_kit.ListArchive();
    EXPECT_TRUE(m_kit.FilesToProcess().isEmpty());
}

TEST_F(ZipKitWrite, NoArchiveNameCannotStart)
{
    // Without a name each operation must refuse at once, before it touches any file.
    m_kit.setZipFileName(QString());
    EXPECT_EQ(add({write("a.txt", "a")}), ZipKit::zkCannotStart);
    EXPECT_EQ(m_kit.ExtractFiles(0), ZipKit::zkCannotStart);
    EXPECT_EQ(m_kit.ListArchive(), ZipKit::zkCannotStart);
    EXPECT_EQ(m_kit.DeleteFiles(), ZipKit::zkCannotStart);
    EXPECT_EQ(m_kit.FixArchive(true), ZipKit::zkCannotStart);
}

TEST_F(ZipKitWrite, MoveFilesRemovesWhatWentIn)
{
    const QString file = write("a.txt", "a");
    m_kit.setMoveFiles(true);
    ASSERT_EQ(add({file}), ZipKit::zkOk);
    // The source is deleted once it has been stored; the next check makes sure that its content
    // did reach the archive.
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(unzipContent(QStringLiteral("a.txt")), "a");
}

TEST_F(ZipKitWrite, ADamagedArchiveIsNeverOverwritten)
{
    QFile garbage(m_kit.ZipFileName());
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(3000, '\x5a'));
    garbage.close();
    const QByteArray before = archiveBytes();
    // A file that is there but cannot be read as an archive is an error, and is not taken for a
    // new archive to be started.
    EXPECT_EQ(add({write("a.txt", "a")}), ZipKit::zkTestFailed);
    EXPECT_EQ(archiveBytes(), before);
}

// Takes in hidden names, so that a temporary file left beside the archive is noticed.
QStringList folderListing(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST_F(ZipKitWrite, AStoppedAddLeavesTheArchiveByteIdentical)
{
    // Three megabytes, enough for Status to report percentages between 0 and 100 while c.txt is
    // being packed.
    const QByteArray big(3 << 20, 'q');
    const QString stops[] = {"Adding", "Updating", "Status"};
    for (const QString &stopAt : stops) {
        QFile::remove(m_kit.ZipFileName());
        ASSERT_EQ(add({write("a.txt", "a"), write("b.txt", "b")}), ZipKit::zkOk);
        const QByteArray before = archiveBytes();
        const QStringList filesBefore = folderListing(path("out"));

        // Kept so that the stop can be disconnected before the last add of the round, which has to
        // run through.
        QList<QMetaObject::Connection> connections;
        auto stop = [this] {
            m_kit.setAbortRequested(true);
        };
        if (stopAt == u"Adding")
            connections << QObject::connect(&m_kit, &ZipKit::Adding, &m_kit, stop);
        else if (stopAt == u"Updating")
            connections << QObject::connect(&m_kit, &ZipKit::Updating, &m_kit, stop);
        else
            connections << QObject::connect(
                &m_kit, &ZipKit::Status, &m_kit,
                [&](const QString &, qint64, qint64, int, qint32, int percent) {
                    // Leaves out the first and last reports, so that the stop falls in the middle
                    // of a file's data.
                    if (percent > 0 && percent < 100)
                        stop();
                });
        // The newer a.txt brings the Updating event and c.txt, which has no entry, the Adding
        // event. A stop at Adding therefore comes after a.txt has already been dealt with.
        const QStringList files{write("a.txt", "changed", utc(2020, 1, 1, 0, 0, 0)),
                                write("c.txt", big)};
        EXPECT_EQ(add(files), ZipKit::zkAborted) << stopAt.toStdString();
        for (const auto &connection : connections)
            QObject::disconnect(connection);
        EXPECT_EQ(archiveBytes(), before) << stopAt.toStdString();
        EXPECT_EQ(folderListing(path("out")), filesBefore) << stopAt.toStdString();
        // The next operation starts with the flag cleared.
        EXPECT_EQ(add({write("d.txt", "d")}), ZipKit::zkOk) << stopAt.toStdString();
    }
}

TEST_F(ZipKitWrite, AStoppedAddCreatesNoArchive)
{
    QObject::connect(&m_kit, &ZipKit::Adding, &m_kit, [this] { m_kit.setAbortRequested(true); });
    EXPECT_EQ(add({write("a.txt", "a")}), ZipKit::zkAborted);
    // With no archive before, a stop must leave the folder empty, without a half-written file.
    EXPECT_TRUE(folderListing(path("out")).isEmpty());
}

TEST_F(ZipKitWrite, AFullDiskGivesDiskFullAndKeepsTheOldArchive)
{
    ASSERT_EQ(add({write("a.txt", "a")}), ZipKit::zkOk);
    const QByteArray before = archiveBytes();
    // Random-like data does not shrink, so a megabyte surely passes the limit of 256 KB. The file
    // is written before the limit applies, as it would exceed it itself.
    const QString big = write("big.bin", incompressibleBytes(1 << 20, 12345));
    {
        // In a block of its own, so that the limit ends before the checks below.
        FileSizeLimit limit(256 * 1024);
        EXPECT_EQ(add({big}), ZipKit::zkDiskFull);
    }
    EXPECT_EQ(archiveBytes(), before);
    EXPECT_EQ(folderListing(path("out")), QStringList{"OUT.ZIP"});
}

struct DeleteCase
{
    // Names are matched without regard to case: B.TXT deletes b.txt. This differs from adding,
    // where a.txt and A.TXT are two entries.
    QStringList items;
    int result;
    QStringList left;
};

TEST_F(ZipKitWrite, DeleteFilesRemovesTheNamedEntriesOnly)
{
    const DeleteCase cases[] = {
        {{"B.TXT"}, ZipKit::zkOk, {"a.txt", "c.doc"}},
        // Listed lines name entries literally: a mask deletes nothing.
        {{"*.txt"}, ZipKit::zkNothingToDo, {"a.txt", "b.txt", "c.doc"}},
        {{"*.*"}, ZipKit::zkNothingToDo, {"a.txt", "b.txt", "c.doc"}},
        {{""}, ZipKit::zkNothingToDo, {"a.txt", "b.txt", "c.doc"}},
        {{"a.txt", "c.doc"}, ZipKit::zkOk, {"b.txt"}},
        {{"none.txt"}, ZipKit::zkNothingToDo, {"a.txt", "b.txt", "c.doc"}},
        {{}, ZipKit::zkNothingToDo, {"a.txt", "b.txt", "c.doc"}},
    };
    for (const DeleteCase &c : cases) {
        // Each case starts from the same three entries; otherwise a deletion would carry over into
        // the next one.
        QFile::remove(m_kit.ZipFileName());
        ASSERT_EQ(add({write("a.txt", "a"), write("b.txt", "b"), write("c.doc", "c")}),
                  ZipKit::zkOk);
        EventLog log(&m_kit);
        m_kit.setFilesToProcess(c.items);
        EXPECT_EQ(m_kit.DeleteFiles(), c.result) << c.items.join(u',').toStdString();
        EXPECT_EQ(unzipNames(), c.left) << c.items.join(u',').toStdString();
        EXPECT_EQ(unzipTest(), 0);
    }
}

// The entry literally named "*.*" is deleted alone.
TEST_F(ZipKitWrite, DeletingAnEntryNamedLikeAMaskDeletesThatEntryAlone)
{
    // a.txt would fit *.* and bx would fit ?x, so both would go as well if the names worked as
    // masks.
    ASSERT_EQ(add({write("in/*.*", "star"), write("in/a.txt", "a"), write("in/?x", "q"),
                   write("in/bx", "b")}),
              ZipKit::zkOk);
    m_kit.setFilesToProcess({QStringLiteral("*.*"), QStringLiteral("?x")});
    EXPECT_EQ(m_kit.DeleteFiles(), ZipKit::zkOk);
    EXPECT_EQ(unzipNames(), (QStringList{"a.txt", "bx"}));
    EXPECT_EQ(unzipTest(), 0);
}

TEST_F(ZipKitWrite, AReadOnlyArchiveIsRewrittenOnlyWhenAllowed)
{
    ASSERT_EQ(add({write("a.txt", "a")}), ZipKit::zkOk);
    const QByteArray before = archiveBytes();
    // Given for every path, sources included, while the file on disk stays writable. The refusals
    // thus come from the attribute and not from the system.
    ZipKit::setAttributeReader([](const QString &) { return 0x21; });
    EXPECT_EQ(add({write("b.txt", "b")}), ZipKit::zkNoAccess);
    // The list has to be set again because the refused add has emptied it.
    m_kit.setFilesToProcess({QStringLiteral("a.txt")});
    EXPECT_EQ(m_kit.DeleteFiles(), ZipKit::zkNoAccess);
    EXPECT_EQ(archiveBytes(), before);
    m_kit.setReplaceReadOnly(true);
    // b.txt was already written for the refused attempt, so only its path is needed.
    EXPECT_EQ(add({path("b.txt")}), ZipKit::zkOk);
    EXPECT_EQ(unzipNames(), (QStringList{"a.txt", "b.txt"}));
}

TEST_F(ZipKitWrite, AStoppedDeleteLeavesTheArchiveByteIdentical)
{
    ASSERT_EQ(add({write("a.txt", "a"), write("b.txt", "b")}), ZipKit::zkOk);
    const QByteArray before = archiveBytes();
    // The stop comes with the first of the two Deleting events, before the archive has been
    // replaced.
    QObject::connect(&m_kit, &ZipKit::Deleting, &m_kit, [this] { m_kit.setAbortRequested(true); });
    m_kit.setFilesToProcess({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    EXPECT_EQ(m_kit.DeleteFiles(), ZipKit::zkAborted);
    EXPECT_EQ(archiveBytes(), before);
}

} // namespace
