/*
 * Exercises ProfileFile, a reader and writer of INI files, on real files in a temporary folder. A
 * typical test writes raw bytes, constructs a ProfileFile on that path, reads or changes values in
 * the object, and calls updateFile to bring the changes to disk. The result is then checked as
 * bytes or through a second ProfileFile that reads the file again. Two parameterized suites at the
 * end fix how texts are read as integers and booleans.
 */
#include "platform/dosfs/ProfileFile.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ProfileFileTest : public ::testing::Test
{
protected:
    // Only builds a path and creates nothing, so a test that skips writeBytes starts with a
    // missing file.
    QString path(const QString &name = QStringLiteral("KV30.INI")) const
    {
        return m_folder.filePath(name);
    }

    // The file is closed when the function returns, so the bytes are on disk before a ProfileFile
    // is constructed on them. The ASSERT leaves only this helper; the calling test is marked as
    // failed but runs on.
    void writeBytes(const QByteArray &bytes, const QString &name = QStringLiteral("KV30.INI"))
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that cannot be opened gives an empty array, the same as an empty file, so callers
    // compare with text they expect to find.
    QByteArray readBytes(const QString &name = QStringLiteral("KV30.INI")) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Each test gets a fixture and so a folder of its own, which is deleted with the fixture.
    QTemporaryDir m_folder;
};

// A settings file as the Windows version and the Windows profile functions wrote it:
// CR LF lines, Windows-1252 text, blanks in keys, backslashes in values.
const QByteArray kOriginalSettings = "[Misc Options]\r\n"
                                     "Compile Date=November 15, 1996\r\n"
                                     "\r\n"
                                     "[Application Options]\r\n"
                                     "MainLeft=2000\r\n"
                                     "ShowHint=1\r\n"
                                     "\r\n"
                                     "[File Options]\r\n"
                                     "UseDateFrom=2162688\r\n"
                                     "PastDaysCount=3   \r\n"
                                     "IncludeString=*.DOC; *.TXT\r\n"
                                     "\r\n"
                                     "[Recent Folder List]\r\n"
                                     "Recent Folder1=C:\\DATEN\\B\xDCRO >> D:\\SICHERUNG\\\r\n"
                                     "Recent Folder2=\"C:\\A B\" >> \\\\SERVER\\SHARE\\DIR\r\n";

TEST_F(ProfileFileTest, ReadsAFileOfTheWindowsVersionUnchanged)
{
    writeBytes(kOriginalSettings);
    const ProfileFile profile(path());

    EXPECT_TRUE(profile.readError().isEmpty());
    EXPECT_EQ(profile.sections(), QStringList({"Misc Options", "Application Options",
                                               "File Options", "Recent Folder List"}));
    EXPECT_EQ(profile.readString("Misc Options", "Compile Date"), "November 15, 1996");
    // The default of 50 differs from the stored value, so a key that was not found would show.
    EXPECT_EQ(profile.readInteger("Application Options", "MainLeft", 50), 2000);
    // The line in the file ends in three blanks, which are not part of the value.
    EXPECT_EQ(profile.readString("File Options", "PastDaysCount"), "3");
    EXPECT_EQ(profile.readString("File Options", "IncludeString"), "*.DOC; *.TXT");
    // The file holds the single byte DC, which is Ü in Windows-1252 but no valid UTF-8 at this
    // place, so the reader has to fall back to the older encoding.
    EXPECT_EQ(profile.readString("Recent Folder List", "Recent Folder1"),
              QStringLiteral(u"C:\\DATEN\\BÜRO >> D:\\SICHERUNG\\"));
    // The quotes belong to the value and stay in it, and the backslashes are not read as escapes.
    EXPECT_EQ(profile.readString("Recent Folder List", "Recent Folder2"),
              "\"C:\\A B\" >> \\\\SERVER\\SHARE\\DIR");
}

TEST_F(ProfileFileTest, MatchesSectionsAndKeysWithoutRegardToCase)
{
    // The bytes are UTF-8 for Ä and Ü. The literal is broken after \x9C because the b that follows
    // is a hexadecimal digit and would otherwise become part of the escape.
    writeBytes("[File Options]\nCheckHidden=0\n[\xC3\x84nderungen]\n\xC3\x9C"
               "bersicht=ja\n");
    const ProfileFile profile(path());

    // The default is true, so false can only come from the stored 0, which proves the key was
    // found despite its case.
    EXPECT_FALSE(profile.readBool("FILE OPTIONS", "checkhidden", true));
    EXPECT_TRUE(profile.valueExists("file options", "CHECKHIDDEN"));
    // Case is ignored for letters outside ASCII too: the file has a capital Ä and Ü, the call
    // small ones.
    EXPECT_EQ(profile.readString(QStringLiteral(u"äNDERUNGEN"), QStringLiteral(u"übersicht")),
              "ja");
}

