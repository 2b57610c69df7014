// The tab list box: its horizontal extent follows the widest line it was given.
#include "reporting/TabListBox.h"
#include "core/reporting/ReportPageModel.h"

#include <QScrollBar>

#include <gtest/gtest.h>

#include <variant>

namespace {

// Connects one list to one page model, so that a test changes the model and reads the widths the
// list worked out from it.
class TabListBoxTest : public ::testing::Test
{
protected:
    TabListBoxTest() { list.setModel(&model); }

    void add(const QString &text, qsizetype row = -1)
    {
        TReportLine line;
        line.Text = text;
        model.insertLine(row, line);
    }
    qsizetype rowOf(const QString &text) const { return model.texts().indexOf(text); }

    // Declared before the list, so it is destroyed after it and the list never outlives the model
    // it shows.
    ReportPageModel model;
    TTabListbox list;
};

// The three texts are told apart by width: kShort is the narrowest and kWide the widest, and the
// expected extents below rest on that order.
const QString kShort = QStringLiteral("A.TXT");
const QString kMiddle = QStringLiteral("MIDDLE.TXT\t     120\t 1/2/96");
const QString kWide =
    QStringLiteral("A-RATHER-LONG-NAME.TXT\t   12345\t 1/2/96 10:00:00 AM\tC:\\DATA\\");

} // namespace

TEST_F(TabListBoxTest, TabStopsAndTheMargin)
{
    EXPECT_EQ(list.TabCount(), 1);
    EXPECT_EQ(list.TabStop(), DlgUnitsToPixels(32));
    EXPECT_GT(list.TabStop(), 0);
    EXPECT_TRUE(list.sizeAfterDel());
    // A TAB moves the text on to the next stop; the margin is 40 percent.
    const QFontMetrics metrics = list.fontMetrics();
    const int plain = metrics.size(Qt::TextSingleLine, QStringLiteral("AB")).width();
    // The margin is a factor on the measured width, rounded to whole pixels: a text 10 pixels wide
    // counts as 14.
    EXPECT_EQ(list.TabbedTextWidth(QStringLiteral("AB")), qRound(plain * 1.4));
    const int tabbed =
        metrics.size(Qt::TextExpandTabs, QStringLiteral("A\tB"), list.TabStop()).width();
    EXPECT_GE(tabbed, list.TabStop());
    EXPECT_EQ(list.TabbedTextWidth(QStringLiteral("A\tB")), qRound(tabbed * 1.4));
}

TEST_F(TabListBoxTest, TheExtentTable)
{
    // An action on the list and the widest line the extent must then stand at ("" for 0).
    using Step = std::variant<QString /* add */, int /* remove the row holding rowKey */>;
    enum Removal : int { RemoveWide = 0, RemoveShort = 1, RemoveMiddle = 2, Clear = 3 };
    const struct
    {
        const char *what;
        bool sizeAfterDel;
        QList<Step> steps;
        QString widest; // the line whose width the extent shows
        // Kept apart from widest because the two can differ: when only empty lines are left,
        // MaxWidth() falls to 0 while the extent stays at the width of kWide.
        QString maxWidthOf;
    } cases[] = {
        {"a wider line widens", false, {kShort, kWide}, kWide, kWide},
        {"a narrower line leaves it", false, {kWide, kShort}, kWide, kWide},
        {"widest removed without measuring again",
         false,
         {kShort, kWide, int(RemoveWide)},
         kWide,
         kWide},
        {"cleared without measuring again", false, {kShort, kWide, int(Clear)}, kWide, kWide},
        {"widest removed and measured again",
         true,
         {kShort, kWide, kMiddle, int(RemoveWide)},
         kMiddle,
         kMiddle},
        {"another line removed", true, {kShort, kWide, kMiddle, int(RemoveShort)}, kWide, kWide},
        {"only empty lines left",
         true,
         {QString(), kWide, QString(), int(RemoveWide)},
         kWide,
         QString()},
        {"cleared with measuring on", true, {kShort, kWide, int(Clear)}, kWide, kWide},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ReportPageModel pageModel;
        TTabListbox box;
        // Set before the steps run, since it decides whether a removal measures the remaining
        // lines again.
        box.setSizeAfterDel(c.sizeAfterDel);
        box.setModel(&pageModel);
        for (const Step &step : c.steps) {
            if (const QString *text = std::get_if<QString>(&step)) {
                TReportLine line;
                line.Text = *text;
                pageModel.insertLine(-1, line);
                continue;
            }
            const int removal = std::get<int>(step);
            // Clearing has its own branch because it takes no row. Unlike the removal of the
            // widest line, it leaves both widths standing even with measuring on.
            if (removal == Clear) {
                pageModel.clear();
                continue;
            }
            const QString &gone = removal == RemoveWide    ? kWide
                                  : removal == RemoveShort ? kShort
                                                           : kMiddle;
            pageModel.removeLine(pageModel.texts().indexOf(gone));
        }
        EXPECT_EQ(box.HorizontalExtent(), box.TabbedTextWidth(c.widest));
        // An empty text stands for a width of 0.
        EXPECT_EQ(box.MaxWidth(), c.maxWidthOf.isEmpty() ? 0 : box.TabbedTextWidth(c.maxWidthOf));
    }
}

