/*
 * Drives DosFinder, which searches a DOS folder by name mask and attribute mask, and compares its
 * answers with files built on temporary drives. findFirst starts a search and findNext continues
 * it; both fill the same record and return 0 until there is nothing more or something fails. The
 * entries come from a snapshot in a fixed order, with the dot entries ahead, and names that cannot
 * be returned are told by passedOver. The last test reads one folder in the three ways the finder
 * offers and checks that they agree.
 */
#include "platform/dosfs/DosFind.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosErrors.h"
#include "platform/dosfs/DosTime.h"
#include "platform/dosfs/FaultInjection.h"

#include "support/FileBuilder.h"
#include "support/TempDrives.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace DosFs;

// result keeps the code of findFirst, so an empty list can be understood: deNoMoreFiles when
// nothing fits, another code when the folder could not be searched.
struct Search
{
    int result = 0;
    QList<TSearchRec> entries;

    QStringList names() const
    {
        QStringList list;
        for (const TSearchRec &entry : entries)
            list.append(entry.Name);
        return list;
    }
};

Search searchAll(const QString &pathWithMask, int attrMask)
{
    Search search;
    DosFinder finder;
    TSearchRec rec;
    search.result = finder.findFirst(pathWithMask, attrMask, rec);
    // findNext's codes go into a separate variable. The loop ends on a nonzero code, which would
    // otherwise overwrite the result of findFirst.
    for (int found = search.result; found == 0; found = finder.findNext(rec))
        search.entries.append(rec);
    finder.close();
    return search;
}

class DosFindTest : public ::testing::Test
{
protected:
    TempDrives drives;
};

TEST_F(DosFindTest, ReturnsEntriesSortedWithoutRegardToCase)
{
    // DOS times count seconds in steps of two, so an even second comes back unchanged and can be
    // compared exactly.
    const qint32 stamp = dateTimeToDos(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 8)));
    makeFile(QStringLiteral("C:\\DATA\\b.txt"), {.size = 5, .time = stamp});
    makeFile(QStringLiteral("C:\\DATA\\A.TXT"),
             {.size = 12, .time = stamp, .attr = faArchive | faReadOnly});
    makeFile(QStringLiteral("C:\\DATA\\c.TXT"), {.size = 0, .time = stamp, .attr = 0});

    // c.TXT carries no attribute at all and is found all the same: read-only and archive in the
    // mask are no condition.
    const Search search = searchAll(QStringLiteral("C:\\data\\*.*"), faReadOnly | faArchive);
    EXPECT_EQ(search.names(), (QStringList{QStringLiteral("A.TXT"), QStringLiteral("b.txt"),
                                           QStringLiteral("c.TXT")}));
    ASSERT_EQ(search.entries.size(), 3);
    EXPECT_EQ(search.entries[0].Size, 12);
    EXPECT_EQ(search.entries[0].Time, stamp);
    EXPECT_EQ(search.entries[0].Attr, faArchive | faReadOnly);
    EXPECT_EQ(search.entries[2].Attr, 0);
}

TEST_F(DosFindTest, MasksSelectByName)
{
    for (const char *name : {"A1.TXT", "A2.DOC", "README", "b.txt", "AB.TXT"})
        makeFile(QStringLiteral("C:\\") + QString::fromUtf8(name));
    // "*.*" also takes README, which has no dot, while "*." takes nothing but names without an
    // extension. In "A?.*" the question mark stands for one character, so A1, A2 and AB fit and
    // README does not.
    const std::pair<const char *, QStringList> cases[] = {
        {"*.*", {"A1.TXT", "A2.DOC", "AB.TXT", "b.txt", "README"}},
        {"*.TXT", {"A1.TXT", "AB.TXT", "b.txt"}},
        {"A?.*", {"A1.TXT", "A2.DOC", "AB.TXT"}},
        {"*.", {"README"}},
        {"readme", {"README"}},
    };
    for (const auto &[mask, names] : cases) {
        const Search search =
            searchAll(QStringLiteral("C:\\") + QString::fromUtf8(mask), faArchive);
        EXPECT_EQ(search.names(), names) << mask;
    }
    // An existing folder without a match gives deNoMoreFiles, not a path error.
    EXPECT_EQ(searchAll(QStringLiteral("C:\\*.XYZ"), faAnyFile).result, deNoMoreFiles);
}

