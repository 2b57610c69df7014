/*
 * Walks the sub-folders of a small tree with DosFinder, once straight from disk and once after
 * FolderTreePrefetch has read the tree ahead, and expects both walks to give equal results. The
 * fixture builds the tree anew for each test, and the prefetch is shared state that has to be
 * stopped before the next disk walk or test. A second test changes the disk after the reading
 * ahead and expects the walk to show the change.
 */
#include "platform/dosfs/FolderTreePrefetch.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosFind.h"

#include "support/FileBuilder.h"
#include "support/ScopedHook.h"
#include "support/TempDrives.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace DosFs;
using namespace std::chrono_literals;

// What a walk into sub-folders finds in a folder: names, kinds and what it passed over.
struct FolderSearch
{
    int result = 0;
    QStringList found;
    QStringList passedOver;
    bool operator==(const FolderSearch &) const = default;
};

void PrintTo(const FolderSearch &search, std::ostream *out)
{
    *out << search.result << " found " << search.found.join(",").toStdString() << " passed over "
         << search.passedOver.join(",").toStdString();
}

FolderSearch searchFolders(const QString &dosFolder)
{
    FolderSearch search;
    DosFinder finder;
    TSearchRec rec;
    // The first result is kept, not just tested, so two walks that end in different error codes
    // compare as unequal.
    search.result =
        finder.findFirst(dosFolder + "\\*.*", faDirectory, rec, DosFinder::Reading::FoldersOnly);
    for (int found = search.result; found == 0; found = finder.findNext(rec))
        search.found << rec.Name + "/" + QString::number(rec.Attr);
    // Taken after the last findNext, so that it covers the whole walk.
    search.passedOver = finder.passedOver();
    return search;
}

class FolderTreePrefetchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        makeFile("C:\\TOP\\FILE.TXT");
        makeFolder("C:\\TOP\\A\\DEEP\\DEEPER");
        makeFile("C:\\TOP\\A\\DEEP\\ONLY.TXT");
        makeFolder("C:\\TOP\\B");
        makeFolder("C:\\TOP\\HIDDEN", faHidden);
        makeFolder("C:\\TOP\\.dot");
        ASSERT_EQ(::symlink(qPrintable(host("C:\\TOP\\A")), qPrintable(host("C:\\TOP\\LINK"))), 0);
        ASSERT_EQ(::mkfifo(qPrintable(host("C:\\TOP\\B\\PIPE")), 0600), 0);
        // Files a walk passes by, and one whose name no DOS path can hold.
        for (const char *name : {"ONE.TXT", "TWO.TXT", "THREE.TXT"})
            makeFile(QStringLiteral("C:\\TOP\\B\\") + name);
        // Written through the host path, because a backslash separates folders in a DOS path and
        // the name would be split there.
        writeHostFile(host("C:\\TOP\\B") + "/back\\slash", "b", QDateTime::currentDateTime());
    }
    // Without the stop, folders read ahead for one test could still answer walks in the next.
    void TearDown() override { FolderTreePrefetch::stop(); }

    // Reads the tree below C:\TOP ahead; its folders were made just now.
    void readAhead()
    {
        const ScopedHook shortened(FolderPrefetch::timing, FolderPrefetch::setTiming,
                                   FolderPrefetch::Timing{0ms, 10min});
        FolderTreePrefetch::start(host("C:\\TOP"));
        // A change made next gets a time of its own from the file system's clock.
        std::this_thread::sleep_for(50ms);
    }
    QString host(const QString &dosPath) const { return drives.hostPath(dosPath); }

    TempDrives drives;
};

const QStringList kFolders{"C:\\TOP",          "C:\\TOP\\A",
                           "C:\\TOP\\A\\DEEP", "C:\\TOP\\A\\DEEP\\DEEPER",
                           "C:\\TOP\\B",       "C:\\TOP\\HIDDEN"};

TEST_F(FolderTreePrefetchTest, AWalkFindsWhatItFindsOnDisk)
{
    // These walks have to come before readAhead; later ones may be answered from what was read
    // ahead, and the comparison would prove nothing.
    QList<FolderSearch> fromDisk;
    for (const QString &folder : kFolders)
        fromDisk << searchFolders(folder);
    readAhead();
    for (qsizetype i = 0; i < kFolders.size(); ++i)
        EXPECT_EQ(searchFolders(kFolders.at(i)), fromDisk.at(i)) << kFolders.at(i).toStdString();
}

TEST_F(FolderTreePrefetchTest, FoldersChangedAfterTheyWereReadAheadAreReadAgain)
{
    const struct
    {
        const char *change;
        std::function<void(const TempDrives &)> make;
    } cases[] = {
        {"a sub-folder made",
         [](const TempDrives &d) {
             QDir().mkpath(d.hostPath("C:\\TOP\\A\\NEW"));
         }},
        {"a sub-folder removed",
         [](const TempDrives &d) {
             QDir(d.hostPath("C:\\TOP\\A\\DEEP")).removeRecursively();
         }},
        {"a sub-folder renamed",
         [](const TempDrives &d) {
             QDir().rename(d.hostPath("C:\\TOP\\A\\DEEP"), d.hostPath("C:\\TOP\\A\\OTHER"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        // Each case changes A, so it is built afresh: after the rename, for example, it holds
        // OTHER instead of DEEP.
        QDir(host("C:\\TOP\\A")).removeRecursively();
        makeFolder("C:\\TOP\\A\\DEEP\\DEEPER");
        readAhead();
        c.make(drives);
        // The order matters: this walk runs while the prefetch is still active, and the one after
        // stop gives the disk's own answer to compare with.
        const FolderSearch ahead = searchFolders("C:\\TOP\\A");
        FolderTreePrefetch::stop();
        EXPECT_EQ(ahead, searchFolders("C:\\TOP\\A"));
    }
}

} // namespace
