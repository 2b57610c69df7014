/*
 * Runs DosFs::matchesMask() over a table of names and masks, with each row reported as a test of
 * its own. Names and masks are plain UTF-8 strings, decoded only in the test body, and a failure
 * prints both.
 */
#include "platform/dosfs/DosMask.h"

#include <gtest/gtest.h>

namespace {

struct MaskCase
{
    const char *name;
    const char *mask;
    bool matches;
};

class MaskMatching : public ::testing::TestWithParam<MaskCase>
{};

TEST_P(MaskMatching, FollowsDosRules)
{
    const MaskCase &c = GetParam();
    EXPECT_EQ(DosFs::matchesMask(QString::fromUtf8(c.name), QString::fromUtf8(c.mask)), c.matches)
        << c.name << " against " << c.mask;
}

// Three rules are easy to break here. A final ".*" also accepts a name with no dot, so "a1" fits
// "A?.*", while "A.DOC" does not because "?" needs a character. "*." takes README but not
// README.TXT. Case folds for ASCII letters alone, so "äPFEL.*" misses "Äpfel.txt".
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskMatching,
    ::testing::Values(MaskCase{"README.TXT", "*.*", true}, MaskCase{"README", "*.*", true},
                      MaskCase{".profile", "*.*", true}, MaskCase{"a.b.c", "*.*", true},
                      MaskCase{"notes.txt", "*.TXT", true}, MaskCase{"NOTES.TXT", "*.txt", true},
                      MaskCase{"NOTES.TXT2", "*.TXT", false}, MaskCase{"TXT", "*.TXT", false},
                      MaskCase{"A1.DOC", "A?.*", true}, MaskCase{"a1", "A?.*", true},
                      MaskCase{"A.DOC", "A?.*", false}, MaskCase{"AB1.DOC", "A?.*", false},
                      MaskCase{"ABC", "A*.*", true}, MaskCase{"BAC", "A*.*", false},
                      MaskCase{"README", "*.", true}, MaskCase{"README.TXT", "*.", false},
                      MaskCase{"A1.TXT", "A1.TXT", true}, MaskCase{"a1.txt", "A1.TXT", true},
                      MaskCase{"A1.TXT", "A1.TX", false}, MaskCase{"Äpfel.txt", "äPFEL.*", false},
                      MaskCase{"Äpfel.txt", "ÄPFEL.*", true}, MaskCase{"x", "*", true},
                      MaskCase{"", "*", true}, MaskCase{"report-2024.log", "*20??.LOG", true},
                      MaskCase{"report-2024.log", "*20?.LOG", false}, MaskCase{".", "*.*", true},
                      MaskCase{"..", "*.*", true}));

} // namespace
