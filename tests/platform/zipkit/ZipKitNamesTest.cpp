/*
 * Checks the rules by which ZipKit compares, cuts and stores names, and the packed DOS time stamps
 * of its entries. Most tests walk a table whose rows hold the input and the expected result, and
 * print the row on failure. Names are compared without regard to the case of ASCII letters, and
 * both slashes separate folders, whereas wildcards count in masks but not in named items.
 */
#include "platform/zipkit/ZipKitNames.h"
#include "platform/zipkit/ZipKit.h"
#include "platform/zipkit/ZipKitDosTime.h"

#include <gtest/gtest.h>

namespace {

// A path below its base gives the rest of the path; a path that isn't below it comes back whole.
struct RelativeCase
{
    const char *path;
    const char *base;
    const char *expected;
};

TEST(ZipKitNames, MakeRelativePath)
{
    // Whole folder names are compared, so PROJECT is not below PROJ. Dots are resolved first:
    // C:\DATA\.\OLD\..\X.ZIP becomes C:\DATA\X.ZIP, which against C:\DATA gives X.ZIP. A trailing
    // backslash is dropped even from a path outside the base.
    const RelativeCase cases[] = {
        {"C:\\DATA\\PROJ\\PROJ.ZIP", "C:\\DATA\\PROJ", "PROJ.ZIP"},
        {"C:\\DATA\\PROJ\\PROJ.ZIP", "C:\\DATA\\PROJ\\", "PROJ.ZIP"},
        {"c:\\data\\proj\\sub\\x.txt", "C:\\DATA\\PROJ", "sub\\x.txt"},
        {"C:\\DATA\\PROJ", "C:\\DATA\\PROJ\\", ""},
        {"C:\\DATA\\PROJECT\\X.ZIP", "C:\\DATA\\PROJ", "C:\\DATA\\PROJECT\\X.ZIP"},
        {"C:\\ROOT_C.ZIP", "C:\\", "ROOT_C.ZIP"},
        {"C:\\", "C:\\", ""},
        {"C:\\DATA\\.\\OLD\\..\\X.ZIP", "C:\\DATA", "X.ZIP"},
        {"D:\\DATA\\X.ZIP", "C:\\DATA", "D:\\DATA\\X.ZIP"},
        {"C:\\DATA\\X.ZIP\\", "C:\\OTHER", "C:\\DATA\\X.ZIP"},
        {"\\\\SERVER\\SHARE\\DIR\\A.ZIP", "\\\\server\\share\\dir", "A.ZIP"},
        {"\\\\SERVER\\SHARE\\", "\\\\SERVER\\SHARE", ""},
        // ASCII letters fold, others stand for themselves.
        {"C:\\\xC3\x84RGER\\X.ZIP", "c:\\\xC3\x84rger", "X.ZIP"},
        {"C:\\\xC3\x84RGER\\X.ZIP", "C:\\\xC3\xA4RGER", "C:\\\xC3\x84RGER\\X.ZIP"},
    };
    // The literals hold UTF-8 bytes, such as C3 84 for one capital letter, so they must be decoded
    // before the call and for the comparison.
    for (const RelativeCase &c : cases) {
        EXPECT_EQ(ZipKit::MakeRelativePath(QString::fromUtf8(c.path), QString::fromUtf8(c.base)),
                  QString::fromUtf8(c.expected))
            << c.path << " against " << c.base;
    }
}

struct MaskCase
{
    const char *name;
    const char *mask;
    bool matches;
};

TEST(ZipKitNames, DosMasks)
{
    // "*.*" also takes names without a dot, and "README.*" takes plain README. "*." takes just
    // names without an extension. A question mark stands for exactly one character, so "a?" fits
    // "ab" but neither "a" nor "abc".
    const MaskCase cases[] = {
        {"REPORT.DOC", "*.doc", true},
        {"report.doc", "*.DOC", true},
        {"report.docx", "*.doc", false},
        {"README", "*.*", true},
        {"README", "*", true},
        {"README", "README.*", true},
        {"README.TXT", "README.*", true},
        {"README.TXT", "*.", false},
        {"README", "*.", true},
        {"a.b.c", "*.c", true},
        {"ab", "a?", true},
        {"a", "a?", false},
        {"abc", "a?", false},
        {"x.wks", "*.DOC", false},
        {"DATA.ZIP", "D*A.Z?P", true},
        {"", "*", true},
    };
    for (const MaskCase &c : cases) {
        EXPECT_EQ(ZipKitNames::matchesMask(QString::fromUtf8(c.name), QString::fromUtf8(c.mask)),
                  c.matches)
            << c.name << " with " << c.mask;
    }
}

TEST(ZipKitNames, MasksMatchBareNamesUnlessTheyHoldAPath)
{
    const QString entry = QStringLiteral("docs/Notes.TXT");
    // No masks, or a single empty one, mean no restriction.
    EXPECT_TRUE(ZipKitNames::matchesAnyMask(entry, {}));
    EXPECT_TRUE(ZipKitNames::matchesAnyMask(entry, {QString()}));
    // A mask without a folder is held against the last part of the entry, Notes.TXT.
    EXPECT_TRUE(ZipKitNames::matchesAnyMask(entry, {QStringLiteral("notes.txt")}));
    EXPECT_TRUE(
        ZipKitNames::matchesAnyMask(entry, {QStringLiteral("*.DOC"), QStringLiteral("*.txt")}));
    // A mask with a folder is held against the whole name; its backslash meets the slash of the
    // entry.
    EXPECT_TRUE(ZipKitNames::matchesAnyMask(entry, {QStringLiteral("DOCS\\NOTES.TXT")}));
    EXPECT_FALSE(ZipKitNames::matchesAnyMask(entry, {QStringLiteral("other\\notes.txt")}));
    EXPECT_FALSE(ZipKitNames::matchesAnyMask(entry, {QStringLiteral("*.doc")}));
}

struct BareCase
{
    const char *entry;
    const char *bare;
    bool refused;
};

TEST(ZipKitNames, ExtractionTakesOnlyTheBareName)
{
    // Both kinds of slash end a folder, but a colon does not, because it can be part of a file
    // name: "C:evil.txt" stays whole. What remains is refused if it is empty, "." or "..", as none
    // of these can name a file.
    const BareCase cases[] = {
        {"plain.txt", "plain.txt", false},
        {"dir/sub/file.txt", "file.txt", false},
        {"../../etc/passwd", "passwd", false},
        {"/etc/hosts", "hosts", false},
        {"C:\\WINDOWS\\WIN.INI", "WIN.INI", false},
        {"C:evil.txt", "C:evil.txt", false},
        {"Meeting 10:30.txt", "Meeting 10:30.txt", false},
        {"notes/1:b.txt", "1:b.txt", false},
        {"dir\\..\\..\\up.txt", "up.txt", false},
        {"dir/..", "..", true},
        {"dir/.", ".", true},
        {"..", "..", true},
        {"", "", true},
    };
    for (const BareCase &c : cases) {
        const QString bare = ZipKitNames::bareName(QString::fromUtf8(c.entry));
        EXPECT_EQ(bare, QString::fromUtf8(c.bare)) << c.entry;
        // The test for refusal is made on the bare name: "dir/.." looks like a path with a file
        // until it is cut to "..".
        EXPECT_EQ(ZipKitNames::isRefusedBareName(bare), c.refused) << c.entry;
    }
}

struct StoredCase
{
    const char *path;
    bool usePaths;
    const char *stored;
};

TEST(ZipKitNames, StoredNames)
{
    // With paths, the drive or the server and share are dropped and forward slashes are stored. A
    // ".." can't climb above the root: from C:\DATA\..\..\F.TXT just F.TXT is left.
    const StoredCase cases[] = {
        {"C:\\DATA\\FILE.TXT", false, "FILE.TXT"},
        {"C:\\DATA\\FILE.TXT", true, "DATA/FILE.TXT"},
        {"\\\\SERVER\\SHARE\\DIR\\F.TXT", true, "DIR/F.TXT"},
        {"C:\\DATA\\..\\..\\F.TXT", true, "F.TXT"},
        {"/home/ann/a.txt", true, "home/ann/a.txt"},
        {"/home/ann/a.txt", false, "a.txt"},
    };
    for (const StoredCase &c : cases) {
        EXPECT_EQ(ZipKitNames::storedName(QString::fromUtf8(c.path), c.usePaths),
                  QString::fromUtf8(c.stored))
            << c.path;
    }
}

TEST(ZipKitNames, EventNamesFoldAsciiLettersOnlyWithBackslashes)
{
    EXPECT_EQ(ZipKitNames::eventName(QStringLiteral("Docs/Sub/READ.ME")),
              QStringLiteral("docs\\sub\\read.me"));
    // As the comparison folds: a capital beyond ASCII stays, so the entry still meets its file.
    EXPECT_EQ(ZipKitNames::eventName(QStringLiteral("\u00C4RGER.TXT")),
              QStringLiteral("\u00C4rger.txt"));
    EXPECT_EQ(ZipKitNames::eventName(QStringLiteral("Meeting 10:30.TXT")),
              QStringLiteral("meeting 10:30.txt"));
}

struct NamedCase
{
    // Each item has its flag in itemMatched at the same index, so a caller can tell which name
    // found nothing.
    QStringList items;
    QList<bool> selected; // per entry of kEntries
    QList<bool> itemMatched;
};

TEST(ZipKitNames, NamedItemsMeanTheirEntriesLiterally)
{
    // The order matters, as the flags in each row below follow it. The last entry has an empty
    // name, to show that an empty item doesn't select it.
    const QStringList entries = {"*.TXT",          "SECRET.TXT",     "?x", "ax", "a.txt", "A.TXT",
                                 "\u00C4RGER.TXT", "docs/Notes.txt", ""};
    const NamedCase cases[] = {
        // Wildcards are characters of a name.
        {{"*.TXT"}, {true, false, false, false, false, false, false, false, false}, {true}},
        {{"?x"}, {false, false, true, false, false, false, false, false, false}, {true}},
        {{"*.*"}, {false, false, false, false, false, false, false, false, false}, {false}},
        // The exact name first: a.txt and A.TXT are two entries.
        {{"a.txt"}, {false, false, false, false, true, false, false, false, false}, {true}},
        {{"A.TXT"}, {false, false, false, false, false, true, false, false, false}, {true}},
        // Else the same name without regard to case, as a listing shows it.
        {{"secret.txt"}, {false, true, false, false, false, false, false, false, false}, {true}},
        {{"\u00C4rger.txt"},
         {false, false, false, false, false, false, true, false, false},
         {true}},
        {{"\u00E4rger.txt"},
         {false, false, false, false, false, false, false, false, false},
         {false}},
        {{"notes.txt"}, {false, false, false, false, false, false, false, true, false}, {true}},
        {{"DOCS\\NOTES.TXT"},
         {false, false, false, false, false, false, false, true, false},
         {true}},
        {{"", "none"},
         {false, false, false, false, false, false, false, false, false},
         {false, false}},
    };
    // An item is tried as an exact name before its case is ignored, so "a.txt" leaves A.TXT out.
    // "notes.txt" finds docs/Notes.txt by its last part.
    for (const NamedCase &c : cases) {
        const ZipKitNames::NamedSelection selection =
            ZipKitNames::selectNamedEntries(entries, c.items);
        EXPECT_EQ(selection.selected, c.selected) << c.items.join(u',').toStdString();
        EXPECT_EQ(selection.itemMatched, c.itemMatched) << c.items.join(u',').toStdString();
    }
}

TEST(ZipKitDosTime, StampsAreLocalTimeWithEvenSeconds)
{
    // TZ=UTC: 2001-02-03 04:05:07 local.
    const time_t time = 981173107;
    const qint32 stamp = ZipKitDosTime::fromTime(time);
    // The upper half holds the date as years since 1980, month and day: 2001 gives 21 in the bits
    // from 9 up, February gives 2 from bit 5, and the day is 3.
    const quint32 date = quint32(stamp) >> 16;
    // The lower half holds the hour from bit 11, the minute from bit 5 and the seconds halved: 7
    // becomes 3.
    const quint32 clock = quint32(stamp) & 0xffff;
    EXPECT_EQ(date, (21u << 9) | (2u << 5) | 3u);
    EXPECT_EQ(clock, (4u << 11) | (5u << 5) | 3u);
    // Doubling the stored 3 gives second 6, so the way back loses one second.
    EXPECT_EQ(ZipKitDosTime::toTime(stamp), time - 1);
}

TEST(ZipKitDosTime, TimesBefore1980GiveItsFirstDay)
{
    // The format can't hold a year before 1980. 0x0021 is year 0, month 1, day 1, and the lower
    // half is midnight. The second call uses a negative time, a day before the epoch.
    EXPECT_EQ(ZipKitDosTime::fromTime(0), qint32(0x00210000));
    EXPECT_EQ(ZipKitDosTime::fromTime(-86400), qint32(0x00210000));
}

} // namespace
