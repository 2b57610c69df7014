/*
 * Runs FileFilter over a table of options and files and compares the verdict and its text. A file
 * passes the attribute boxes, the exclusion strings, the size limits and the date window in that
 * order, and the first test that keeps it out supplies the reason. A date that cannot be read
 * gives Failed, which is neither a pass nor an exclusion. The later tests cover the helpers that
 * split typed text into exclusion strings and masks and read size limits from it.
 */
#include "core/engine/FileFilter.h"
#include "core/engine/PathRoutines.h"
#include "platform/dosfs/DosTime.h"
#include "platform/dosfs/LocaleFormats.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Noon is the default, far from either midnight; the cases at the edges of the date window give
// their own times.
qint32 stampOf(int year, int month, int day, int hour = 12, int minute = 0)
{
    return DosFs::dateTimeToDos(QDateTime(QDate(year, month, day), QTime(hour, minute)));
}

// The filter is built with the same locale formats, so these labels can be read back whatever
// order of day and month is in force.
QString dateText(int year, int month, int day)
{
    return LocaleFormats::current().dateToStr(QDate(year, month, day));
}

struct FilterCase
{
    const char *what;
    // Changes only the options a case is about; the others keep the values the loop starts from.
    std::function<void(FileFilterOptions &)> set;
    QString name;
    qint64 size;
    qint32 stamp;
    int attr;
    FilterVerdict::Kind kind;
    QString text; // reason, or the failure's message
};

const qint32 kMay2020 = stampOf(2020, 5, 10);
constexpr int kArchive = faArchive;

} // namespace

