/*
 * Checks how the program's start parameters are read: finding a switch among the words, reading
 * its integer, and deciding on a countdown or a minimized start. DelayArgument picks the delay
 * word out of the line and ParseStartDelay then splits it into its parts. Batch list names and
 * paths on a machine's shares are checked at the end.
 */
#include "core/mainwindow/CommandLine.h"

#include <gtest/gtest.h>

namespace {

QStringList line(const QStringList &words)
{
    // The program name takes place 0, as in a real command line, so the first word of a row has
    // index 1.
    return QStringList{"koravine"} + words;
}

} // namespace

TEST(CommandLine, SwitchWords)
{
    // A switch matches by its whole name or its first letter, in either case, with at most one
    // dash; AUTO and --a are neither. The search for D also accepts an integer tail and stops at
    // X5 ahead of D10, while D10s is not found. No match gives -1.
    const struct
    {
        QStringList words;
        const char *name;
        int index;
    } cases[] = {
        {{"C:\\SRC", "-a"}, "AUTORUN", 2},
        {{"C:\\SRC", "a"}, "AUTORUN", 2},
        {{"C:\\SRC", "Autorun"}, "AUTORUN", 2},
        {{"AUTORUN"}, "AUTORUN", 1},
        {{"C:\\SRC", "AUTO"}, "AUTORUN", -1},
        {{"C:\\SRC", "-m"}, "MIN", 2},
        {{"C:\\SRC", "--a"}, "AUTORUN", -1},
        {{}, "AUTORUN", -1},
        {{"D30"}, "D", 1},
        {{"-d5"}, "D", 1},
        {{"X5", "D10"}, "D", 1},
        {{"D10s"}, "D", -1},
        {{"D1x0"}, "D", -1},
        {{"D"}, "D", 1},
        {{"D$1F"}, "D", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindParamIndex(line(c.words), c.name), c.index)
            << c.words.join(' ').toStdString();
}

TEST(CommandLine, RunTimeIntegers)
{
    // Blanks may lead but not follow, a sign may stand first, and $ starts a hexadecimal number:
    // $1F = 31, -$10 = -16. A leading zero does not mean octal, and 99999999999 is too large for
    // an int, so it gives no value.
    const struct
    {
        const char *text;
        std::optional<int> value;
    } cases[] = {{"10", 10},  {"  7", 7},   {"+3", 3},  {"-5", -5}, {"$1F", 31},
                 {"", {}},    {"10s", {}},  {"1 ", {}}, {"$", {}},  {"99999999999", {}},
                 {"010", 10}, {"-$10", -16}};
    for (const auto &c : cases)
        EXPECT_EQ(ParseRunTimeInteger(c.text), c.value) << c.text;
}

TEST(CommandLine, CountdownArgument)
{
    // The argument is cut to five characters, a dash included: D12345 leaves 1234 seconds, -D10000
    // only 100. "_" stands for no argument found. A bare D asks for a countdown but has no
    // seconds, so the two fields must be looked at separately.
    const struct
    {
        QStringList words;
        const char *argument;
        bool countdown;
        const char *secondsText;
        std::optional<int> seconds;
    } cases[] = {
        {{"C:\\S", "A", "D12345"}, "D1234", true, "1234", 1234},
        {{"C:\\S", "A", "-D10000"}, "-D100", true, "100", 100},
        {{"C:\\S", "A", "D0"}, "D0", true, "0", 0},
        {{"C:\\S", "A", "D-5"}, "D-5", true, "-5", -5},
        {{"C:\\S", "A", "D010"}, "D010", true, "010", 10},
        {{"C:\\S", "A", "D10s"}, "_", false, "", {}},
        {{"C:\\S", "A", "X5", "D10"}, "X5", false, "", {}},
        {{"C:\\S", "A"}, "_", false, "", {}},
        {{"C:\\S", "A", "D"}, "D", true, "", {}},
    };
    for (const auto &c : cases) {
        const QString argument = DelayArgument(line(c.words));
        EXPECT_EQ(argument, c.argument) << c.words.join(' ').toStdString();
        const StartDelay delay = ParseStartDelay(argument);
        EXPECT_EQ(delay.countdown, c.countdown) << c.argument;
        EXPECT_EQ(delay.secondsText, c.secondsText) << c.argument;
        EXPECT_EQ(delay.seconds, c.seconds) << c.argument;
    }
}

TEST(CommandLine, RunsThatStayMinimizedFromTheStart)
{
    // Both switches are needed, in either order, and a countdown turns the answer to false, even
    // one of 0 seconds.
    const struct
    {
        QStringList words;
        bool minimized;
    } cases[] = {
        {{"C:\\S", "D:\\T", "AUTORUN", "MIN"}, true},
        {{"C:\\S", "D:\\T", "-a", "-m"}, true},
        {{"RUN.KVB", "M", "A"}, true},
        {{"C:\\S", "D:\\T", "AUTORUN"}, false},
        {{"C:\\S", "D:\\T", "MIN"}, false},
        // The countdown's window comes up beside the main window.
        {{"C:\\S", "D:\\T", "AUTORUN", "MIN", "D10"}, false},
        {{"C:\\S", "D:\\T", "AUTORUN", "MIN", "D0"}, false},
        {{}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StartsMinimizedRun(line(c.words)), c.minimized)
            << c.words.join(' ').toStdString();
}

TEST(CommandLine, BatchListFiles)
{
    // The case of .SNC does not matter, and the extension may go on after it, as in .SNCOLD.
    EXPECT_TRUE(IsBatchListParameter("MYBATCH.SNC"));
    EXPECT_TRUE(IsBatchListParameter("a:\\jobs\\x.snc"));
    EXPECT_TRUE(IsBatchListParameter("X.SNCOLD"));
    EXPECT_FALSE(IsBatchListParameter("C:\\SRC"));
}

TEST(MapMachinePath, ReadsTheMachinesSharesOnTheListsDrive)
{
    // With one leading backslash, \FILER is replaced by the drive, here N:. A path with two
    // backslashes, a machine name in another case or an empty machine name leaves the path as it
    // was.
    EXPECT_EQ(MapMachinePath("\\FILER\\SHARE\\DIR", "FILER", 'N'), "N:\\SHARE\\DIR");
    EXPECT_EQ(MapMachinePath("\\\\FILER\\SHARE\\DIR", "FILER", 'N'), "\\\\FILER\\SHARE\\DIR");
    EXPECT_EQ(MapMachinePath("\\filer\\SHARE\\DIR", "FILER", 'N'), "\\filer\\SHARE\\DIR");
    EXPECT_EQ(MapMachinePath("\\FILER\\SHARE", "", 'N'), "\\FILER\\SHARE");
}
