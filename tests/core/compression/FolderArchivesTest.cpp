// The folder-archive naming rule, the extension setting, the attributes entries keep and
// which files a consolidation keeps.
#include "core/compression/FolderArchives.h"
#include "platform/dosfs/DosTime.h"
#include "support/QtPrinters.h"

#include <QDateTime>

#include <gtest/gtest.h>

// The last component of the folder names the archive, and a trailing backslash changes nothing. A
// drive root has no such component, so its archive is ROOT_ plus the drive letter in the case
// given, and a bare "E:" gains its backslash. The root of a share is named after the share.
TEST(FolderArchiveName, NamesTheArchiveInsideTheFolderAfterIt)
{
    // Used twice in one path, this name brings the expected result to 8 + 200 + 1 + 200 + 10 = 419
    // characters, well past the classic Windows path limit.
    const QString longName(200, QLatin1Char('L'));
    const struct
    {
        QString folder;
        QString extension;
        QString archive;
    } cases[] = {
        {"C:\\DATA\\PROJ", ".ZIP", "C:\\DATA\\PROJ\\PROJ.ZIP"},
        {"C:\\DATA\\PROJ\\", ".ZIP", "C:\\DATA\\PROJ\\PROJ.ZIP"},
        {"C:\\DATA", ".LZH", "C:\\DATA\\DATA.LZH"},
        {"C:\\My Files", ".ZIP", "C:\\My Files\\My Files.ZIP"},
        {"C:\\", ".ZIP", "C:\\ROOT_C.ZIP"},
        {"d:\\", ".ZIP", "d:\\ROOT_d.ZIP"},
        {"E:", ".ZIP", "E:\\ROOT_E.ZIP"},
        {"\\\\SERVER\\SHARE", ".ZIP", "\\\\SERVER\\SHARE\\SHARE.ZIP"},
        {"\\\\SERVER\\SHARE\\DIR", ".ZIP", "\\\\SERVER\\SHARE\\DIR\\DIR.ZIP"},
        {"\\\\SERVER\\SHARE\\", ".ZIP", "\\\\SERVER\\SHARE\\SHARE.ZIP"},
        // Names and paths are never cut.
        {"C:\\DATA\\" + longName, ".ABCDEFGHI",
         "C:\\DATA\\" + longName + "\\" + longName + ".ABCDEFGHI"},
        // A folder without a name has no archive.
        {"", ".ZIP", ""},
        {"\\", ".ZIP", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FolderArchiveNameOf(c.folder, c.extension), c.archive) << c.folder.toStdString();
}

// The ten characters include the dot, so nine of the eleven letters in "ABCDEFGHIJK" remain. A dot
// already typed is not doubled, case is kept, and empty text still yields the dot alone.
TEST(ArchiveExtension, SettingTextGetsALeadingDotWithinTenCharacters)
{
    const struct
    {
        QString text;
        QString extension;
    } cases[] = {
        {"ZIP", ".ZIP"},
        {".LZH", ".LZH"},
        {"zip", ".zip"},
        {"ABCDEFGHIJK", ".ABCDEFGHI"},
        {".ABCDEFGHIJK", ".ABCDEFGHI"},
        {"", "."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ArchiveExtensionFromText(c.text), c.extension) << c.text.toStdString();
    EXPECT_EQ(FolderArchiveNameOf("C:\\DATA", ArchiveExtensionFromText("arc")),
              "C:\\DATA\\DATA.arc");
}

// The four bits kept add up to 0x01 + 0x02 + 0x04 + 0x20 = 0x27. The volume label (0x08) and
// directory (0x10) bits are dropped, so 0x18 becomes 0.
TEST(ArchiveAttrToFileAttr, KeepsReadOnlyHiddenSystemAndArchive)
{
    const struct
    {
        int attr;
        int kept;
    } cases[] = {
        {0x00, 0x00}, {0x01, 0x01}, {0x02, 0x02}, {0x04, 0x04}, {0x08, 0x00}, {0x10, 0x00},
        {0x20, 0x20}, {0x21, 0x21}, {0x18, 0x00}, {0x3F, 0x27}, {0xFF, 0x27},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ArchiveAttrToFileAttr(c.attr), c.kept) << c.attr;
}

// With nothing queued there is no percentage at all, which differs from 0. A tie goes to the even
// neighbour, so 12.5 gives 12 but 37.5 gives 38, and 300 of 100 stops at 100.
TEST(FolderGaugePercent, RoundsHalvesToEvenAndStaysWithinTheGauge)
{
    const struct
    {
        qint64 done;
        qint64 queued;
        std::optional<int> percent;
    } cases[] = {
        {10, 0, std::nullopt},
        {10, -1, std::nullopt},
        {0, 100, 0},
        {1, 2, 50},
        {1, 8, 12},    // 12.5
        {3, 8, 38},    // 37.5
        {5, 1000, 0},  // 0.5
        {15, 1000, 2}, // 1.5
        {300, 100, 100},
        {qint64(1) << 40, qint64(1) << 41, 50},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FolderGaugePercent(c.done, c.queued), c.percent) << c.done << " of " << c.queued;
}

namespace {

// DOS times count in steps of two seconds, so the even seconds here lose nothing when packed.
const qint32 kMid = DosFs::dateTimeToDos(QDateTime(QDate(2020, 3, 4), QTime(5, 6, 8)));
const qint32 k2050 = DosFs::dateTimeToDos(QDateTime(QDate(2050, 7, 8), QTime(9, 10, 12)));

} // namespace

TEST(ConsolidationKeeps, OnlyAnEntryOfExactlyTheNameSizeAndTimeLetsAFileGo)
{
    // The entries share one size and time, so a.txt and B.TXT can be kept only because of their
    // names.
    const QList<ZipKit::StoredEntry> stored = {
        {"A.TXT", 5, kMid}, {"SUB/B.TXT", 5, kMid}, {"C.TXT", 5, kMid}, {"D.TXT", 5, kMid}};
    const struct
    {
        ListedFileState file;
        bool keep;
    } cases[] = {
        {{"A.TXT", true, 5, kMid}, false},
        {{"a.txt", true, 5, kMid}, true},  // a case twin of the entry
        {{"B.TXT", true, 5, kMid}, true},  // only in a sub-folder of the archive
        {{"C.TXT", true, 6, kMid}, true},  // grew since
        {{"D.TXT", true, 5, k2050}, true}, // another time
        {{"D.TXT", false, 0, 0}, true},    // gone
        {{"E.TXT", true, 5, kMid}, true},  // never reached the archive
    };
    QList<ListedFileState> files;
    for (const auto &c : cases)
        files << c.file;
    // Answers come back in the order of the files, one for each, which lets the loop below match
    // them to the cases by index.
    const QList<bool> keeps = ConsolidationKeeps(files, stored);
    ASSERT_EQ(keeps.size(), files.size());
    for (qsizetype i = 0; i < keeps.size(); ++i)
        EXPECT_EQ(keeps[i], cases[i].keep) << i;
}