// The tests in their order: the first that keeps a file out gives its reason.
TEST(FileFilter, TestsInTheirOrder)
{
    // A box that is on lets files with its attribute pass. The parameters stand in the order in
    // which the filter tests the bits, which decides the reason when several boxes are off.
    const auto boxes = [](bool archive, bool system, bool hidden, bool readOnly) {
        // The values are captured by copy because the closure runs later, from the loop over the
        // table, when the parameters no longer exist.
        return [=](FileFilterOptions &o) {
            o.archive = archive;
            o.system = system;
            o.hidden = hidden;
            o.readOnly = readOnly;
        };
    };
    const auto exclusions = [](QStringList strings) {
        return [=](FileFilterOptions &o) {
            o.exclusions = strings;
        };
    };
    // The limits stay text as typed, so the cases can also hold empty limits, leading zeros and
    // words.
    const auto sizes = [](QString min, QString max) {
        return [=](FileFilterOptions &o) {
            o.minFileSize = min;
            o.maxFileSize = max;
        };
    };
    const auto dates = [](QString from, QString to) {
        return [=](FileFilterOptions &o) {
            // The labels count only while this is off.
            o.allDates = false;
            o.dateFrom = from;
            o.dateTo = to;
        };
    };
    // Five characters more than the filter keeps. The name in its case holds just A to Y, the
    // first 25, so it matches only because the string is cut.
    const QString longExclusion = "abcdefghijklmnopqrstuvwxyz0123"; // 30 characters
    const QString may1 = dateText(2020, 5, 1);
    const QString may10 = dateText(2020, 5, 10);
    const QString may31 = dateText(2020, 5, 31);
    using K = FilterVerdict::Kind;

    const std::vector<FilterCase> cases = {
        // Attribute bits against the four boxes.
        {"plain file, boxes off", boxes(false, false, false, false), "A.TXT", 1, kMay2020, 0,
         K::Passes, ""},
        {"archive bit, Archive off", boxes(false, true, true, true), "A.TXT", 1, kMay2020,
         faArchive, K::Excluded, "Archive File"},
        {"archive bit, Archive on", boxes(true, false, false, false), "A.TXT", 1, kMay2020,
         faArchive, K::Passes, ""},
        {"system bit, System off", boxes(true, false, true, true), "A.TXT", 1, kMay2020,
         faArchive | faSystem, K::Excluded, "System File"},
        {"hidden bit, Hidden off", boxes(true, true, false, true), "A.TXT", 1, kMay2020,
         faArchive | faHidden, K::Excluded, "Hidden File"},
        {"read-only bit, Read Only off", boxes(true, true, true, false), "A.TXT", 1, kMay2020,
         faArchive | faReadOnly, K::Excluded, "Read Only File"},
        {"every bit, every box off: archive first", boxes(false, false, false, false), "A.TXT", 1,
         kMay2020, faArchive | faSystem | faHidden | faReadOnly, K::Excluded, "Archive File"},
        {"system and hidden, both off: system first", boxes(true, false, false, true), "A.TXT", 1,
         kMay2020, faSystem | faHidden, K::Excluded, "System File"},
        {"hidden and read-only, both off: hidden first", boxes(true, true, false, false), "A.TXT",
         1, kMay2020, faHidden | faReadOnly, K::Excluded, "Hidden File"},
        {"every bit, every box on", boxes(true, true, true, true), "A.TXT", 1, kMay2020,
         faArchive | faSystem | faHidden | faReadOnly, K::Passes, ""},
        // Exclusion strings.
        {"exclusion upper-cased", exclusions({"tmp"}), "notes.tmp", 1, kMay2020, kArchive,
         K::Excluded, "Exclude: \"TMP\""},
        {"exclusion anywhere in the name", exclusions({"OTE"}), "NOTES.TXT", 1, kMay2020, kArchive,
         K::Excluded, "Exclude: \"OTE\""},
        {"first matching string decides", exclusions({"zzz", "tx", "no"}), "NOTES.TXT", 1, kMay2020,
         kArchive, K::Excluded, "Exclude: \"TX\""},
        {"empty piece never matches", exclusions({"", "zzz"}), "NOTES.TXT", 1, kMay2020, kArchive,
         K::Passes, ""},
        {"cut to 25 characters", exclusions({longExclusion}), "ABCDEFGHIJKLMNOPQRSTUVWXY.TXT", 1,
         kMay2020, kArchive, K::Excluded, "Exclude: \"ABCDEFGHIJKLMNOPQRSTUVWXY\""},
        {"attributes before exclusions",
         [](FileFilterOptions &o) {
             // NOTES.TMP is also caught by this string, so the reason "Hidden File" proves the
             // order.
             o.exclusions = {"tmp"};
             o.hidden = false;
         },
         "NOTES.TMP", 1, kMay2020, faArchive | faHidden, K::Excluded, "Hidden File"},
        // Size limits.
        {"minimum keeps out a smaller file", sizes("100", "0"), "A.TXT", 50, kMay2020, kArchive,
         K::Excluded, "Size Exclusion"},
        {"minimum lets the same size pass", sizes("100", "0"), "A.TXT", 100, kMay2020, kArchive,
         K::Passes, ""},
        {"maximum keeps out a larger file", sizes("0", "100"), "A.TXT", 101, kMay2020, kArchive,
         K::Excluded, "Size Exclusion"},
        {"a limit that begins with 0 is none", sizes("0100", "0100"), "A.TXT", 5000, kMay2020,
         kArchive, K::Passes, ""},
        {"an empty limit is none", sizes("", ""), "A.TXT", 5000, kMay2020, kArchive, K::Passes, ""},
        {"minimum that is no number counts 0", sizes("abc", "0"), "A.TXT", 0, kMay2020, kArchive,
         K::Passes, ""},
        {"maximum that is no number keeps out a non-empty file", sizes("0", "abc"), "A.TXT", 1,
         kMay2020, kArchive, K::Excluded, "Size Exclusion"},
        {"maximum that is no number lets an empty file pass", sizes("0", "abc"), "A.TXT", 0,
         kMay2020, kArchive, K::Passes, ""},
        {"limits beyond 32 bits", sizes("0", "5000000000"), "A.TXT", 4'999'999'999LL, kMay2020,
         kArchive, K::Passes, ""},
        {"sizes beyond 32 bits", sizes("0", "5000000000"), "A.TXT", 5'000'000'001LL, kMay2020,
         kArchive, K::Excluded, "Size Exclusion"},
        {"exclusions before sizes",
         [](FileFilterOptions &o) {
             // The name contains an A and 50 is above the maximum of 1, so both tests would keep
             // the file out and the text shows which came first.
             o.exclusions = {"a"};
             o.maxFileSize = "1";
         },
         "A.TXT", 50, kMay2020, kArchive, K::Excluded, "Exclude: \"A\""},
        // The date window: days count, times of day do not.
        {"inside the window", dates(may1, may31), "A.TXT", 1, kMay2020, kArchive, K::Passes, ""},
        {"first day, late", dates(may10, may31), "A.TXT", 1, stampOf(2020, 5, 10, 0, 0), kArchive,
         K::Passes, ""},
        {"last day, late", dates(may1, may10), "A.TXT", 1, stampOf(2020, 5, 10, 23, 58), kArchive,
         K::Passes, ""},
        {"the day before", dates(may10, may31), "A.TXT", 1, stampOf(2020, 5, 9, 23, 58), kArchive,
         K::Excluded, "Date Exclusion"},
        {"the day after", dates(may1, may10), "A.TXT", 1, stampOf(2020, 5, 11, 0, 0), kArchive,
         K::Excluded, "Date Exclusion"},
        {"sizes before dates",
         [&](FileFilterOptions &o) {
             // The helper returns a closure, called here at once to combine it with a size limit.
             // The stamp in 2021 is outside the window and size 1 is below 10; the size is
             // reported.
             dates(may1, may10)(o);
             o.minFileSize = "10";
         },
         "A.TXT", 1, stampOf(2021, 1, 1), kArchive, K::Excluded, "Size Exclusion"},
        {"a label that is no date fails", dates("  /  /  ", may31), "A.TXT", 1, kMay2020, kArchive,
         K::Failed, "'  /  /  ' is not a valid date"},
        {"a stamp that is no date fails", dates(may1, may31), "A.TXT", 1, 0, kArchive, K::Failed,
         "Invalid argument to date encode"},
        {"All ignores the labels",
         [](FileFilterOptions &o) {
             // Neither the junk label nor the stamp of 0 may be read now, since either would end
             // in Failed, as the two cases before show.
             o.allDates = true;
             o.dateFrom = "junk";
         },
         "A.TXT", 1, 0, kArchive, K::Passes, ""},
        // "Delete Unmatched" with "Replicate Folders" lets everything pass.
        {"replica",
         [&](FileFilterOptions &o) {
             // Each setting that follows would stop the file by itself: the hidden bit with its
             // box off, the A in the name, 50 against 1, and labels that are no dates. Passing
             // shows that the tests are skipped, not merely overruled.
             o.passEverything = true;
             boxes(false, false, false, false)(o);
             o.exclusions = {"a"};
             o.maxFileSize = "1";
             dates("junk", "junk")(o);
         },
         "A.TXT", 50, kMay2020, faArchive | faHidden, K::Passes, ""},
    };

    for (const FilterCase &c : cases) {
        FileFilterOptions options;
        // Set before the case's own changes, so that boxes() can still turn it off. Files with the
        // archive bit would otherwise stop at the first test and never reach the exclusions, sizes
        // or dates.
        options.archive = true;
        c.set(options);
        const FileFilter filter(options, LocaleFormats::current());
        const FilterVerdict verdict = filter.check(c.name, c.size, c.stamp, c.attr);
        EXPECT_EQ(verdict.kind, c.kind) << c.what;
        EXPECT_EQ(verdict.text, c.text) << c.what;
    }
}