TEST_F(DosFindTest, FindsHiddenSystemAndFolderEntriesOnlyWhenAsked)
{
    makeFile(QStringLiteral("C:\\DATA\\PLAIN.TXT"), {.attr = faArchive});
    makeFile(QStringLiteral("C:\\DATA\\READONLY.TXT"), {.attr = faReadOnly});
    makeFile(QStringLiteral("C:\\DATA\\.dotfile"), {.attr = faArchive});
    makeFolder(QStringLiteral("C:\\DATA\\SUB"));
    // The hidden and system bits need extended attributes to be kept. A leading dot hides a file
    // without them, so .dotfile is expected on every host.
    if (drives.supportsXattrs()) {
        makeFile(QStringLiteral("C:\\DATA\\HIDDEN.TXT"), {.attr = faHidden});
        makeFile(QStringLiteral("C:\\DATA\\SYSTEM.TXT"), {.attr = faSystem});
        makeFolder(QStringLiteral("C:\\DATA\\HIDSUB"), faHidden);
    }
    const QStringList hidden = drives.supportsXattrs() ? QStringList{QStringLiteral(".dotfile"),
                                                                     QStringLiteral("HIDDEN.TXT")}
                                                       : QStringList{QStringLiteral(".dotfile")};
    const QStringList system =
        drives.supportsXattrs() ? QStringList{QStringLiteral("SYSTEM.TXT")} : QStringList{};
    const QStringList plain{QStringLiteral("PLAIN.TXT"), QStringLiteral("READONLY.TXT")};
    const QStringList dots{QStringLiteral("."), QStringLiteral("..")};

    // Rebuilds the finder's order for the ASCII names used here, so the expected lists can be put
    // together from parts. The dot entries are added outside it, since they stand ahead of the
    // sorted names.
    auto sorted = [](QStringList names) {
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        return names;
    };
    // Each bit adds entries to the plain files and never takes them away. faDirectory alone brings
    // the dot entries and SUB but not HIDSUB, which is hidden as well and would need faHidden too.
    const std::pair<int, QStringList> cases[] = {
        {0, plain},
        {faReadOnly | faArchive, plain},
        {faHidden, sorted(plain + hidden)},
        {faSystem, sorted(plain + system)},
        {faDirectory, dots + sorted(plain + QStringList{QStringLiteral("SUB")})},
        {faReadOnly | faHidden | faSystem | faArchive, sorted(plain + hidden + system)},
    };
    for (const auto &[mask, names] : cases)
        EXPECT_EQ(searchAll(QStringLiteral("C:\\DATA\\*.*"), mask).names(), names) << mask;

    const Search all = searchAll(QStringLiteral("C:\\DATA\\*.*"), faAnyFile);
    if (drives.supportsXattrs()) {
        EXPECT_TRUE(all.names().contains(QStringLiteral("HIDSUB")));
    }
    // The place of SUB depends on whether the hidden entries could be made, so it is looked up;
    // the check below keeps -1 from being used as an index.
    const qsizetype sub = all.names().indexOf(QStringLiteral("SUB"));
    ASSERT_GE(sub, 0);
    EXPECT_EQ(all.entries[sub].Attr, faDirectory);
    EXPECT_EQ(all.entries[sub].Size, 0);
}

TEST_F(DosFindTest, DotEntriesComeFirstButNotAtTheRoot)
{
    // '!' comes before '.' in character order, so a plain sort would put this folder ahead of the
    // dot entries.
    makeFolder(QStringLiteral("C:\\DATA\\!FIRST"));
    const Search sub = searchAll(QStringLiteral("C:\\DATA\\*.*"), faDirectory);
    EXPECT_EQ(sub.names(),
              (QStringList{QStringLiteral("."), QStringLiteral(".."), QStringLiteral("!FIRST")}));
    EXPECT_EQ(sub.entries[0].Attr, faDirectory);

    EXPECT_EQ(searchAll(QStringLiteral("C:\\*.*"), faDirectory).names(),
              QStringList{QStringLiteral("DATA")});
}

TEST_F(DosFindTest, SortsByTheOneFoldingRule)
{
    // The literals are split because a hex escape takes in every hex digit after it: without the
    // break, the letter a would become part of the escape.
    for (const char *name : {"\xc3\xa4"
                             "a.txt",
                             "\xc3\x84z.txt", "b.txt", "A.txt"})
        makeFile(QStringLiteral("C:\\DATA\\") + QString::fromUtf8(name));
    // A and b are ordered without regard to case, but Ä (U+00C4) and ä (U+00E4) are not folded
    // together. If they were, the next letters would decide and äa.txt would come before Äz.txt.
    EXPECT_EQ(searchAll(QStringLiteral("C:\\DATA\\*.*"), faArchive).names(),
              (QStringList{QStringLiteral("A.txt"), QStringLiteral("b.txt"),
                           QString::fromUtf8("\xc3\x84z.txt"),
                           QString::fromUtf8("\xc3\xa4"
                                             "a.txt")}));
}