TEST_F(TabListBoxTest, MeasuringAgainTakesTheFirst254CharactersAndSkipsEmptyLines)
{
    // 254 + 12 = 266 characters of the same letter, so the cut text is certain to be narrower than
    // the full one.
    const QString full = QString(254, QLatin1Char('W')) + QStringLiteral("WWWWWWWWWWWW");
    add(QString());
    add(full);
    // On arrival the line is measured in full; only RecalcExtent() below stops at 254 characters,
    // so this check has to come first.
    ASSERT_EQ(list.MaxWidth(), list.TabbedTextWidth(full));
    list.RecalcExtent();
    EXPECT_EQ(list.MaxWidth(), list.TabbedTextWidth(full.left(254)));
    EXPECT_EQ(list.HorizontalExtent(), list.MaxWidth());
}

TEST_F(TabListBoxTest, LinesThatArriveAllAtOnceAreMeasured)
{
    model.replaceWithTexts({kShort, kWide, kMiddle});
    EXPECT_EQ(list.MaxWidth(), list.TabbedTextWidth(kWide));
}

TEST_F(TabListBoxTest, AWideLineBelowAShortOneGivesAHorizontalScrollRange)
{
    list.resize(160, 120);
    list.show();
    add(kShort);
    // Lays the items out at once, so that the scroll range is up to date without waiting for the
    // event loop.
    list.doItemsLayout();
    EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
    add(kWide + kWide, 1);
    list.doItemsLayout();
    EXPECT_GT(list.horizontalScrollBar()->maximum(), 0);
    // Scroll range plus visible width must reach the end of the widest line, with 2 pixels of
    // tolerance.
    EXPECT_GE(list.horizontalScrollBar()->maximum() + list.viewport()->width(),
              list.HorizontalExtent() - 2);
}

TEST_F(TabListBoxTest, LinesAddedAboveAndBetweenOthersAreMeasuredWhenTheExtentIsNeeded)
{
    // The rows grow from short to middle, short, then middle, wide, short, and the last line goes
    // to the end at row 3.
    add(kShort);
    add(kMiddle, 0);
    add(kWide, 1);
    add(kShort, 3);
    EXPECT_EQ(list.MaxWidth(), list.TabbedTextWidth(kWide));
    // The widest goes: the lines left are measured again.
    model.removeLine(rowOf(kWide));
    EXPECT_EQ(list.MaxWidth(), list.TabbedTextWidth(kMiddle));
}

TEST_F(TabListBoxTest, ASmallerFontKeepsTheWidthOfTheLinesGivenBefore)
{
    QFont large = list.font();
    large.setPointSize(24);
    list.setFont(large);
    add(kWide);
    // Kept as a number while the large font is set, because the same call gives a smaller width
    // after the change.
    const quint16 wideInLarge = list.TabbedTextWidth(kWide);
    QFont small = large;
    small.setPointSize(6);
    list.setFont(small);
    // Makes sure that the small font really measures narrower, otherwise the next check would
    // prove nothing.
    ASSERT_LT(list.TabbedTextWidth(kWide), wideInLarge);
    EXPECT_EQ(list.MaxWidth(), wideInLarge);
}
