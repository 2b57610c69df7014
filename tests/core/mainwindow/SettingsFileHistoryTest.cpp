/*
 * Checks how the history lists and the recent folder pairs become lines of the settings file and
 * are read back. The exclusion, include and batch lists differ in how they number their keys and
 * treat the empty entry, so writing and reading are checked apart. A recent pair travels as one
 * caption, source >> target, which is built, looked up, moved to the top and split again.
 */
#include "core/mainwindow/SettingsFileHistory.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this overload through the namespace of QString, the global one, so it has to
// stay outside the unnamed namespace below; there the lookup would miss it.
inline void PrintTo(const std::pair<QString, QString> &entry, std::ostream *out)
{
    *out << entry.first.toStdString() << '=' << entry.second.toStdString();
}

namespace {

// Builds the expected lines in the order given, since the lists are compared entry by entry.
ProfileEntries entries(std::initializer_list<std::pair<const char *, const char *>> lines)
{
    ProfileEntries result;
    for (const auto &[key, value] : lines)
        result.append({QString::fromUtf8(key), QString::fromUtf8(value)});
    return result;
}

} // namespace

TEST(HistoryOrder, SelectedEntryMovesToTheTopOnly)
{
    const QStringList list = {"", "TMP", "BAK"};
    EXPECT_EQ(MovedToTop(list, 2), QStringList({"BAK", "", "TMP"}));
    EXPECT_EQ(MovedToTop(list, 0), list);
    EXPECT_EQ(MovedToTop(list, -1), list); // nothing selected: the order stays
}

TEST(ExclusionHistory, EmptyEntryIsWrittenAsBlankUnlessBlankIsListed)
{
    // Keys are positions from 0. The empty entry is stored as _BLANK_; where that word is itself
    // listed, the empty entry is left out and key 1 stays unused, because both would read back as
    // the same empty entry.
    EXPECT_EQ(ExclusionHistoryToWrite({"TMP", "", "BAK"}),
              entries({{"0", "TMP"}, {"1", "_BLANK_"}, {"2", "BAK"}}));
    EXPECT_EQ(ExclusionHistoryToWrite({"TMP", "", "_BLANK_"}),
              entries({{"0", "TMP"}, {"2", "_BLANK_"}}));
}

TEST(ExclusionHistory, BlankReadsAsTheEmptyEntry)
{
    // The value starts after the first equals sign, so 5=A=B gives A=B. Keys set no positions: the
    // entry of key 5 simply comes next.
    const struct
    {
        QStringList lines;
        QStringList expected;
    } cases[] = {
        {{"0=TMP", "1=_BLANK_", "2=BAK"}, {"TMP", "", "BAK"}},
        {{"0=TMP", "5=A=B"}, {"TMP", "A=B", ""}}, // no empty entry: one is added at the end
        {{}, {""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExclusionHistoryRead(c.lines), c.expected) << c.lines.join(' ').toStdString();
}

TEST(IncludeHistory, KeysRunWithoutGapsAndAllFilesIsAlwaysListed)
{
    // Keys start at 1 here and count only the entries written, so the two empty ones leave no gap.
    // Reading adds *.* at the end only if it is not listed yet.
    EXPECT_EQ(IncludeHistoryToWrite({"*.DOC", "", "*.*", ""}),
              entries({{"1", "*.DOC"}, {"2", "*.*"}}));
    EXPECT_EQ(IncludeHistoryRead({"4=*.TXT", "9=*.DOC"}), QStringList({"*.TXT", "*.DOC", "*.*"}));
    EXPECT_EQ(IncludeHistoryRead({"1=*.*", "2=*.TXT"}), QStringList({"*.*", "*.TXT"}));
}

TEST(BatchHistory, KeysKeepThePositionsAndAnEmptyEntryIsAlwaysListed)
{
    // Position 1 is empty, so key 1 is not written and B.SNC keeps key 2. Reading closes that gap
    // and puts the empty entry last, so a round trip can move it.
    EXPECT_EQ(BatchHistoryToWrite({"C:\\A.SNC", "", "C:\\B.SNC"}),
              entries({{"0", "C:\\A.SNC"}, {"2", "C:\\B.SNC"}}));
    EXPECT_EQ(BatchHistoryRead({"0=C:\\A.SNC", "2=C:\\B.SNC"}),
              QStringList({"C:\\A.SNC", "C:\\B.SNC", ""}));
}

TEST(RecentFolders, SavedPairSwapsOrShiftsTheCaptions)
{
    const QString pair = RecentFolderPair("C:\\DATA", "D:\\BACKUP");
    ASSERT_EQ(pair, "C:\\DATA >> D:\\BACKUP");
    // A known pair is found without regard to case and changes places with the first, taking the
    // new spelling along. A new pair pushes the others down, and an empty item absorbs the push:
    // in A, empty, C the A moves to second and C stays third.
    const struct
    {
        const char *name;
        RecentCaptions before;
        RecentCaptions after;
    } cases[] = {
        {"already third: swaps with the first",
         {"A", "B", "c:\\data >> d:\\backup", "D"},
         {pair, "B", "A", "D"}},
        {"already first", {pair, "B", "", ""}, {pair, "B", "", ""}},
        {"new: the fourth drops out", {"A", "B", "C", "D"}, {pair, "A", "B", "C"}},
        {"new, into an empty list", {"", "", "", ""}, {pair, "", "", ""}},
        {"new, past a gap: no pair is listed twice", {"A", "", "C", ""}, {pair, "A", "C", ""}},
    };
    for (const auto &c : cases) {
        const RecentCaptions after = RecentCaptionsWithPair(c.before, pair);
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i], c.after[i]) << c.name << ", item " << i + 1;
    }
}