TEST_F(DosFindTest, NeverReturnsFolderLinksOrSpecialFiles)
{
    const QString folder = drives.hostPath(QStringLiteral("C:\\DATA"));
    const QString target = makeFile(QStringLiteral("C:\\DATA\\REAL.TXT"), {.size = 7});
    makeFolder(QStringLiteral("C:\\DATA\\SUB"));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/SUB"), folder + QStringLiteral("/DIRLINK")));
    ASSERT_TRUE(QFile::link(target, folder + QStringLiteral("/FILELINK.TXT")));
    ASSERT_TRUE(
        QFile::link(folder + QStringLiteral("/GONE"), folder + QStringLiteral("/DANGLING")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/FIFO")).constData(), 0644), 0);

    // Binding a Unix socket creates an entry in the folder that remains after the socket is
    // closed, so it can be closed before the search.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(folder + QStringLiteral("/SOCKET"));
    // Strictly less leaves room for the closing zero byte, which is already there because the
    // address was zeroed and memcpy copies only the name.
    ASSERT_LT(size_t(socketPath.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(sock);

    const Search search = searchAll(QStringLiteral("C:\\DATA\\*.*"), faAnyFile);
    // The link to a folder, the dangling link, the FIFO and the socket are all left out, although
    // faAnyFile asks for everything.
    EXPECT_EQ(search.names(), (QStringList{QStringLiteral("."), QStringLiteral(".."),
                                           QStringLiteral("FILELINK.TXT"),
                                           QStringLiteral("REAL.TXT"), QStringLiteral("SUB")}));
    ASSERT_GE(search.entries.size(), 3);
    // Index 2 is FILELINK.TXT, after the two dot entries. 7 is the size of REAL.TXT; the link's
    // own size would be the length of the path it holds.
    EXPECT_EQ(search.entries[2].Size, 7) << "a link to a file is found as that file";
}

// What a search passes over is told, so that its callers can keep what stands for it.
TEST_F(DosFindTest, TellsWhatItPassedOver)
{
    const QString folder = drives.hostPath(QStringLiteral("C:\\DATA"));
    makeFile(QStringLiteral("C:\\DATA\\REAL.TXT"));
    makeFolder(QStringLiteral("C:\\DATA\\SUB"));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/SUB"), folder + QStringLiteral("/DIRLINK")));
    ASSERT_TRUE(
        QFile::link(folder + QStringLiteral("/GONE"), folder + QStringLiteral("/DANGLING.TXT")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/FIFO.TXT")).constData(), 0644),
              0);
    const QByteArray host = QFile::encodeName(folder);
    // 0xE9 opens a three-byte sequence in UTF-8, but a dot follows, so the second name cannot be
    // decoded.
    for (const QByteArray &name : {QByteArray("BAD\\NAME.TXT"), QByteArray("LATIN\xE9.TXT")}) {
        const int fd = ::open((host + '/' + name).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    DosFinder finder;
    TSearchRec rec;
    ASSERT_EQ(finder.findFirst(QStringLiteral("C:\\DATA\\*.TXT"), faArchive, rec), 0);
    // The list is complete right after findFirst, before any findNext, and here holds only names
    // that fit *.TXT. The undecodable byte appears as U+FFFD, written below as its three UTF-8
    // bytes, so that entry tells of a file without giving its real name.
    EXPECT_EQ(
        finder.passedOver(),
        (QStringList{QStringLiteral("BAD\\NAME.TXT"), QStringLiteral("DANGLING.TXT"),
                     QStringLiteral("FIFO.TXT"), QString::fromUtf8("LATIN\xEF\xBF\xBD.TXT")}));
    // The same finder is used again without close: a new findFirst starts over with its own list.
    ASSERT_EQ(finder.findFirst(QStringLiteral("C:\\DATA\\*.*"), faDirectory, rec), 0);
    EXPECT_TRUE(finder.passedOver().contains(QStringLiteral("DIRLINK")));
}

TEST_F(DosFindTest, NeverListsANameThatCannotBeNamedAgain)
{
    makeFile(QStringLiteral("C:\\DATA\\GOOD.TXT"));
    const QByteArray folder = QFile::encodeName(drives.hostPath(QStringLiteral("C:\\DATA")));
    // A backslash cannot stand in a DOS name; bytes that are no UTF-8 do not survive a QString.
    for (const QByteArray &name : {QByteArray("BAD\\NAME.TXT"), QByteArray("LATIN\xE9.TXT")}) {
        const int fd = ::open((folder + '/' + name).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    // Three files lie in the folder, but only the one whose Name leads back to it is returned.
    EXPECT_EQ(searchAll(QStringLiteral("C:\\DATA\\*.*"), faAnyFile).names(),
              (QStringList{QStringLiteral("."), QStringLiteral(".."), QStringLiteral("GOOD.TXT")}));
}

TEST_F(DosFindTest, AnUnreadableFolderFailsInsteadOfLookingEmpty)
{
    const QString folder = makeFolder(QStringLiteral("C:\\LOCKED"));
    makeFile(QStringLiteral("C:\\LOCKED\\SECRET.TXT"));
    // The folder is locked only after the file is in it, as nothing could be created there
    // afterwards.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0), 0);
    // Root reads every folder whatever its bits; the host's refusal is simulated for it.
    if (::geteuid() == 0)
        setFolderReadFault(
            [folder](const QString &hostFolder) { return hostFolder == folder ? EACCES : 0; });

    const Search search = searchAll(QStringLiteral("C:\\LOCKED\\*.*"), faAnyFile);
    // The refusal must come out as an error: a caller that saw deNoMoreFiles would take the folder
    // for empty.
    EXPECT_EQ(search.result, deAccessDenied);
    EXPECT_TRUE(search.entries.isEmpty());

    // The fault is not part of the fixture and would stay in force for later tests. The folder
    // gets its mode back so that the temporary drive can be cleared away.
    setFolderReadFault({});
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

TEST_F(DosFindTest, ReportsMissingFoldersAndDrives)
{
    makeFile(QStringLiteral("C:\\FILE.TXT"));
    // A file in the place of a folder counts as a missing path, and so does a mask without a
    // drive. "C:*.TXT" has a drive but no backslash and still finds FILE.TXT.
    const std::pair<const char *, int> cases[] = {
        {"C:\\MISSING\\*.*", dePathNotFound},
        {"C:\\FILE.TXT\\*.*", dePathNotFound},
        {"Q:\\*.*", deInvalidDrive},
        {"*.*", dePathNotFound},
        {"C:*.TXT", deNone},
    };
    for (const auto &[path, error] : cases)
        EXPECT_EQ(searchAll(QString::fromUtf8(path), faAnyFile).result, error) << path;
}

TEST_F(DosFindTest, WalksASnapshotWhileTheFolderChanges)
{
    for (const char *name : {"A.TXT", "B.TXT", "C.TXT"})
        makeFile(QStringLiteral("C:\\") + QString::fromUtf8(name));
    DosFinder finder;
    TSearchRec rec;
    QStringList names;
    for (int found = finder.findFirst(QStringLiteral("C:\\*.TXT"), faArchive, rec); found == 0;
         found = finder.findNext(rec)) {
        names.append(rec.Name);
        // B.TXT is deleted while A.TXT is the current entry, yet it must still be returned next.
        QFile::remove(drives.hostPath(QStringLiteral("C:\\B.TXT")));
        // Each round adds a file that fits the mask, such as A.TXT.TXT. A finder that read the
        // folder again while walking would return these as well.
        makeFile(QStringLiteral("C:\\") + rec.Name + QStringLiteral(".TXT"));
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("A.TXT"), QStringLiteral("B.TXT"),
                                  QStringLiteral("C.TXT")}));
}

} // namespace

// A search that reads less of each entry finds what the whole search finds: the same entries
// (folders alone, where only they are asked for), the same passed over, and attributes that
// read the same once completed.
TEST_F(DosFindTest, EveryWayOfReadingFindsTheSameEntries)
{
    // The folder holds one of each kind the ways of reading could treat differently: plain,
    // read-only and hidden files, folders, a link to a file, and things to be passed over.
    const QString folder = drives.hostPath(QStringLiteral("C:\\DATA"));
    const QString real = makeFile(QStringLiteral("C:\\DATA\\PLAIN.TXT"), {.size = 5});
    makeFile(QStringLiteral("C:\\DATA\\READONLY.TXT"), {.attr = faReadOnly});
    makeFile(QStringLiteral("C:\\DATA\\.dotfile"));
    makeFolder(QStringLiteral("C:\\DATA\\SUB"));
    makeFolder(QStringLiteral("C:\\DATA\\.dotsub"));
    if (drives.supportsXattrs()) {
        makeFile(QStringLiteral("C:\\DATA\\HIDDEN.TXT"), {.attr = faHidden | faArchive});
        makeFile(QStringLiteral("C:\\DATA\\SYSTEM.TXT"), {.attr = faSystem});
        makeFolder(QStringLiteral("C:\\DATA\\HIDSUB"), faHidden);
    }
    ASSERT_TRUE(QFile::link(real, folder + QStringLiteral("/FILELINK.TXT")));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/SUB"), folder + QStringLiteral("/DIRLINK")));
    ASSERT_TRUE(
        QFile::link(folder + QStringLiteral("/GONE"), folder + QStringLiteral("/DANGLING")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/FIFO")).constData(), 0644), 0);

    struct Found
    {
        int result = 0;
        QList<TSearchRec> entries;
        QStringList passedOver;
    };
    const auto find = [](int mask, DosFinder::Reading reading) {
        Found found;
        DosFinder finder;
        TSearchRec rec;
        found.result = finder.findFirst(QStringLiteral("C:\\DATA\\*.*"), mask, rec, reading);
        // Taken straight after findFirst, before findNext moves on, so it is filled even when no
        // entry was found.
        found.passedOver = finder.passedOver();
        for (int next = found.result; next == 0; next = finder.findNext(rec))
            found.entries.append(rec);
        return found;
    };
    // Turns each entry into one line of text, so a failed comparison shows the values. Pending
    // attributes are completed first, from the full path and what the entry already knows; without
    // that, an entry read on demand would differ from the same entry read whole.
    const auto described = [](const QList<TSearchRec> &entries) {
        QStringList lines;
        for (const TSearchRec &entry : entries) {
            const int attr =
                entry.AttrPending
                    ? completeAttributes(QStringLiteral("C:\\DATA\\") + entry.Name, entry.Attr)
                    : entry.Attr;
            lines.append(QStringLiteral("%1 %2 %3 %4")
                             .arg(entry.Name)
                             .arg(entry.Size)
                             .arg(entry.Time)
                             .arg(attr));
        }
        return lines;
    };
    // The casts give all masks one type. Together they leave out and take in hidden, system and
    // folder entries, so a shortcut in reading that works for one mask only would show.
    for (const int mask : {0, int(faHidden), int(faDirectory), faDirectory | faHidden | faSystem,
                           faReadOnly | faHidden | faSystem | faArchive, int(faAnyFile)}) {
        SCOPED_TRACE(mask);
        const Found whole = find(mask, DosFinder::Reading::Everything);
        // PLAIN.TXT fits each of these masks, so the whole search has to succeed; the other two
        // are measured against it.
        ASSERT_EQ(whole.result, 0);
        const Found onDemand = find(mask, DosFinder::Reading::AttributesOnDemand);
        EXPECT_EQ(onDemand.result, whole.result);
        EXPECT_EQ(described(onDemand.entries), described(whole.entries));
        EXPECT_EQ(onDemand.passedOver, whole.passedOver);

        // The expected folders are picked from the whole search and include the dot entries. A
        // mask without faDirectory leaves this list empty, and the search for folders alone must
        // then answer deNoMoreFiles.
        QList<TSearchRec> folders;
        for (const TSearchRec &entry : whole.entries) {
            if (entry.Attr & faDirectory)
                folders.append(entry);
        }
        const Found foldersOnly = find(mask, DosFinder::Reading::FoldersOnly);
        EXPECT_EQ(foldersOnly.result, folders.isEmpty() ? int(deNoMoreFiles) : whole.result);
        EXPECT_EQ(described(foldersOnly.entries), described(folders));
        // What is passed over does not shrink with the reading: the FIFO and the dangling link are
        // told even when only folders are asked for.
        EXPECT_EQ(foldersOnly.passedOver, whole.passedOver);
    }
    // Where the mask takes hidden and system, the file's own attribute is left for later.
    const Found onDemand = find(faAnyFile, DosFinder::Reading::AttributesOnDemand);
    // Searched by name, because the position depends on which hidden entries the host could keep.
    const auto plain =
        std::find_if(onDemand.entries.begin(), onDemand.entries.end(), [](const TSearchRec &entry) {
            return entry.Name == QStringLiteral("PLAIN.TXT");
        });
    ASSERT_NE(plain, onDemand.entries.end());
    EXPECT_TRUE(plain->AttrPending);
    // 0 means here that nothing has been read yet, not that the file has no attributes, so
    // AttrPending has to be looked at before Attr is relied on.
    EXPECT_EQ(plain->Attr, 0);
}