TEST_F(ProfileFileTest, MissingFileReadsDefaultsAndIsCreatedOnUpdate)
{
    ProfileFile profile(path());
    // A missing file is no error, unlike one that exists and cannot be read; updateFile may
    // therefore create it.
    EXPECT_TRUE(profile.readError().isEmpty());
    EXPECT_EQ(profile.readString("Report Options", "LogFileName", "Koravine.Log"), "Koravine.Log");
    EXPECT_EQ(profile.readInteger("File Options", "DeleteUnmatchedWarningDelay", 10), 10);
    EXPECT_TRUE(profile.sections().isEmpty());

    // Until updateFile is called, the written values are held in the object only. Sections and
    // keys keep the order in which they were first written.
    profile.writeString("Misc Options", "Compile Date", "November 15, 1996");
    profile.writeInteger("Application Options", "MainTop", -20);
    profile.writeBool("Application Options", "ShowHint", true);
    profile.writeBool("Application Options", "SortFileLists", false);
    profile.writeString("Recent Folder List", "Recent Folder1",
                        QStringLiteral(u"C:\\BÜRO >> D:\\"));
    QString error;
    ASSERT_TRUE(profile.updateFile(&error)) << error.toStdString();

    // Booleans become 1 and 0, a blank line separates the sections but does not end the file, and
    // Ü is written as the two UTF-8 bytes C3 9C.
    EXPECT_EQ(readBytes(), QByteArray("[Misc Options]\r\n"
                                      "Compile Date=November 15, 1996\r\n"
                                      "\r\n"
                                      "[Application Options]\r\n"
                                      "MainTop=-20\r\n"
                                      "ShowHint=1\r\n"
                                      "SortFileLists=0\r\n"
                                      "\r\n"
                                      "[Recent Folder List]\r\n"
                                      "Recent Folder1=C:\\B\xC3\x9CRO >> D:\\\r\n"));
}

TEST_F(ProfileFileTest, RewritingKeepsEveryValueCommentAndOrder)
{
    // The comment stands before the first section, where it belongs to no section and could be
    // lost in a rewrite.
    writeBytes("; written by hand\r\n\r\n" + kOriginalSettings);
    {
        ProfileFile profile(path());
        ASSERT_TRUE(profile.updateFile());
    }
    const QByteArray rewritten = readBytes();
    EXPECT_TRUE(rewritten.startsWith("; written by hand\r\n"));
    // A doubled CR would appear if a line kept its own CR and the writer added CR LF to it.
    EXPECT_FALSE(rewritten.contains("\r\r")) << rewritten.toStdString();
    // Equal counts mean that no line feed stands without its CR.
    EXPECT_EQ(rewritten.count('\n'), rewritten.count("\r\n"));

    // This object reads the rewritten file, and expected reads an untouched copy of the same
    // settings under another name. Comparing the two shows that values and order came through,
    // whatever encoding the file now has.
    const ProfileFile original(path());
    writeBytes(kOriginalSettings, QStringLiteral("ORIGINAL.INI"));
    const ProfileFile expected(path(QStringLiteral("ORIGINAL.INI")));
    ASSERT_EQ(original.sections(), expected.sections());
    for (const QString &section : expected.sections()) {
        ASSERT_EQ(original.readSection(section), expected.readSection(section));
        for (const QString &key : expected.readSection(section))
            EXPECT_EQ(original.readString(section, key), expected.readString(section, key))
                << key.toStdString();
    }
}

TEST_F(ProfileFileTest, WritingAnExistingKeyKeepsItsSpellingAndPlace)
{
    writeBytes("[Application Options]\r\nMainLeft=1\r\nMainTop=2\r\n");
    ProfileFile profile(path());
    // Section and key are given in another case on purpose. The value has to change in the line
    // that is there, still spelled MainLeft, and not in a second line added below.
    profile.writeInteger("APPLICATION OPTIONS", "mainleft", 7);
    // A key the section does not have yet goes to its end.
    profile.writeInteger("Application Options", "ReportLeft", 9);
    ASSERT_TRUE(profile.updateFile());

    EXPECT_EQ(readBytes(), QByteArray("[Application Options]\r\nMainLeft=7\r\nMainTop=2\r\n"
                                      "ReportLeft=9\r\n"));
}

