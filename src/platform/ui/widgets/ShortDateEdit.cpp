/*
 * Fits a line edit to the locale's short date, by input mask or by validator.
 */
#include "platform/ui/widgets/ShortDateEdit.h"

#include "platform/dosfs/LocaleFormats.h"

#include <QLineEdit>

namespace {

// Longer than any short date of any locale with a time after it.
constexpr qsizetype kLongestDateText = 64;

} // namespace

// Keeps a reference to formats, which must therefore outlive the validator and the edit that owns
// it.
ShortDateValidator::ShortDateValidator(const LocaleFormats &formats, QObject *parent)
    : QValidator(parent), m_formats(formats)
{
}

QValidator::State ShortDateValidator::validate(QString &input, int &) const
{
    if (input.size() > kLongestDateText)
        return Invalid;
    bool ok = false;
    m_formats.strToDate(input, &ok);
    // Invalid would refuse the keystroke, so a half-typed date has to count as Intermediate.
    return ok ? Acceptable : Intermediate;
}

void FitDateEditToShortDate(QLineEdit *edit, const LocaleFormats &formats)
{
    // Setting a mask reshapes the held text, so it is read first and set again last.
    const QString text = edit->text();
    const QString mask = formats.shortDateMask();
    edit->setInputMask(mask);
    if (mask.isEmpty()) {
        edit->setMaxLength(kLongestDateText);
        edit->setValidator(new ShortDateValidator(formats, edit));
    } else {
        edit->setValidator(nullptr);
    }
    edit->setText(text);
}
