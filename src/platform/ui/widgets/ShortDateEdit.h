#pragma once

#include <QValidator>

class QLineEdit;
class LocaleFormats;

// Lets a date edit hold the whole short date of the locale: an input mask where every field of
// the format has a fixed number of digits, otherwise a validator that accepts what reads as a
// date and lets anything shorter than a date be typed on. A cut mask would make "31/12/2025"
// read "31/12/20", another date.
class ShortDateValidator : public QValidator
{
    Q_OBJECT

public:
    ShortDateValidator(const LocaleFormats &formats, QObject *parent);
    State validate(QString &input, int &pos) const override;

private:
    const LocaleFormats &m_formats;
};

void FitDateEditToShortDate(QLineEdit *edit, const LocaleFormats &formats);