TEST_F(ProfileFileTest, RepeatedKeysReadAsTheirFirstOccurrence)
{
    writeBytes("[Batch File List]\r\n0=C:\\FIRST.SNC\r\n1=C:\\OTHER.SNC\r\n0=C:\\SECOND.SNC\r\n");
    ProfileFile profile(path());

    // Key 0 occurs twice; the first value counts, and the lists name the key only once.
    EXPECT_EQ(profile.readString("Batch File List", "0"), "C:\\FIRST.SNC");
    EXPECT_EQ(profile.readSection("Batch File List"), QStringList({"0", "1"}));
    EXPECT_EQ(profile.readSectionValues("Batch File List"),
              QStringList({"0=C:\\FIRST.SNC", "1=C:\\OTHER.SNC"}));

    // The new value must land in the first occurrence. If it went to the second, the next read
    // would still give C:\FIRST.SNC.
    profile.writeString("Batch File List", "0", "C:\\NEW.SNC");
    EXPECT_EQ(profile.readString("Batch File List", "0"), "C:\\NEW.SNC");
}

TEST_F(ProfileFileTest, ListSectionsReadInFileOrderWithoutEmptyValues)
{
    writeBytes("[Exclude File List]\r\n3=.TMP\r\n0=_BLANK_\r\n1=\r\n2=~$\r\n");
    const ProfileFile profile(path());

    // Keys come back as they stand in the file, 3 before 0, and are not sorted by number. Key 1 is
    // named here although its value is empty.
    EXPECT_EQ(profile.readSection("Exclude File List"), QStringList({"3", "0", "1", "2"}));
    // The list of values leaves out key 1, which has nothing after the equals sign.
    EXPECT_EQ(profile.readSectionValues("Exclude File List"),
              QStringList({"3=.TMP", "0=_BLANK_", "2=~$"}));
    EXPECT_TRUE(profile.valueExists("Exclude File List", "1"));
    // An empty value still counts as present, so the default is used only for a missing key.
    EXPECT_EQ(profile.readString("Exclude File List", "1", "default"), "");
}

TEST_F(ProfileFileTest, ErasingAndDeleting)
{
    writeBytes("[Include Filter List]\r\n1=*.*\r\n2=*.DOC\r\n[Empty]\r\n[File Options]\r\nA=1\r\n");
    ProfileFile profile(path());

    EXPECT_TRUE(profile.sectionExists("include filter list"));
    // A section with a header but no keys counts as not existing, the same as one that is not in
    // the file.
    EXPECT_FALSE(profile.sectionExists("Empty"));
    EXPECT_FALSE(profile.sectionExists("Nowhere"));

    // Both removals use another case than the file does, and they show in the object at once,
    // before updateFile.
    profile.eraseSection("INCLUDE FILTER LIST");
    profile.deleteKey("File Options", "a");
    EXPECT_FALSE(profile.sectionExists("Include Filter List"));
    EXPECT_FALSE(profile.valueExists("File Options", "A"));
    EXPECT_EQ(profile.readString("Include Filter List", "1", "gone"), "gone");

    ASSERT_TRUE(profile.updateFile());
    EXPECT_FALSE(readBytes().contains("Include Filter List"));
}

TEST_F(ProfileFileTest, ReadsLinesEndedByLineFeedAlone)
{
    writeBytes("[Report Options]\nLogFileName=My Log.Log\nUseLogFile=0\n");
    const ProfileFile profile(path());
    EXPECT_EQ(profile.readString("Report Options", "LogFileName"), "My Log.Log");
    EXPECT_FALSE(profile.readBool("Report Options", "UseLogFile", true));
}

TEST_F(ProfileFileTest, LineBreaksInAValueNeverMakeNewKeys)
{
    ProfileFile profile(path());
    // Each CR and each LF becomes one blank, so the CR LF after the a leaves two blanks and the
    // lone LF leaves one. Otherwise the value would come back as three lines, adding a key and a
    // section.
    profile.writeString("Exclude File List", "0", "a\r\nInjected=1\n[Other]");
    ASSERT_TRUE(profile.updateFile());

    // A new object reads the file, because the old one would answer from memory and hide a stray
    // line.
    const ProfileFile reread(path());
    EXPECT_EQ(reread.readSection("Exclude File List"), QStringList({"0"}));
    EXPECT_EQ(reread.readString("Exclude File List", "0"), "a  Injected=1 [Other]");
    EXPECT_EQ(reread.sections(), QStringList({"Exclude File List"}));
}

TEST_F(ProfileFileTest, UpdateKeepsTheFilePermissions)
{
    writeBytes("[A]\r\nB=1\r\n");
    // Narrower than what a new file usually gets, so the check fails if the update leaves a
    // freshly made file with default permissions in its place.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(path(), ownerOnly));
    ProfileFile profile(path());
    profile.writeString("A", "B", "2");
    ASSERT_TRUE(profile.updateFile());
    // Qt also reports what the current user may do, in separate User flags. The mask removes them,
    // as they would make the comparison with ownerOnly fail.
    const QFileDevice::Permissions modeBits = ownerOnly | QFileDevice::ExeOwner
                                              | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                              | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                              | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(path()) & modeBits, ownerOnly);
}

