/*
 * Checks the routines that cut and join path texts, number drives, print sizes, translate
 * attribute letters and name the folder to create, along with the record that carries a file's
 * data. Most of it is tables of inputs with their exact results. Drive paths and share paths both
 * occur, and long inputs show that nothing is cut.
 */
#include "core/engine/PathRoutines.h"
#include "core/engine/FileData.h"
#include "platform/dosfs/LocaleFormats.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A routine that takes one QString and returns one fits here. Its name is kept beside it because a
// std::function cannot say what it calls when a row fails.
struct TextCase
{
    const char *routine;
    std::function<QString(const QString &)> apply;
    QString input;
    QString expected;
};

} // namespace

TEST(PathRoutines, TextRoutines)
{
    const QString longPath = "C:\\" + QString(300, 'x');
    const QString cases255 = QString(255, 'y');
    const std::vector<TextCase> cases = {
        {"AddBackslash", AddBackslash, "C:\\DATA", "C:\\DATA\\"},
        {"AddBackslash", AddBackslash, "C:\\DATA\\", "C:\\DATA\\"},
        {"AddBackslash", AddBackslash, "", "\\"},
        // Paths are never cut: long ones still get their backslash.
        {"AddBackslash", AddBackslash, cases255, cases255 + "\\"},
        {"AddBackslash", AddBackslash, longPath, longPath + "\\"},
        {"ExtractParentFolder", ExtractParentFolder, "C:\\DATA\\SUB", "C:\\DATA"},
        {"ExtractParentFolder", ExtractParentFolder, "C:\\DATA", "C:\\"},
        {"ExtractParentFolder", ExtractParentFolder, "C:\\DATA\\", "C:\\DATA"},
        {"ExtractParentFolder", ExtractParentFolder, "C:\\", "C:\\"},
        {"ExtractParentFolder", ExtractParentFolder, "C:\\A", "C:\\"},
        {"ExtractParentFolder", ExtractParentFolder, longPath + "\\SUB", longPath},
        // Below the root a colon is part of a name.
        {"ExtractParentFolder", ExtractParentFolder, "C:\\DATA\\A:B", "C:\\DATA"},
        {"ExtractParentFolder", ExtractParentFolder, "C:\\A:B", "C:\\"},
        {"FolderPartOf", FolderPartOf, "C:\\DATA\\A:B", "C:\\DATA\\"},
        {"FolderPartOf", FolderPartOf, "C:A", "C:"},
        {"FolderPartOf", FolderPartOf, "\\\\S\\SHARE\\A:B", "\\\\S\\SHARE\\"},
        {"ExtractUncRoot", ExtractUncRoot, "C:\\DATA", "C:\\DATA"},
        {"ExtractUncRoot", ExtractUncRoot, "\\\\SERVER\\SHARE\\DIR\\FILE", "\\\\SERVER\\SHARE"},
        {"ExtractUncRoot", ExtractUncRoot, "\\\\SERVER\\SHARE", "\\\\SERVER\\SHARE"},
        // A long server or share name still gives its root.
        {"ExtractUncRoot", ExtractUncRoot,
         "\\\\A-VERY-LONG-SERVER-NAME\\A-VERY-LONG-SHARE-NAME\\DIR",
         "\\\\A-VERY-LONG-SERVER-NAME\\A-VERY-LONG-SHARE-NAME"},
        {"LastPathComponent", LastPathComponent, "C:\\DATA\\FILE.TXT", "FILE.TXT"},
        {"LastPathComponent", LastPathComponent, "FILE.TXT", "FILE.TXT"},
        {"LastPathComponent", LastPathComponent, "C:\\DATA\\", ""},
        {"RemoveSpaces", RemoveSpaces, "*.TXT; *.DOC", "*.TXT;*.DOC"},
        {"TrimSpaces", TrimSpaces, "  A B  ", "A B"},
        {"TrimSpaces", TrimSpaces, "   ", ""},
        {"TrimSpaces", TrimSpaces, "\tA\t", "\tA\t"},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(c.apply(c.input), c.expected) << c.routine << "(" << c.input.toStdString() << ")";
}

TEST(PathRoutines, DriveNumber)
{
    // Drives count from 1, in either case of the letter, which leaves 0 to say that the text names
    // no drive.
    EXPECT_EQ(DriveNumber("A:\\"), 1);
    EXPECT_EQ(DriveNumber("a"), 1);
    EXPECT_EQ(DriveNumber("C:\\DATA"), 3);
    EXPECT_EQ(DriveNumber("z:"), 26);
    EXPECT_EQ(DriveNumber(""), 0);
}

TEST(PathRoutines, IsFixedDriveRefusesLowerCaseAndNonLetters)
{
    // Lower case is refused here although DriveNumber accepts it, so a caller has to pass a
    // capital.
    EXPECT_FALSE(IsFixedDrive('c'));
    EXPECT_FALSE(IsFixedDrive('1'));
    EXPECT_FALSE(IsFixedDrive('\\'));
}

TEST(PathRoutines, FormatByteSize)
{
    LocaleFormats::load();
    // The unit follows from the byte count before rounding: 1048575 is one byte short of 1 MB, so
    // it stays in KB and rounds to 1,024.00. No row goes beyond MB: 5368709120 / 1048576 = 5120. A
    // negative count prints as zero.
    const struct
    {
        qint64 bytes;
        const char *expected;
    } cases[] = {
        {-1, "0 bytes"},
        {0, "0 bytes"},
        {512, "512 bytes"},
        {1023, "1023 bytes"},
        {1024, "1.00 KB"},
        {1048575, "1,024.00 KB"},
        {1048576, "1.00 MB"},
        {1572864, "1.50 MB"},
        // Sizes beyond 32 bits must not turn negative.
        {5368709120LL, "5,120.00 MB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatByteSize(c.bytes), c.expected) << c.bytes;
}

TEST(PathRoutines, AttributeLetters)
{
    // The bits are r 1, h 2, s 4, v 8, d 16 and a 32, and the letters come out in the order
    // advshr: 39 = 32 + 4 + 2 + 1 gives ashr. The value -1 gives no letters, not all of them.
    const struct
    {
        int flags;
        const char *letters;
    } toLetters[] = {{33, "ar"}, {39, "ashr"}, {16, "d"}, {0, ""}, {-1, ""}, {63, "advshr"}};
    for (const auto &c : toLetters)
        EXPECT_EQ(AttrFlagsToLetters(c.flags), c.letters) << c.flags;

    // The way back is narrower: d, v and capitals count as 0, so 16 does not survive a round trip.
    // The order of the letters is free: rha is 1 + 2 + 32 = 35.
    const struct
    {
        const char *letters;
        int flags;
    } toFlags[] = {{"ashr", 39}, {"d", 0}, {"v", 0}, {"ar", 33}, {"ASHR", 0}, {"rha", 35}};
    for (const auto &c : toFlags)
        EXPECT_EQ(AttrLettersToFlags(c.letters), c.flags) << c.letters;
}

TEST(FileData, KeepsLongNamesAndPathsWhole)
{
    const QString name(100, 'n');
    const QString path = "C:\\" + QString(400, 'p') + "\\";
    // The size lies above 4294967295, so it needs a 64-bit field, and the packed size of -1 has to
    // come back unchanged.
    const TFileData data(name, 5000000000LL, 0x00210000, -1, "a", path, QString());
    EXPECT_EQ(data.FileName, name);
    EXPECT_EQ(data.Path, path);
    EXPECT_EQ(data.Size, 5000000000LL);
    EXPECT_EQ(data.PackedSize, -1);
}

TEST(TargetFolderPaths, FolderToCreate)
{
    // Only the doubled backslash right after the drive becomes a single one; a later one, as
    // before SUB, stays. The closing backslash goes except at a root, since "C:" alone means the
    // current folder of that drive.
    const struct
    {
        QString path;
        QString folder;
    } cases[] = {
        {"C:\\\\DATA", "C:\\DATA"},
        {"C:\\\\DATA\\\\SUB", "C:\\DATA\\\\SUB"},
        {"C:\\DATA\\", "C:\\DATA"},
        {"C:\\", "C:\\"},
        {"\\\\SERVER\\SHARE\\DIR", "\\\\SERVER\\SHARE\\DIR"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FolderToCreate(c.path), c.folder) << c.path.toStdString();
}