TEST(RecentFolders, FindIgnoresTheCaseOfAsciiLettersOnly)
{
    const RecentCaptions captions = {"C:\\A >> D:\\A", "C:\\B\u00dcRO >> D:\\B", "", ""};
    // The answer is an item number from 1, and 0 means not found. The whole caption has to match,
    // so the beginning of one is not enough.
    EXPECT_EQ(FindRecentCaption(captions, "c:\\a >> d:\\a"), 1);
    EXPECT_EQ(FindRecentCaption(captions, "C:\\b\u00dcro >> d:\\b"), 2);
    EXPECT_EQ(FindRecentCaption(captions, "C:\\B\u00fcRO >> D:\\B"), 0);
    EXPECT_EQ(FindRecentCaption(captions, "C:\\A >> D:\\"), 0);
}

TEST(RecentFolders, OnlyItemsWithACaptionAreWritten)
{
    // The keys keep the item numbers, so an empty second item leaves Recent Folder2 out instead of
    // renumbering the third.
    EXPECT_EQ(RecentFoldersToWrite({"A", "", "C", ""}),
              entries({{"Recent Folder1", "A"}, {"Recent Folder3", "C"}}));
}

// A caption gives back the pair it was made of only when neither folder holds the separator
// or a line break; other pairs are never saved.
TEST(RecentFolders, OnlyPairsTheCaptionGivesBackAreStorable)
{
    const struct
    {
        const char *source;
        const char *target;
        bool storable;
    } cases[] = {
        {"C:\\A", "D:\\B", true},     {"C:\\A B", "\\\\SERVER\\SHARE\\X", true},
        {"C:\\A>>B", "D:\\B", false}, {"C:\\A", "D:\\B>>", false},
        {"C:\\A\rB", "D:\\B", false}, {"C:\\A", "D:\\B\nC", false},
        {"", "D:\\B", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        const QString source = QString::fromLatin1(c.source);
        const QString target = QString::fromLatin1(c.target);
        EXPECT_EQ(IsStorableRecentPair(source, target), c.storable);
        // A pair that may not be stored has no round trip to check.
        if (!c.storable)
            continue;
        const std::optional<RecentPairFolders> split =
            SplitRecentFolderPair(RecentFolderPair(source, target));
        // The split result is dereferenced below, so an empty one has to end the test here.
        ASSERT_TRUE(split);
        EXPECT_EQ(split->source, source);
        EXPECT_EQ(split->target, target);
    }
    EXPECT_FALSE(SplitRecentFolderPair("C:\\A - D:\\B"));
}