// Pieces are trimmed, and a repeat that differs only in case is dropped, so "tmp; bak ;TMP" leaves
// two. A semicolon ends a piece, so a final one adds nothing, but ";;" ends two empty pieces,
// which merge into one.
TEST(FileFilter, ExclusionStringsOfTheBoxText)
{
    const struct
    {
        QString text;
        QStringList strings;
    } cases[] = {
        {"", {}},          {"   ", {}},
        {"tmp", {"tmp"}},  {"tmp; bak ;TMP", {"tmp", "bak"}},
        {"tmp;", {"tmp"}}, {"a;;b", {"a", "", "b"}},
        {";;", {""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExclusionStrings(c.text), c.strings) << c.text.toStdString();
}

// As with exclusions, a final semicolon adds no mask, while a doubled one leaves an empty mask in
// the middle.
TEST(FileFilter, IncludeMasksOfAMaskList)
{
    EXPECT_EQ(IncludeMasks("*.*"), QStringList({"*.*"}));
    EXPECT_EQ(IncludeMasks("*.TXT;A*.TXT"), QStringList({"*.TXT", "A*.TXT"}));
    EXPECT_EQ(IncludeMasks("*.TXT;"), QStringList({"*.TXT"}));
    EXPECT_EQ(IncludeMasks("*.TXT;;*.DOC"), QStringList({"*.TXT", "", "*.DOC"}));
}

// No value means no limit, and a leading 0 is enough for that, so "012" is not 12. Text that is no
// number is a limit of 0 instead: as a minimum it stops nothing, as a maximum it stops every file
// that is not empty. The last value is 2 to the power 33 and needs 64 bits.
TEST(FileFilter, SizeLimitRules)
{
    EXPECT_EQ(SizeLimit(""), std::nullopt);
    EXPECT_EQ(SizeLimit("0"), std::nullopt);
    EXPECT_EQ(SizeLimit("012"), std::nullopt);
    EXPECT_EQ(SizeLimit("12x"), 0);
    EXPECT_EQ(SizeLimit("8589934592"), 8589934592LL);
}
