// The date window and the exclusion box of the "File Options" page.
#include "mainwindow/MainSyncForm.h"

#include "platform/dosfs/LocaleFormats.h"
#include "platform/ui/ApplicationObject.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/widgets/ShortDateEdit.h"

#include <optional>

namespace {

// No DOS time lies before this day, so a window reaching further back means the same.
const QDate kFirstDosDay(1980, 1, 1);

QString shortDate(QDate date)
{
    return LocaleFormats::current().dateToStr(date);
}

// The days of "Today and Past" as the conversion of the class library read them; nullopt
// after its error was shown.
std::optional<int> pastDays(TMainSyncForm *form)
{
    const QString text = form->PastDaysCount->text();
    bool ok = false;
    // An empty field fails the conversion too, and so brings up the message.
    const int days = text.trimmed().toInt(&ok, 10);
    if (ok)
        return days;
    DialogService::instance().messageBox(
        QStringLiteral("'%1' is not a valid integer value").arg(text), ApplicationObject::title(),
        DialogService::MessageKind::Error, DialogService::Ok, form);
    return std::nullopt;
}

// Today minus the days, never before the first DOS day: a two-digit year of an earlier day
// would read back as a day in this century.
QDate daysBeforeToday(int days)
{
    const QDate today = QDate::currentDate();
    // The days are compared with the full distance first. If today were 11 January 1980, reach
    // would be 10: 10 days or more give 1 January, and 9 days give 2 January.
    const qint64 reach = today.toJulianDay() - kFirstDosDay.toJulianDay();
    return days >= reach ? kFirstDosDay : today.addDays(-days);
}

} // namespace

void TMainSyncForm::connectFilterControls()
{
    FitDateEditToShortDate(UseDateFrom, LocaleFormats::current());
    FitDateEditToShortDate(UseDateTo, LocaleFormats::current());
    // Switching between radio buttons toggles two of them, one off and one on. Only the one going
    // on runs its handler, so a switch relists the panes once and not for both.
    const auto onCheck = [this](QRadioButton *button, void (TMainSyncForm::*handler)()) {
        connect(button, &QRadioButton::toggled, this, [this, handler](bool on) {
            if (on)
                (this->*handler)();
        });
    };
    onCheck(UseDatesFromTo, &TMainSyncForm::UseDatesFromToClick);
    onCheck(UseDatesNoDays, &TMainSyncForm::UseDatesNoDaysClick);
    onCheck(UseDatesAll, &TMainSyncForm::UseDatesAllClick);
    connect(UseDateFrom, &QLineEdit::textChanged, this, &TMainSyncForm::UseDateFromChange);
    connect(UseDateTo, &QLineEdit::textChanged, this, &TMainSyncForm::UseDateToChange);
    connect(PastDaysCount, &QLineEdit::textChanged, this, &TMainSyncForm::PastDaysCountChange);
    connect(TodayFrom, &QAbstractButton::clicked, this, &TMainSyncForm::TodayFromClick);
    connect(ExcludeString, &QComboBox::currentTextChanged, this,
            &TMainSyncForm::ExcludeStringChange);
}

void TMainSyncForm::UseDatesFromToClick()
{
    UseDateFrom->setEnabled(true);
    UseDateTo->setEnabled(true);
    TodayFrom->setEnabled(true);
    PastDaysCount->setEnabled(false);
    // The two labels must be filled before SetSyncDateLabel, which builds its line from their
    // texts and not from the edit fields.
    DateFromLabel->setText(UseDateFrom->text());
    DateToLabel->setText(UseDateTo->text());
    SetSyncDateLabel();
    RelistPanesFromControl();
}

void TMainSyncForm::UseDatesNoDaysClick()
{
    UseDateFrom->setEnabled(false);
    UseDateTo->setEnabled(false);
    TodayFrom->setEnabled(false);
    // The field follows the button's own enabled state, so it stays disabled when this handler
    // runs while the button is disabled.
    PastDaysCount->setEnabled(UseDatesNoDays->isEnabled());
    Label13->setEnabled(PastDaysCount->isEnabled());
    const std::optional<int> days = pastDays(this);
    // Without a valid number the labels keep their former dates and the panes are not listed
    // again, though the controls above have already been switched.
    if (!days)
        return;
    DateFromLabel->setText(shortDate(daysBeforeToday(*days)));
    DateToLabel->setText(shortDate(QDate::currentDate()));
    SetSyncDateLabel();
    RelistPanesFromControl();
}

void TMainSyncForm::UseDatesAllClick()
{
    PastDaysCount->setEnabled(false);
    UseDateFrom->setEnabled(false);
    UseDateTo->setEnabled(false);
    TodayFrom->setEnabled(false);
    // The choice of all dates is shown as a window from the first DOS day to today.
    DateFromLabel->setText(shortDate(kFirstDosDay));
    DateToLabel->setText(shortDate(QDate::currentDate()));
    SetSyncDateLabel();
    RelistPanesFromControl();
}

// Edits to the dates change only the labels. The panes are not listed again for each character
// typed.
void TMainSyncForm::UseDateFromChange()
{
    DateFromLabel->setText(UseDateFrom->text());
    SetSyncDateLabel();
}

void TMainSyncForm::UseDateToChange()
{
    DateToLabel->setText(UseDateTo->text());
    SetSyncDateLabel();
}

void TMainSyncForm::PastDaysCountChange()
{
    // An emptied field is passed over here, because pastDays would show its error while the user
    // is only clearing the field to type a new number.
    if (!PastDaysCount->text().isEmpty()) {
        const std::optional<int> days = pastDays(this);
        if (!days)
            return;
        // A negative count leaves both labels at their former dates.
        if (*days >= 0) {
            DateFromLabel->setText(shortDate(daysBeforeToday(*days)));
            DateToLabel->setText(shortDate(QDate::currentDate()));
        }
    }
    SetSyncDateLabel();
}

void TMainSyncForm::TodayFromClick()
{
    // When this changes the text, textChanged runs UseDateToChange, and that is what brings the
    // new date into DateToLabel. The call below then builds the line from it.
    UseDateTo->setText(shortDate(QDate::currentDate()));
    SetSyncDateLabel();
}

void TMainSyncForm::SetSyncDateLabel()
{
    UseFileDatesLabel->setText(QStringLiteral("File Dates: ") + DateFromLabel->text()
                               + QStringLiteral(" To: ") + DateToLabel->text());
    // The handlers that change the window end here, so any such change also makes this item
    // available.
    UpdateBatchItem->setEnabled(true);
}

void TMainSyncForm::ExcludeStringChange()
{
    UpdateExcludeList(ExcludeString);
    // The flag is used up before the panes are listed again, so one set flag leads to one
    // relisting. Changes that arrive without it update the exclude list and leave the panes as
    // they are.
    const bool picked = ExcludeDropDownFlag != 0;
    ExcludeDropDownFlag = 0;
    if (picked)
        RelistPanesFromControl();
}