TEST_F(ProfileFileTest, FailedUpdateLeavesTheOldFileAsItWas)
{
    // A name of 255 bytes exists, but no temporary name beside it can be made.
    const QString longName = QString(251, QLatin1Char('K')) + QStringLiteral(".INI");
    // The bytes have to be written before the update is tried, so that there is an old file to be
    // kept.
    writeBytes("[A]\r\nB=1\r\n", longName);
    ProfileFile profile(path(longName));
    profile.writeString("A", "B", "2");

    QString error;
    EXPECT_FALSE(profile.updateFile(&error));
    EXPECT_FALSE(error.isEmpty());
    // The new value B=2 must not have reached the disk, not even in part.
    EXPECT_EQ(readBytes(longName), QByteArray("[A]\r\nB=1\r\n"));
}

TEST_F(ProfileFileTest, AFileThatCannotBeReadIsNeverOverwritten)
{
    // A folder with the file's name gives a path that exists but cannot be read as a file,
    // whatever rights the user running the tests has.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("KV30.INI")));
    ProfileFile profile(path());
    EXPECT_FALSE(profile.readError().isEmpty());
    profile.writeString("A", "B", "1");

    QString error;
    // The object never saw what is on disk, so writing out its one section would replace contents
    // it does not know. It refuses and names the reading error as the reason.
    EXPECT_FALSE(profile.updateFile(&error));
    EXPECT_TRUE(error.contains("could not be read")) << error.toStdString();
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

struct IntegerCase
{
    const char *value;
    int expected;
};

class ReadInteger : public ProfileFileTest, public ::testing::WithParamInterface<IntegerCase>
{};

TEST_P(ReadInteger, ReadsWhatTheWindowsProfileFunctionsRead)
{
    // This number is the value of no case, so getting it back means the text was not accepted as
    // an integer.
    const int defaultValue = 4242;
    writeBytes(QByteArray("[S]\r\nK=") + GetParam().value + "\r\n");
    EXPECT_EQ(ProfileFile(path()).readInteger("S", "K", defaultValue), GetParam().expected)
        << "value \"" << GetParam().value << "\"";
}

// Blanks around the number and a sign are accepted, and 0x or $ starts a hexadecimal number.
// Hexadecimal covers 32 bits and wraps to negative, so 0xFFFFFFFF is -1, while the decimal
// 2147483648 is out of range and gives the default. The text must be a number to its end: 12abc
// does not read as 12. The smallest int is written as a subtraction because 2147483648 does not
// fit an int literal.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadInteger,
    ::testing::Values(IntegerCase{"12", 12}, IntegerCase{"  7  ", 7}, IntegerCase{"+5", 5},
                      IntegerCase{"-3", -3}, IntegerCase{"0x1F", 31}, IntegerCase{"0X1f", 31},
                      IntegerCase{"$10", 16}, IntegerCase{"0xFFFFFFFF", -1},
                      IntegerCase{"-2147483648", -2147483647 - 1},
                      IntegerCase{"2147483647", 2147483647}, IntegerCase{"2147483648", 4242},
                      IntegerCase{"0x100000000", 4242}, IntegerCase{"0x", 4242},
                      IntegerCase{"0x1G", 4242}, IntegerCase{"abc", 4242},
                      IntegerCase{"12abc", 4242}, IntegerCase{"1.5", 4242},
                      IntegerCase{"1 2", 4242}, IntegerCase{"--1", 4242}, IntegerCase{"", 4242},
                      IntegerCase{"1/1/80", 4242}));

// One text with the result for either default; the two differ exactly where the text is not a
// number and the default decides.
struct BoolCase
{
    const char *value;
    bool whenDefaultFalse;
    bool whenDefaultTrue;
};

class ReadBool : public ProfileFileTest, public ::testing::WithParamInterface<BoolCase>
{};

TEST_P(ReadBool, NonZeroIsTrueAndAWordIsTheDefault)
{
    writeBytes(QByteArray("[S]\r\nK=") + GetParam().value + "\r\n");
    const ProfileFile profile(path());
    // Asking with both defaults tells a value that was read from one that was merely handed back.
    EXPECT_EQ(profile.readBool("S", "K", false), GetParam().whenDefaultFalse);
    EXPECT_EQ(profile.readBool("S", "K", true), GetParam().whenDefaultTrue);
}

// Any number but 0 is true, including 2 and -1. The word yes is not understood as true: like an
// empty value, it gives the default.
INSTANTIATE_TEST_SUITE_P(Values, ReadBool,
                         ::testing::Values(BoolCase{"1", true, true}, BoolCase{"0", false, false},
                                           BoolCase{"2", true, true}, BoolCase{"-1", true, true},
                                           BoolCase{"yes", false, true},
                                           BoolCase{"", false, true}));

} // namespace
