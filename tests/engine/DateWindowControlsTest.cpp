/*
 * Starts the main form in several locales and checks that the dates a user sets come out whole,
 * first in the edits and then in the two labels that bound the file dates. The tests build
 * AppWindows, take the form from MainSyncForm, work its radio buttons, edits and button, and read
 * the texts back. InLocale has to be declared before AppWindows, so that the form starts under the
 * chosen locale and is gone again before the usual one returns. Messages are expected beforehand
 * through app.dialogs(), because they come up while a handler runs.
 */
#include "support/app/AppWindows.h"

#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/LocaleFormats.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The program started in a locale of the test's choice; the test main's locale comes back.
class InLocale
{
public:
    // Unlike the destructor this does not load LocaleFormats; that is left to the program start
    // that follows.
    explicit InLocale(const char *name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~InLocale()
    {
        // This is a fixed locale, not the one found on entry, so nesting two of these objects
        // would leave the outer scope in en_US. load() comes second so that it meets the restored
        // default.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        LocaleFormats::load();
    }
    // A copy would run the destructor too and put en_US back while the test is still in its own
    // locale.
    InLocale(const InLocale &) = delete;
    InLocale &operator=(const InLocale &) = delete;
};

// Parses with the program's loaded formats, so one expected QDate serves whatever order and
// separators the locale uses.
QDate readDate(const QString &text, bool *ok)
{
    return LocaleFormats::current().strToDate(text, ok);
}

QString shortDate(QDate date)
{
    return LocaleFormats::current().dateToStr(date);
}

} // namespace

// The edits hold the locale's whole short date, as start-up, the loader and the user put it.
TEST(DateEdits, HoldTheWholeShortDateOfTheLocale)
{
    // Day and month both take two digits here, and since 31 is no month, swapped fields cannot
    // pass for another date.
    const QDate lastDay(2025, 12, 31);
    for (const char *locale : {"en_GB", "C", "en_US", "de_DE", "fr_CA"}) {
        SCOPED_TRACE(locale);
        InLocale inLocale(locale);
        AppWindows app;
        TMainSyncForm *form = MainSyncForm;
        bool ok = false;
        EXPECT_EQ(readDate(form->UseDateFrom->text(), &ok), QDate(1980, 1, 1))
            << form->UseDateFrom->text().toStdString();
        EXPECT_TRUE(ok);
        EXPECT_EQ(readDate(form->UseDateTo->text(), &ok), QDate::currentDate());
        EXPECT_TRUE(ok);

        // An edit with room for eight characters would turn 31/12/2025 into 31/12/20, which still
        // parses but as another year. Hence both the text and the date are compared.
        form->UseDateTo->setText(shortDate(lastDay));
        EXPECT_EQ(form->UseDateTo->text(), shortDate(lastDay));
        EXPECT_EQ(readDate(form->UseDateTo->text(), &ok), lastDay);

        // Typed in by hand, key by key.
        form->UseDateFrom->setEnabled(true);
        // The edit was enabled directly, not through the From/To mode, because a disabled widget
        // takes no keys. Emptying it and starting at position 0 makes the typed keys the whole
        // text.
        form->UseDateFrom->clear();
        form->UseDateFrom->setCursorPosition(0);
        QTest::keyClicks(form->UseDateFrom, shortDate(lastDay));
        EXPECT_EQ(readDate(form->UseDateFrom->text(), &ok), lastDay)
            << form->UseDateFrom->text().toStdString();
        EXPECT_TRUE(ok);
    }
}

// What the listing reads: the two labels, written by the mode and date handlers alone.
TEST(DateWindow, HandlersWriteTheLabelsTheListingReads)
{
    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
    // The literal dates below are month, day and two-digit year, as en_US writes them; today's
    // date changes and so goes through shortDate().
    const QString today = shortDate(QDate::currentDate());
    const auto labels = [form] {
        return std::make_pair(form->DateFromLabel->text(), form->DateToLabel->text());
    };

    EXPECT_EQ(labels(), std::make_pair(QStringLiteral("1/1/80"), today));
    EXPECT_EQ(form->UseFileDatesLabel->text(), "File Dates: 1/1/80 To: " + today);

    // The count is set while another mode is on, so the labels take the 7 when the radio button is
    // checked. With that mode on, a change of the text alone rewrites them.
    form->PastDaysCount->setText("7");
    form->UseDatesNoDays->setChecked(true);
    EXPECT_EQ(labels(), std::make_pair(shortDate(QDate::currentDate().addDays(-7)), today));
    EXPECT_FALSE(form->UseDateFrom->isEnabled());
    EXPECT_TRUE(form->PastDaysCount->isEnabled());
    form->PastDaysCount->setText("0");
    EXPECT_EQ(labels(), std::make_pair(today, today));
    // A negative count must not move the start past the end: -3 gives today to today, the same as
    // 0.
    form->PastDaysCount->setText("-3");
    EXPECT_EQ(labels(), std::make_pair(today, today));
    app.dialogs().expectMessage(DialogService::idOk, "'3x' is not a valid integer value");
    form->PastDaysCount->setText("3x");
    EXPECT_EQ(labels(), std::make_pair(today, today));
    // Further back than any file can be dated reads as the first DOS day, never as 20xx.
    form->PastDaysCount->setText("100000");
    // 100000 days are about 273 years, so the day counted back lies long before 1980 and is raised
    // to 1 January 1980.
    EXPECT_EQ(labels(), std::make_pair(QStringLiteral("1/1/80"), today));

    form->UseDateFrom->setText("2/3/24");
    form->UseDateTo->setText("4/5/24");
    form->UseDatesFromTo->setChecked(true);
    EXPECT_EQ(labels(), std::make_pair(QStringLiteral("2/3/24"), QStringLiteral("4/5/24")));
    EXPECT_TRUE(form->TodayFrom->isEnabled());
    EXPECT_FALSE(form->PastDaysCount->isEnabled());
    // Despite its name the button writes UseDateTo; the start stays at 2/3/24.
    form->TodayFrom->click();
    EXPECT_EQ(form->UseDateTo->text(), today);
    EXPECT_EQ(labels(), std::make_pair(QStringLiteral("2/3/24"), today));
    EXPECT_EQ(form->UseFileDatesLabel->text(), "File Dates: 2/3/24 To: " + today);
    EXPECT_TRUE(form->UpdateBatchItem->isEnabled());

    form->UseDatesAll->setChecked(true);
    EXPECT_EQ(labels(), std::make_pair(QStringLiteral("1/1/80"), today));
    EXPECT_FALSE(form->TodayFrom->isEnabled());
}

