/*
 * Checks when a DOS listing may be answered from a folder read in advance and when it must go to
 * the disk. Each test lets readAhead read C:\A and C:\B, then changes something on the host, then
 * lists the folder with DosFinder. Growing a file in place gives the source away: the old size
 * means the read-ahead answered, the new one means the disk did. FolderPrefetch is driven through
 * static calls, so its state is shared between tests and is stopped after each.
 */
#include "platform/dosfs/FolderPrefetch.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosErrors.h"
#include "platform/dosfs/DosFind.h"
#include "platform/dosfs/FaultInjection.h"
#include "platform/dosfs/FolderNames.h"
#include "platform/dosfs/HostFile.h"

#include "support/FileBuilder.h"
#include "support/ScopedHook.h"
#include "support/TempDrives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <thread>

namespace {

using namespace DosFs;
using namespace std::chrono_literals;

// There is no folder bit in the mask, and the tests count on getting files alone: C:\A has to list
// as 2 entries.
constexpr int kAnyFile = faReadOnly | faHidden | faSystem | faArchive;

struct Listed
{
    QString name;
    qint64 size = 0;
    qint32 time = 0;
    // Compares size and time as well as the name, so two equal listings agree in every detail and
    // in their order.
    bool operator==(const Listed &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Listed.
void PrintTo(const Listed &listed, std::ostream *out)
{
    *out << listed.name.toStdString() << " " << listed.size << " " << listed.time;
}

struct Listing
{
    int result = 0;
    QList<Listed> files;
    bool operator==(const Listing &) const = default;
};

void PrintTo(const Listing &listing, std::ostream *out)
{
    *out << "result " << listing.result << ":";
    for (const Listed &file : listing.files) {
        *out << " ";
        PrintTo(file, out);
    }
}

// A folder's files as a run's listing finds them.
Listing listing(const QString &dosFolder)
{
    Listing listing;
    DosFinder finder;
    TSearchRec rec;
    listing.result = finder.findFirst(dosFolder + "\\*.*", kAnyFile, rec,
                                      DosFinder::Reading::AttributesOnDemand);
    // Keeps the result of findFirst alone. The code that ends the loop is not recorded, so a
    // listing that ran to its end has result 0, and one that failed at once has its error and no
    // files.
    for (int found = listing.result; found == 0; found = finder.findNext(rec))
        listing.files.append({rec.Name, rec.Size, rec.Time});
    return listing;
}

void appendTo(const QString &hostPath, const QByteArray &bytes)
{
    // The file is closed when the function returns, so the caller sees the new size on disk
    // straight away.
    QFile file(hostPath);
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class FolderPrefetchTest : public ::testing::Test
{
protected:
    // One test also calls this by hand for each of its cases, so it has to work when some of the
    // files are already there.
    void SetUp() override
    {
        makeFile("C:\\A\\ONE.TXT", {.size = 10});
        makeFile("C:\\A\\TWO.TXT", {.size = 20});
        makeFile("C:\\B\\THREE.TXT", {.size = 30});
    }
    void TearDown() override { FolderPrefetch::stop(); }

    // Reads C:\A and C:\B ahead; the folders were made just now.
    void readAhead(FolderPrefetch::Timing timing = {0ms, 10min})
    {
        // Lives until the end of this function, so it covers the start and the readers but not the
        // listing a test makes afterwards.
        const ScopedHook shortened(FolderPrefetch::timing, FolderPrefetch::setTiming, timing);
        FolderPrefetch::start({host("C:\\A"), host("C:\\B")});
        // Without the wait, a reader could still be at work when the test makes its change, and
        // might pick it up.
        FolderPrefetch::waitForReaders();
        // A change made next gets a time of its own from the file system's clock.
        std::this_thread::sleep_for(30ms);
    }
    QString host(const QString &dosPath) const { return drives.hostPath(dosPath); }

    TempDrives drives;
};

TEST_F(FolderPrefetchTest, AFolderReadAheadIsListedFromWhatWasReadOnce)
{
    readAhead();
    // A file rewritten in place leaves its folder's stamp as it was.
    appendTo(host("C:\\A\\ONE.TXT"), "12345");

    // The file has 15 bytes by now, so 10 can only come from the read-ahead. The second listing
    // gives 15: a folder's read-ahead serves one listing and is then used up.
    const Listing ahead = listing("C:\\A");
    ASSERT_EQ(ahead.result, 0);
    ASSERT_EQ(ahead.files.size(), 2);
    EXPECT_EQ(ahead.files.at(0).size, 10);
    const Listing fromDisk = listing("C:\\A");
    ASSERT_EQ(fromDisk.files.size(), 2);
    EXPECT_EQ(fromDisk.files.at(0).size, 15);
    const Listing other = listing("C:\\B");
    ASSERT_EQ(other.files.size(), 1);
    EXPECT_EQ(other.files.at(0).size, 30);
}

TEST_F(FolderPrefetchTest, WhatIsReadAheadTooLongAgoOrJustAfterAChangeIsReadAgain)
{
    const struct
    {
        const char *why;
        FolderPrefetch::Timing timing;
    } cases[] = {
        {"read ahead too long ago", {0ms, 0ms}},
        {"the folder was changed just before", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        readAhead(c.timing);
        appendTo(host("C:\\A\\ONE.TXT"), "1");
        // The file is not reset between the cases and grows from 10 to 11 to 12 bytes, so the
        // expected size is taken from the disk each time. A stale answer would be one byte short.
        const qint64 size = QFileInfo(host("C:\\A\\ONE.TXT")).size();
        const Listing listed = listing("C:\\A");
        ASSERT_EQ(listed.files.size(), 2);
        EXPECT_EQ(listed.files.at(0).size, size);
    }
}

TEST_F(FolderPrefetchTest, NamesChangedAfterTheReadAheadAreSeen)
{
    const struct
    {
        const char *change;
        std::function<void(const QString &folder)> make;
    } cases[] = {
        {"a file added",
         [](const QString &folder) {
             writeHostFile(folder + "/NEW.TXT", "n", QDateTime::currentDateTime());
         }},
        {"a file deleted",
         [](const QString &folder) {
             QFile::remove(folder + "/TWO.TXT");
         }},
        {"a file renamed",
         [](const QString &folder) {
             QFile::rename(folder + "/TWO.TXT", folder + "/ZWEI.TXT");
         }},
        {"a file replaced by a rename",
         [](const QString &folder) {
             writeHostFile(folder + "/NEW.TMP", "replaced", QDateTime::currentDateTime());
             QFile::rename(folder + "/NEW.TMP", folder + "/ONE.TXT");
         }},
        {"the folder made anew",
         [](const QString &folder) {
             QDir(folder).removeRecursively();
             writeHostFile(folder + "/OTHER.TXT", "o", QDateTime::currentDateTime());
         }},
        {"the folder gone",
         [](const QString &folder) {
             QDir(folder).removeRecursively();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        // The previous case removed C:\A at its end, so the files have to be made again before
        // they are read ahead.
        SetUp();
        readAhead();
        c.make(host("C:\\A"));
        const Listing ahead = listing("C:\\A");
        // The result is compared too, so for a folder that is gone both listings must fail with
        // the same code.
        EXPECT_EQ(ahead, listing("C:\\A")); // the second listing reads the folder itself
        QDir(host("C:\\A")).removeRecursively();
    }
}

// A look-up in a folder read ahead takes its names from there and leaves it to the listing;
// a name made after the read-ahead is seen.
TEST_F(FolderPrefetchTest, ALookUpTakesTheNamesReadAheadAndLeavesTheFolderToItsListing)
{
    // The folder was changed moments ago; without this its names would not count as settled.
    const ScopedHook settled(FolderNames::settledAfter, FolderNames::setSettledAfter, 0ms);
    // The unchanged pass has to come first: ONE.TXT is read ahead at 10 bytes only then. The
    // second pass reads it at 15 and expects the 20 found on disk.
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "a name made after the read-ahead" : "nothing changed");
        readAhead();
        appendTo(host("C:\\A\\ONE.TXT"), "12345");
        if (changed)
            makeFile("C:\\A\\new.txt");
        const FolderNamesScope scope;
        EXPECT_EQ(Host::caseMatches(host("C:\\A"), "one.TXT"), QStringList{"ONE.TXT"});
        EXPECT_EQ(Host::caseMatches(host("C:\\A"), "NEW.TXT"),
                  changed ? QStringList{"new.txt"} : QStringList());
        const Listing listed = listing("C:\\A");
        // The look-ups above must not use up the read-ahead, or the unchanged pass would list 15
        // bytes for ONE.TXT.
        ASSERT_EQ(listed.files.size(), changed ? 3 : 2);
        // Its sizes as read ahead, where the folder stayed as it was.
        const auto one = std::find_if(listed.files.cbegin(), listed.files.cend(),
                                      [](const Listed &file) { return file.name == "ONE.TXT"; });
        ASSERT_NE(one, listed.files.cend());
        EXPECT_EQ(one->size, changed ? QFileInfo(host("C:\\A\\ONE.TXT")).size() : 10);
        FolderPrefetch::stop();
        QFile::remove(host("C:\\A\\new.txt"));
    }
}

TEST_F(FolderPrefetchTest, AReadFaultOfTheTestsIsMetEvenWhereAFolderWasReadAhead)
{
    readAhead();
    // Set after the read-ahead, so the readers met no fault and hold a good copy of the folder.
    // The listing must still report the error, with EACCES turned into deAccessDenied.
    const ScopedHook locked(setFolderReadFault, [](const QString &) { return EACCES; });
    EXPECT_EQ(listing("C:\\A").result, deAccessDenied);
}

} // namespace
