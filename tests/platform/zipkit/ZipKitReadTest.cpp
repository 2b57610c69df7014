// Reading archives: ListArchive, CountEntries and ExtractFiles, on archives that Info-ZIP's
// zip writes and on hostile ones made here with libzip.

#include "platform/zipkit/ZipKit.h"
#include "support/FileBuilder.h"
#include "support/FileSizeLimit.h"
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

#include <unistd.h>

namespace {

// The seconds are even because a DOS stamp counts in steps of two; with an odd second, the times
// of extracted files would not compare equal.
const QDateTime kStamp(QDate(2001, 2, 3), QTime(4, 5, 6), QTimeZone::utc());

struct Entry
{
    // Only a pointer is held, so the characters must outlive the call to craft().
    const char *name;
    QByteArray content;
    int attributes = 0x20;
};

// What one Listing event reported, in the order of the signal's arguments.
struct Listed
{
    QString name;
    qint64 size;
    qint64 compressedSize;
    int attributes;
    qint32 dosDateTime;
};

class ZipKitRead : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(path("src"));
        QDir().mkpath(path("dest"));
        m_kit.setZipFileName(path("test.zip"));
        m_kit.setExtractDirectory(path("dest"));
        m_kit.setOverwrite(ZipKit::xowAlways);
        QObject::connect(&m_kit, &ZipKit::Skipping, &m_kit, [this](const QString &name, int code) {
            // Kept as "name:code", so that one comparison covers both which entry was skipped and
            // why.
            m_skipped << name + u':' + QString::number(code);
        });
    }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    QString write(const QString &relative, const QByteArray &content,
                  const QDateTime &modified = kStamp)
    {
        return writeHostFile(path(relative), content, modified);
    }

    QByteArray read(const QString &relative) const { return readHostFile(path(relative)); }

    QStringList destFiles() const
    {
        // Hidden files are included so that a temporary file left behind is seen as well.
        return QDir(path("dest"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    // Info-ZIP's zip, run in src/, as the oracle that writes archives.
    void infoZip(const QStringList &arguments)
    {
        // Running in src/ makes the stored names relative to it and puts "../test.zip" where the
        // kit expects the archive. A failed ASSERT leaves just this helper; the test itself goes
        // on.
        ASSERT_EQ(runTool(QStringLiteral("zip"), QStringList{QStringLiteral("-q")} + arguments,
                          path("src"))
                      .exitCode,
                  0);
    }

    // An archive with any names at all, as a foreign tool might write it.
    void craft(const QList<Entry> &entries)
    {
        int error = 0;
        // ZIP_TRUNCATE drops what the archive held, so a second craft() in a test starts from
        // nothing.
        zip_t *archive = zip_open(QFile::encodeName(path("test.zip")).constData(),
                                  ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        for (const Entry &entry : entries) {
            // The final 0 leaves the buffer with its owner. libzip reads it no earlier than
            // zip_close, so the entries must stay alive until then; the caller's list does.
            zip_source_t *source = zip_source_buffer(archive, entry.content.constData(),
                                                     zip_uint64_t(entry.content.size()), 0);
            // Without an overwrite flag, libzip refuses a name that is already in the archive, so
            // the names in one call must differ.
            const zip_int64_t index = zip_file_add(archive, entry.name, source, 0);
            ASSERT_GE(index, 0) << entry.name;
            zip_file_set_mtime(archive, zip_uint64_t(index), kStamp.toSecsSinceEpoch(), 0);
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_DOS,
                                             zip_uint32_t(entry.attributes));
        }
        // The archive is written here; until this call the file on disk is not there to be read.
        ASSERT_EQ(zip_close(archive), 0);
    }

    QList<Listed> list(const QStringList &items = {})
    {
        QList<Listed> listed;
        // Ends the connection when the function returns. Without it, the next listing would still
        // call the lambda, which refers to a list that is gone.
        QObject context;
        QObject::connect(
            &m_kit, &ZipKit::Listing, &context,
            [&](const QString &name, qint64 size, qint64 packed, int attributes, qint32 stamp) {
                listed.append({name, size, packed, attributes, stamp});
            });
        // Set on every run, so that the masks of an earlier one don't linger.
        m_kit.setFilesToProcess(items);
        // Kept in a member because the return value is taken by the entries.
        m_listResult = m_kit.ListArchive();
        return listed;
    }

    static QStringList names(const QList<Listed> &listed)
    {
        QStringList out;
        for (const Listed &entry : listed)
            out << entry.name;
        return out;
    }

    int extract(int mode = ZipKit::xpmPlain, const QStringList &items = {})
    {
        m_kit.setFilesToProcess(items);
        return m_kit.ExtractFiles(mode);
    }

    QTemporaryDir m_dir;
    // Declared after m_dir and so destroyed before it, which means that the kit is gone when the
    // folder is deleted.
    ZipKit m_kit;
    QStringList m_skipped;
    int m_listResult = 0;
};

TEST_F(ZipKitRead, ExtractsWhatInfoZipWrites)
{
    write("src/Tree/A.TXT", "alpha\n");
    write("src/Tree/Sub/b.txt", QByteArray(70000, 'b'));
    // The cases are a plain archive with folders, the same encrypted, and one without folders
    // whose password goes beyond ASCII. The expected files are the same for the three.
    struct Case
    {
        QStringList zipArguments;
        QString password;
    } const cases[] = {
        {{"-r", "../test.zip", "Tree"}, QString()},
        {{"-r", "-P", "secret", "../test.zip", "Tree"}, QStringLiteral("secret")},
        {{"-j", "-P", "p\u00e4ss", "../test.zip", "Tree/A.TXT", "Tree/Sub/b.txt"},
         QStringLiteral("p\u00e4ss")},
    };
    for (const Case &c : cases) {
        QFile::remove(path("test.zip"));
        // Removes dest itself, not just its contents, so the extraction has to create its folder
        // again.
        QDir(path("dest")).removeRecursively();
        infoZip(c.zipArguments);
        m_kit.setPassword(c.password);
        ASSERT_EQ(extract(), ZipKit::zkOk) << c.zipArguments.join(u' ').toStdString();
        // No Tree folder is expected: the paths in the archive are dropped and the files land side
        // by side.
        EXPECT_EQ(destFiles(), (QStringList{"A.TXT", "b.txt"}));
        EXPECT_EQ(read("dest/A.TXT"), "alpha\n");
        EXPECT_EQ(read("dest/b.txt"), QByteArray(70000, 'b'));
        EXPECT_EQ(QFileInfo(path("dest/A.TXT")).lastModified(), kStamp);
    }
}

TEST_F(ZipKitRead, ListingGivesEveryEntryInLowerCaseWithItsStats)
{
    write("src/Tree/READ.ME", QByteArray(1000, 'r'));
    write("src/Tree/Sub/Data.Doc", "d");
    infoZip({"-r", "../test.zip", "Tree"});
    const QList<Listed> listed = list();
    EXPECT_EQ(m_listResult, ZipKit::zkOk);
    QStringList listedNames = names(listed);
    // The order in which the entries are reported is not what this test is about.
    listedNames.sort();
    ASSERT_EQ(listedNames, (QStringList{"tree\\read.me", "tree\\sub\\data.doc"}));
    // The index has to come from a new, unsorted list of names; listedNames is sorted by now and
    // no longer runs parallel to listed.
    const Listed &readMe = listed[names(listed).indexOf(u"tree\\read.me")];
    EXPECT_EQ(readMe.size, 1000);
    EXPECT_GT(readMe.compressedSize, 0);
    EXPECT_LT(readMe.compressedSize, 1000);
    EXPECT_EQ(readMe.attributes & 0x10, 0);
    const quint32 stamp = quint32(readMe.dosDateTime);
    // The packed date of kStamp: 2001 - 1980 = 21, month 2, day 3.
    EXPECT_EQ(stamp >> 16, (21u << 9) | (2u << 5) | 3u);
    // Hour 4, minute 5, and second 6 halved to 3.
    EXPECT_EQ(stamp & 0xffff, (4u << 11) | (5u << 5) | 3u);
    EXPECT_EQ(m_kit.CountEntries(), 2); // the folder entries are no files
}

TEST_F(ZipKitRead, NamesBeyondAsciiFromInfoZip)
{
    const QString name = QString::fromUtf8("Stra\u00dfe.TXT");
    write("src/" + name, "street");
    infoZip({"../test.zip", name});
    // toLower() can stand in for folding ASCII letters here, since the one letter beyond ASCII is
    // already a small one.
    EXPECT_EQ(names(list()), QStringList{name.toLower()});
    ASSERT_EQ(extract(), ZipKit::zkOk);
    EXPECT_EQ(read("dest/" + name), "street");
}

// Items are masks for a listing, unlike for an extraction, where they are literal names. An entry
// is listed if one of the masks fits, and a list that fits nothing gives zkNothingToDo.
TEST_F(ZipKitRead, ListingTakesTheMasksOfTheList)
{
    craft({{"a.doc", "a"}, {"B.DOC", "b"}, {"c.wks", "c"}, {"d.txt", "d"}});
    struct Case
    {
        QStringList masks;
        QStringList listed;
        int result;
    } const cases[] = {
        {{}, {"a.doc", "b.doc", "c.wks", "d.txt"}, ZipKit::zkOk},
        {{""}, {"a.doc", "b.doc", "c.wks", "d.txt"}, ZipKit::zkOk},
        {{"*.DOC", "*.WKS"}, {"a.doc", "b.doc", "c.wks"}, ZipKit::zkOk},
        {{"?.txt"}, {"d.txt"}, ZipKit::zkOk},
        {{"*.xls"}, {}, ZipKit::zkNothingToDo},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(names(list(c.masks)), c.listed) << c.masks.join(u';').toStdString();
        EXPECT_EQ(m_listResult, c.result) << c.masks.join(u';').toStdString();
    }
}

TEST_F(ZipKitRead, UnreadableArchivesGiveCodesNeverMinusOne)
{
    // A file that is there but can't be read as an archive gives zkTestFailed, even when it begins
    // with the signature of a ZIP end record. A missing file gives zkNoAccess.
    struct Case
    {
        QByteArray content;
        bool exists;
        int result;
    } const cases[] = {
        {QByteArray(4000, '\x33'), true, ZipKit::zkTestFailed},
        {QByteArray("PK\x05\x06 broken"), true, ZipKit::zkTestFailed},
        {QByteArray(), false, ZipKit::zkNoAccess},
    };
    for (const Case &c : cases) {
        QFile::remove(path("test.zip"));
        if (c.exists)
            write("test.zip", c.content);
        list();
        EXPECT_EQ(m_listResult, c.result);
        EXPECT_EQ(extract(), c.result);
        // The count has no error code of its own to give: an archive that can't be read counts as
        // 0 entries.
        EXPECT_EQ(m_kit.CountEntries(), 0);
    }
}

TEST_F(ZipKitRead, ExtractionWritesOnlyBareNamesIntoTheFolder)
{
    // Needs a name, because the entry below keeps just a pointer into these bytes.
    const QByteArray outside = QFile::encodeName(path("outside.txt"));
    craft({{"../up.txt", "up"},
           {"/abs/root.txt", "root"},
           {outside.constData(), "absolute"},
           {"C:\\WINDOWS\\WIN.INI", "ini"},
           {"dir/..", "dots"},
           {"dir/.", "dot"},
           {"", "empty"},
           {"folder/", ""},
           {"fine.txt", "fine"}});
    const auto topLevel = [this] {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    };
    // Taken once the archive is written, so that a difference later can come from the extraction
    // alone.
    const QStringList before = topLevel();
    // The three refused entries set the result, yet they don't keep the others from being written.
    EXPECT_EQ(extract(), ZipKit::zkTestFailed);
    EXPECT_EQ(destFiles(),
              (QStringList{"WIN.INI", "fine.txt", "outside.txt", "root.txt", "up.txt"}));
    EXPECT_EQ(read("dest/outside.txt"), "absolute");
    EXPECT_EQ(topLevel(), before);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/abs/root.txt")));
    // The names are in the form of the events, with backslashes, so the entry without a name shows
    // as ":200". The folder entry is passed over without an event.
    EXPECT_EQ(m_skipped, (QStringList{"dir\\..:200", "dir\\.:200", ":200"}));
}

TEST_F(ZipKitRead, ALinkInTheFolderIsReplacedNeverFollowed)
{
    write("victim.txt", "keep me");
    // On Unix this is a symbolic link. Opening dest/a.txt for writing would go through it and
    // change victim.txt, so the link itself has to be replaced.
    QFile::link(path("victim.txt"), path("dest/a.txt"));
    craft({{"a.txt", "from archive"}});
    EXPECT_EQ(extract(), ZipKit::zkOk);
    EXPECT_EQ(read("victim.txt"), "keep me");
    EXPECT_FALSE(QFileInfo(path("dest/a.txt")).isSymLink());
    EXPECT_EQ(read("dest/a.txt"), "from archive");
}

TEST_F(ZipKitRead, NamesRepeatedAfterDroppingPathsKeepTheFirst)
{
    // Without their folders the first two share the name x.txt. The first one in the archive wins,
    // and the second is skipped with code 370 and listed as failed.
    craft({{"one/x.txt", "first"},
           {"two/x.txt", "second"},
           {"three/X.TXT", "third"},
           {"y.txt", "y"}});
    // The result reports the repeated name even though the other entries came out.
    EXPECT_EQ(extract(), ZipKit::zkNamesRepeated);
    // Files are written by their exact names: X.TXT is a file of its own here.
    EXPECT_EQ(destFiles(), (QStringList{"X.TXT", "x.txt", "y.txt"}));
    EXPECT_EQ(read("dest/x.txt"), "first");
    EXPECT_EQ(read("dest/X.TXT"), "third");
    EXPECT_EQ(m_skipped, QStringList{"two\\x.txt:370"});
    EXPECT_EQ(m_kit.FailedItems(), QStringList{"two\\x.txt"});
}

TEST_F(ZipKitRead, ModesAndOverwriteDecideWhichFilesAreWritten)
{
    craft({{"missing.txt", "archive"}, {"older.txt", "archive"}, {"newer.txt", "archive"}});
    // The last three fields are the contents expected afterwards; "<missing>" stands for a file
    // that isn't there. Update writes files that are missing or older, Freshen just the older
    // ones, and Plain leaves the choice to the overwrite setting. Under xowAsk, with nothing here
    // to answer, files already on disk stay.
    struct Case
    {
        int mode;
        ZipKit::OverwriteMode overwrite;
        QByteArray missing, older, newer;
    } const cases[] = {
        {ZipKit::xpmUpdate, ZipKit::xowAlways, "archive", "archive", "disk"},
        {ZipKit::xpmFreshen, ZipKit::xowAlways, "<missing>", "archive", "disk"},
        {ZipKit::xpmPlain, ZipKit::xowAlways, "archive", "archive", "archive"},
        {ZipKit::xpmPlain, ZipKit::xowNever, "archive", "disk", "disk"},
        {ZipKit::xpmUpdate, ZipKit::xowAsk, "archive", "disk", "disk"},
    };
    for (const Case &c : cases) {
        QDir(path("dest")).removeRecursively();
        // Two seconds either way is one step of a DOS stamp, the smallest difference that an
        // entry's time can show.
        write("dest/older.txt", "disk", kStamp.addSecs(-2));
        write("dest/newer.txt", "disk", kStamp.addSecs(2));
        m_kit.setOverwrite(c.overwrite);
        EXPECT_EQ(extract(c.mode), ZipKit::zkOk);
        EXPECT_EQ(read("dest/missing.txt"), c.missing) << c.mode << c.overwrite;
        EXPECT_EQ(read("dest/older.txt"), c.older) << c.mode << c.overwrite;
        EXPECT_EQ(read("dest/newer.txt"), c.newer) << c.mode << c.overwrite;
    }
}

TEST_F(ZipKitRead, OnlyTheNamedEntriesComeOut)
{
    craft({{"a.txt", "a"}, {"b.doc", "b"}, {"c.txt", "c"}});
    // The items differ in case from the entries, while the files are written under the names in
    // the archive.
    EXPECT_EQ(extract(ZipKit::xpmPlain, {"C.TXT", "b.doc"}), ZipKit::zkOk);
    EXPECT_EQ(destFiles(), (QStringList{"b.doc", "c.txt"}));
    // A name the caller counted on that the archive lacks is a failure, never "nothing to do".
    EXPECT_EQ(extract(ZipKit::xpmPlain, {"z.txt", "a.txt"}), ZipKit::zkNoAccess);
    EXPECT_EQ(m_kit.FailedItems(), QStringList{"z.txt"});
}

// Names that the program gives are literal: "?x" is that entry, "*.*" names none.
TEST_F(ZipKitRead, WildcardsInNamesAreCharactersOfTheName)
{
    craft({{"?x", "query"}, {"ax", "a"}, {"bx", "b"}, {"*.*", "star"}});
    EXPECT_EQ(extract(ZipKit::xpmPlain, {"?x"}), ZipKit::zkOk);
    EXPECT_EQ(destFiles(), QStringList{"?x"});
    EXPECT_EQ(extract(ZipKit::xpmPlain, {"*.*"}), ZipKit::zkOk);
    // Both files are there because dest was not emptied between the runs; "*.*" added just the
    // entry of that name, not ax and bx.
    EXPECT_EQ(destFiles(), (QStringList{"*.*", "?x"}));
    // ':' is part of a name, on the way out too.
    craft({{"Meeting 10:30.txt", "meeting"}, {"30.txt", "other"}});
    // The entry 30.txt is there to catch a name that is cut at its colon.
    EXPECT_EQ(extract(ZipKit::xpmPlain, {"meeting 10:30.txt"}), ZipKit::zkOk);
    EXPECT_EQ(read("dest/Meeting 10:30.txt"), "meeting");
    EXPECT_FALSE(QFileInfo::exists(path("dest/30.txt")));
}

TEST_F(ZipKitRead, ExtractedFilesGetTheEntrysTimeAndAttributes)
{
    // The two values differ in their lowest bit alone, and that bit must make ro.txt read-only on
    // disk.
    craft({{"ro.txt", "r", 0x21}, {"rw.txt", "w", 0x20}});
    ASSERT_EQ(extract(), ZipKit::zkOk);
    EXPECT_FALSE(QFileInfo(path("dest/ro.txt")).permissions() & QFile::WriteOwner);
    EXPECT_TRUE(QFileInfo(path("dest/rw.txt")).permissions() & QFile::WriteOwner);
    EXPECT_TRUE(QFileInfo(path("dest/rw.txt")).permissions() & QFile::ReadOther);
    // The time has to be right on the read-only file too, so dropping the write permission must
    // not get in the way of setting it.
    EXPECT_EQ(QFileInfo(path("dest/ro.txt")).lastModified(), kStamp);
}

struct PasswordCase
{
    const char *name;
    QString password;         // the kit's Password
    ZipKit::PwdAnswer answer; // how the query handler answers
    QString given;            // the password it gives
    int result;
    // How often the handler is asked in the whole extraction, over both entries.
    int queries;
    bool extracted;
};

TEST_F(ZipKitRead, PasswordsAndThePasswordQuery)
{
    write("src/one.txt", "1");
    write("src/two.txt", "2");
    // The traditional encryption checks a password by one byte, so about one entry in 256
    // takes "wrong" for a moment; make an archive whose entries both refuse it at once, as the
    // cases expect.
    for (int attempt = 0; attempt < 20; ++attempt) {
        QFile::remove(path("test.zip"));
        // Each run encrypts with fresh random bytes, so repeating it can turn an unlucky archive
        // into a usable one.
        infoZip({"-P", "right", "../test.zip", "one.txt", "two.txt"});
        m_kit.setPassword(QStringLiteral("wrong"));
        const bool refusedByBoth = extract(ZipKit::xpmPlain, {"one.txt"}) == ZipKit::zkNoAccess
                                   && extract(ZipKit::xpmPlain, {"two.txt"}) == ZipKit::zkNoAccess;
        // An attempt can leave files behind, so the folder is cleared before the next one.
        QDir(path("dest")).removeRecursively();
        if (refusedByBoth)
            break;
    }
    m_skipped.clear();
    // A password set beforehand means no query, even if it is wrong. The five queries of "queried
    // wrong" are three for one.txt and two for two.txt, whose first try uses the password given
    // last. Ignoring asks once for each entry, while aborting ends the extraction at the first.
    const PasswordCase cases[] = {
        {"set right", "right", ZipKit::pqIgnore, "", ZipKit::zkOk, 0, true},
        {"set wrong", "wrong", ZipKit::pqIgnore, "", ZipKit::zkNoAccess, 0, false},
        {"queried right", "", ZipKit::pqUsePassword, "right", ZipKit::zkOk, 1, true},
        // Three tries on the first entry; the second tries the last password given first.
        {"queried wrong", "", ZipKit::pqUsePassword, "wrong", ZipKit::zkNoAccess, 5, false},
        {"ignored", "", ZipKit::pqIgnore, "", ZipKit::zkSkipped, 2, false},
        {"aborted", "", ZipKit::pqAbort, "", ZipKit::zkAborted, 1, false},
    };
    for (const PasswordCase &c : cases) {
        QDir(path("dest")).removeRecursively();
        m_kit.setPassword(c.password);
        QStringList queried;
        // Created anew for each case, so that the handler of the case before is no longer
        // connected.
        QObject context;
        QObject::connect(&m_kit, &ZipKit::PwdQuery, &context,
                         [&](const QString &name, QString *password, ZipKit::PwdAnswer *answer) {
                             // Each query starts with an empty password and pqIgnore, also after
                             // an earlier answer, so a handler that does nothing skips the entry.
                             EXPECT_TRUE(password->isEmpty());
                             EXPECT_EQ(*answer, ZipKit::pqIgnore);
                             queried << name;
                             *password = c.given;
                             *answer = c.answer;
                         });
        EXPECT_EQ(extract(), c.result) << c.name;
        EXPECT_EQ(queried.size(), c.queries) << c.name;
        // Two of the cases expect no query, and first() must not be called on an empty list.
        if (!queried.isEmpty()) {
            EXPECT_EQ(queried.first(), QStringLiteral("one.txt")) << c.name;
        }
        EXPECT_EQ(QFileInfo::exists(path("dest/one.txt")), c.extracted) << c.name;
        EXPECT_EQ(destFiles().size(), c.extracted ? 2 : 0) << c.name; // no temporary left
    }
}

TEST_F(ZipKitRead, ADamagedEntryLeavesNoFileAndTheOthersComeOut)
{
    write("src/a.txt", QByteArray(3000, 'a'));
    write("src/b.txt", QByteArray(3000, 'b'));
    // -0 stores the contents uncompressed, so the run of letters can be found in the archive as it
    // stands.
    infoZip({"-0", "../test.zip", "a.txt", "b.txt"});
    QFile archive(path("test.zip"));
    ASSERT_TRUE(archive.open(QIODevice::ReadWrite));
    QByteArray bytes = archive.readAll();
    // A run of 100 can't be the name in a header, and going 50 further lands well inside the
    // contents. The sizes still agree, so it is the checksum that gives the damage away.
    bytes[bytes.indexOf(QByteArray(100, 'a')) + 50] = 'X';
    // Reading left the position at the end; without this the changed bytes would be appended to
    // the old ones.
    archive.seek(0);
    archive.write(bytes);
    archive.close();
    EXPECT_EQ(extract(), ZipKit::zkTestFailed);
    EXPECT_EQ(destFiles(), QStringList{"b.txt"});
    EXPECT_EQ(m_skipped, QStringList{"a.txt:200"});
}

TEST_F(ZipKitRead, AStoppedExtractionLeavesNoPartialFile)
{
    // Four megabytes give the extraction time to report a percentage between 0 and 100, which is
    // where the handler stops it.
    craft({{"a.txt", "a"}, {"big.bin", QByteArray(4 << 20, 'z')}, {"c.txt", "c"}});
    QObject::connect(&m_kit, &ZipKit::Status, &m_kit,
                     [this](const QString &name, qint64, qint64, int, qint32, int percent) {
                         if (name == u"big.bin" && percent > 0 && percent < 100)
                             m_kit.setAbortRequested(true);
                     });
    EXPECT_EQ(extract(), ZipKit::zkAborted);
    // a.txt was complete before the stop and stays; the half-written big.bin is removed, and c.txt
    // is never begun.
    EXPECT_EQ(destFiles(), QStringList{"a.txt"});
}

TEST_F(ZipKitRead, AFullDiskGivesDiskFullAndLeavesNoPartialFile)
{
    // Both entries are expected to be absent afterwards, the tiny second one included.
    craft({{"big.bin", incompressibleBytes(1 << 20, 99)}, {"small.txt", "s"}});
    int result = 0;
    {
        FileSizeLimit limit(200 * 1024);
        result = extract();
    }
    EXPECT_EQ(result, ZipKit::zkDiskFull);
    EXPECT_TRUE(destFiles().isEmpty());
}

// Extracting into the archive's own folder never writes over the archive being read, by its
// name or by another name of the same file.
TEST_F(ZipKitRead, ExtractionNeverOverwritesItsOwnArchive)
{
    // The first name falls on the archive itself, as the extraction goes to the folder that holds
    // it. other.txt shows that this one refusal doesn't stop the rest.
    craft({{"test.zip", "not an archive"}, {"TEST.ZIP", "twin"}, {"other.txt", "o"}});
    const QByteArray before = read("test.zip");
    m_kit.setExtractDirectory(m_dir.path());
    EXPECT_EQ(extract(ZipKit::xpmPlain), ZipKit::zkNoAccess);
    EXPECT_EQ(read("test.zip"), before);
    EXPECT_EQ(read("other.txt"), "o");
    EXPECT_TRUE(m_skipped.contains(QStringLiteral("test.zip:400")));
    // A hard link to the archive is the archive too.
    ASSERT_EQ(::link(QFile::encodeName(path("test.zip")).constData(),
                     QFile::encodeName(path("dest/other.txt")).constData()),
              0);
    m_kit.setExtractDirectory(path("dest"));
    m_skipped.clear();
    // The path of dest/other.txt has nothing in common with that of the archive, so comparing
    // names would not do: the two must be recognised as one file.
    EXPECT_EQ(extract(ZipKit::xpmPlain, {"other.txt"}), ZipKit::zkNoAccess);
    EXPECT_EQ(read("test.zip"), before);
    EXPECT_EQ(m_kit.FailedItems(), QStringList{"other.txt"});
}

// A read-only file in the folder is replaced only while ReplaceReadOnly is set.
TEST_F(ZipKitRead, ReadOnlyFilesAreReplacedOnlyWhenAllowed)
{
    craft({{"ro.txt", "archive"}});
    // Older than the entry, so Update would replace it; the read-only attribute is then the one
    // thing in the way.
    write("dest/ro.txt", "disk", kStamp.addSecs(-10));
    // Every file reads as 0x21 through this hook, so the permissions of the real file need not be
    // changed.
    const ScopedHook readOnly(ZipKit::setAttributeReader, [](const QString &) { return 0x21; });
    EXPECT_EQ(extract(ZipKit::xpmUpdate), ZipKit::zkNoAccess);
    EXPECT_EQ(read("dest/ro.txt"), "disk");
    EXPECT_EQ(m_skipped, QStringList{"ro.txt:400"});
    m_kit.setReplaceReadOnly(true);
    EXPECT_EQ(extract(ZipKit::xpmUpdate), ZipKit::zkOk);
    EXPECT_EQ(read("dest/ro.txt"), "archive");
}

// A listing started from an event while an extraction runs is refused; the extraction keeps
// its archive, its items and its result.
TEST_F(ZipKitRead, ASecondOperationIsRefusedWhileOneRuns)
{
    craft({{"a.txt", "a"}, {"b.txt", "b"}});
    // A value that shows whether the handler ran at all, since the check below expects zkBusy.
    int nested = -1;
    QObject context;
    QObject::connect(&m_kit, &ZipKit::Extracting, &context, [&] {
        // Neither setting may take hold during the extraction: ZipFileName() is still test.zip
        // afterwards, and the failed items are those of the outer call.
        m_kit.setZipFileName(path("other.zip"));
        m_kit.setFilesToProcess({QStringLiteral("*.*")});
        nested = m_kit.ListArchive();
        // While the kit is busy the count is 0, although the archive has two entries.
        EXPECT_EQ(m_kit.CountEntries(), 0);
    });
    // missing.txt is named on purpose: the failure it causes must survive the nested call.
    EXPECT_EQ(extract(ZipKit::xpmPlain, {"a.txt", "b.txt", "missing.txt"}), ZipKit::zkNoAccess);
    EXPECT_EQ(nested, ZipKit::zkBusy);
    EXPECT_FALSE(m_kit.Busy());
    EXPECT_EQ(m_kit.ZipFileName(), path("test.zip"));
    EXPECT_EQ(m_kit.FailedItems(), QStringList{"missing.txt"});
    EXPECT_EQ(destFiles(), (QStringList{"a.txt", "b.txt"}));
}

} // namespace