// The date window and the exclusions saved in the settings file take effect at start-up.
TEST(DateWindow, SavedModeAndExclusionsApplyAtStartUp)
{
    // The dates are packed DOS values with the date in the upper 16 bits: 1078132736 is 16451 *
    // 65536, and 16451 is 32 * 512 + 2 * 32 + 3, so year 1980 + 32, month 2, day 3.
    const QByteArray settings = "[File Options]\r\nUseDatesFromTo=1\r\nUseDatesAll=0\r\n"
                                "UseDateFrom=1078132736\r\nUseDateTo=1082458112\r\n"
                                "[Exclude File List]\r\n0=skip;tmp\r\n1=_BLANK_\r\n";
    // The file is written from the callback because it must exist before the form starts and reads
    // it.
    AppWindows app([&settings](AppWindows &windows) { windows.writeSettingsFile(settings); });
    TMainSyncForm *form = MainSyncForm;
    EXPECT_TRUE(form->UseDatesFromTo->isChecked());
    EXPECT_EQ(form->DateFromLabel->text(), "2/3/12");
    EXPECT_EQ(form->DateToLabel->text(), "4/5/12");
    EXPECT_EQ(form->UseFileDatesLabel->text(), "File Dates: 2/3/12 To: 4/5/12");
    // One saved line can hold several names: "skip;tmp" is split at the semicolon, while the
    // _BLANK_ line adds no name.
    EXPECT_EQ(form->ExcludeList, QStringList({"skip", "tmp"}));
}

// Every mode, "Today" and the days field keep the whole short date of the locale: the labels
// the listing reads name exactly the days meant.
TEST(DateWindow, ModesTodayAndDaysKeepTheWholeDateInEveryLocale)
{
    const QDate today = QDate::currentDate();
    const QDate from(2023, 11, 28);
    // Read with day and month swapped, 3 February would become 2 March and fail the comparison.
    const QDate to(2026, 2, 3);
    for (const char *locale : {"en_US", "en_GB", "de_DE", "C"}) {
        SCOPED_TRACE(locale);
        InLocale inLocale(locale);
        AppWindows app;
        TMainSyncForm *form = MainSyncForm;
        const auto labelDates = [form] {
            bool fromOk = false;
            bool toOk = false;
            const QDate first = readDate(form->DateFromLabel->text(), &fromOk);
            const QDate last = readDate(form->DateToLabel->text(), &toOk);
            EXPECT_TRUE(fromOk && toOk) << form->DateFromLabel->text().toStdString() << " / "
                                        << form->DateToLabel->text().toStdString();
            return std::make_pair(first, last);
        };
        // The steps share one form and build on each other, so their order counts: "days 0" relies
        // on the mode chosen by "days 7", and "From: again" ends today because "Today" overwrote
        // the end date in the edit.
        const struct
        {
            const char *step;
            std::function<void()> act;
            QDate first, last;
            const char *refusal; // the message a days text that is no number brings
        } steps[] = {
            {"All", [form] { form->UseDatesAll->setChecked(true); }, QDate(1980, 1, 1), today,
             nullptr},
            {"days 7",
             [form] {
                 form->PastDaysCount->setText("7");
                 form->UseDatesNoDays->setChecked(true);
             },
             today.addDays(-7), today, nullptr},
            {"days 0", [form] { form->PastDaysCount->setText("0"); }, today, today, nullptr},
            {"days x", [form] { form->PastDaysCount->setText("x"); }, today, today,
             "'x' is not a valid integer value"},
            {"From:",
             [form, from, to] {
                 form->UseDateFrom->setText(shortDate(from));
                 form->UseDateTo->setText(shortDate(to));
                 form->UseDatesFromTo->setChecked(true);
             },
             from, to, nullptr},
            {"Today", [form] { form->TodayFrom->click(); }, from, today, nullptr},
            {"All again", [form] { form->UseDatesAll->setChecked(true); }, QDate(1980, 1, 1), today,
             nullptr},
            {"From: again", [form] { form->UseDatesFromTo->setChecked(true); }, from, today,
             nullptr},
        };
        for (const auto &s : steps) {
            SCOPED_TRACE(s.step);
            // The answer has to be queued before the step runs; the zero pending count afterwards
            // proves that the message did appear.
            if (s.refusal)
                app.dialogs().expectMessage(DialogService::idOk, QString::fromLatin1(s.refusal));
            s.act();
            EXPECT_EQ(app.dialogs().pendingCount(), 0);
            EXPECT_EQ(labelDates(), std::make_pair(s.first, s.last));
            EXPECT_EQ(form->UseFileDatesLabel->text(), "File Dates: " + form->DateFromLabel->text()
                                                           + " To: " + form->DateToLabel->text());
        }
        bool ok = false;
        EXPECT_EQ(readDate(form->UseDateTo->text(), &ok), today);
    }
}
