#include "platform/dosfs/LocaleFormats.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace {

// One object for the program's life, so references to current() stay valid across load().
LocaleFormats &loadedFormats()
{
    static LocaleFormats formats{QLocale()};
    return formats;
}

// Removes the time-zone fields ("t" runs outside quotes) that Qt's long formats carry.
QString withoutTimeZone(const QString &format)
{
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        result.append(c);
    }
    result.remove(QLatin1String("()"));
    return result.simplified();
}

// Separators are what is neither a letter, a blank, a quote nor an invisible format mark.
bool isSeparator(QChar c)
{
    return !c.isLetterOrNumber() && !c.isSpace() && c != QLatin1Char('\'')
           && c.category() != QChar::Other_Format;
}

QChar separatorAfterField(const QString &format, const QString &fieldLetters, QChar fallback)
{
    bool afterField = false;
    for (QChar c : format) {
        if (fieldLetters.contains(c))
            afterField = true;
        else if (afterField && isSeparator(c))
            return c;
    }
    return fallback;
}

QChar firstChar(const QString &text)
{
    return text.isEmpty() ? QChar() : text.at(0);
}

// The order of day (d), month (M) and year (y) in a date format.
QString fieldOrder(const QString &format)
{
    QString order;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || !QStringLiteral("dMy").contains(c) || order.contains(c))
            continue;
        order.append(c);
    }
    for (QChar c : QStringLiteral("Mdy")) {
        if (!order.contains(c))
            order.append(c);
    }
    return order;
}

struct NumberGroup
{
    int value = 0;
    int digits = 0;
};

// The numbers of a date text; nullopt when it holds a letter or more than three numbers.
std::optional<QList<NumberGroup>> numberGroups(const QString &text)
{
    QList<NumberGroup> groups;
    bool inNumber = false;
    for (QChar c : text) {
        if (c.isDigit()) {
            if (!inNumber)
                groups.append(NumberGroup{});
            inNumber = true;
            NumberGroup &group = groups.last();
            if (++group.digits > 4)
                return std::nullopt;
            group.value = group.value * 10 + c.digitValue();
            continue;
        }
        if (c.isLetter())
            return std::nullopt;
        inNumber = false;
    }
    if (groups.size() > 3)
        return std::nullopt;
    return groups;
}

int fullYear(const NumberGroup &year)
{
    if (year.digits > 2)
        return year.value;
    return year.value >= 80 ? 1900 + year.value : 2000 + year.value;
}

QString groupedDigits(const QString &digits, QChar separator)
{
    if (separator.isNull())
        return digits;
    QString result;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result.append(separator);
        result.append(digits.at(i));
    }
    return result;
}

// Any decimal digits, also those of other scripts.
int numberValue(const QString &digits)
{
    int value = 0;
    for (QChar c : digits)
        value = value * 10 + c.digitValue();
    return value;
}

// Characters that mean something in a QLineEdit input mask.
bool isMaskMeta(QChar c)
{
    return QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};").contains(c);
}

std::optional<QString> nonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return std::nullopt;
}

} // namespace

LocaleFormats::LocaleFormats(const QLocale &locale)
    : m_locale(locale), m_shortDateFormat(locale.dateFormat(QLocale::ShortFormat)),
      m_longTimeFormat(withoutTimeZone(locale.timeFormat(QLocale::LongFormat))),
      m_dateSeparator(
          separatorAfterField(m_shortDateFormat, QStringLiteral("dMy"), QLatin1Char('/'))),
      m_thousandSeparator(firstChar(locale.groupSeparator())),
      m_decimalSeparator(firstChar(locale.decimalPoint()))
{
    if (m_decimalSeparator.isNull())
        m_decimalSeparator = QLatin1Char('.');
}

void LocaleFormats::load()
{
    loadedFormats() = LocaleFormats(QLocale());
}

const LocaleFormats &LocaleFormats::current()
{
    return loadedFormats();
}

QString LocaleFormats::dateToStr(QDate date) const
{
    return m_locale.toString(date, m_shortDateFormat);
}

QString LocaleFormats::timeToStr(QTime time) const
{
    return m_locale.toString(time, m_longTimeFormat);
}

QString LocaleFormats::dateTimeToStr(const QDateTime &dateTime) const
{
    return dateTimeToStr(dateTime.date(), dateTime.time());
}

QString LocaleFormats::dateTimeToStr(QDate date, QTime time) const
{
    const QString day = dateToStr(date);
    if (time == QTime(0, 0))
        return day;
    return day + QLatin1Char(' ') + timeToStr(time);
}

QDate LocaleFormats::strToDate(const QString &text, bool *ok) const
{
    if (ok)
        *ok = false;
    const std::optional<QList<NumberGroup>> groups = numberGroups(text);
    if (!groups)
        return namedMonthDate(text, ok);
    if (groups->size() < 2)
        return {};
    QString order = fieldOrder(m_shortDateFormat);
    if (groups->size() == 2)
        order.remove(QLatin1Char('y'));
    int day = 0;
    int month = 0;
    int year = QDate::currentDate().year();
    for (qsizetype i = 0; i < groups->size(); ++i) {
        const NumberGroup &group = groups->at(i);
        switch (order.at(i).unicode()) {
        case 'd':
            day = group.value;
            break;
        case 'M':
            month = group.value;
            break;
        default:
            year = fullYear(group);
            break;
        }
    }
    const QDate date(year, month, day);
    if (ok)
        *ok = date.isValid();
    return date.isValid() ? date : QDate();
}

QDate LocaleFormats::namedMonthDate(const QString &text, bool *ok) const
{
    // Formats that name the month ("d MMM yyyy") are read by the locale itself.
    if (!m_shortDateFormat.contains(QLatin1String("MMM")))
        return {};
    QDate date = m_locale.toDate(text.trimmed(), m_shortDateFormat);
    if (!date.isValid())
        return {};
    if (!m_shortDateFormat.contains(QLatin1String("yyyy")))
        date = QDate(fullYear(NumberGroup{date.year() % 100, 2}), date.month(), date.day());
    if (ok)
        *ok = date.isValid();
    return date.isValid() ? date : QDate();
}

QDateTime LocaleFormats::strToDateTime(const QString &text, bool *ok) const
{
    if (ok)
        *ok = false;
    const QChar timeSeparator =
        separatorAfterField(m_longTimeFormat, QStringLiteral("hH"), QLatin1Char(':'));
    const QString separators = QRegularExpression::escape(QStringLiteral(":") + timeSeparator);
    const QString dayHalves = QStringLiteral("AM|PM|%1|%2")
                                  .arg(QRegularExpression::escape(m_locale.amText()),
                                       QRegularExpression::escape(m_locale.pmText()));
    const QRegularExpression timeTail(
        QStringLiteral("^(.*\\S)\\s+(\\d{1,2})[%1](\\d{1,2})(?:[%1](\\d{1,2}))?(?:\\s*(%2))?$")
            .arg(separators, dayHalves),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);

    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = timeTail.match(trimmed);
    bool dateOk = false;
    const QDate date = strToDate(match.hasMatch() ? match.captured(1) : trimmed, &dateOk);
    if (!dateOk)
        return {};
    QTime time(0, 0);
    if (match.hasMatch()) {
        int hour = numberValue(match.captured(2));
        const QString half = match.captured(5);
        if (!half.isEmpty()) {
            const bool pm = half.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0
                            || half.compare(m_locale.pmText(), Qt::CaseInsensitive) == 0;
            if (hour < 1 || hour > 12)
                return {};
            hour = hour % 12 + (pm ? 12 : 0);
        }
        time = QTime(hour, numberValue(match.captured(3)), numberValue(match.captured(4)));
        if (!time.isValid())
            return {};
    }
    if (ok)
        *ok = true;
    return QDateTime(date, time);
}

QString LocaleFormats::shortDateMask() const
{
    QString mask;
    bool quoted = false;
    const QString &format = m_shortDateFormat;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (quoted || !QStringLiteral("dMy").contains(c)) {
            if (c.isLetter())
                return {}; // a field or a word the date text of digits cannot hold
            if (isMaskMeta(c) || c.isLetterOrNumber())
                mask.append(QLatin1Char('\\'));
            mask.append(c);
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        const bool fixed = (c == QLatin1Char('y')) ? (run == 2 || run == 4) : run == 2;
        if (!fixed)
            return {}; // one-or-two digits, or a month or day name
        mask.append(QString(run, QLatin1Char('9')));
        i += run;
    }
    return mask + QStringLiteral(";_");
}

QString LocaleFormats::formatFloat2(double value) const
{
    if (const std::optional<QString> text = nonFiniteText(value))
        return *text;
    const QString fixed = QString::number(std::fabs(value), 'f', 2);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    const QString sign =
        (value < 0 && fixed != QLatin1String("0.00")) ? QStringLiteral("-") : QString();
    return sign + groupedDigits(fixed.left(point), m_thousandSeparator) + m_decimalSeparator
           + fixed.mid(point + 1);
}

QString LocaleFormats::formatGeneral(double value) const
{
    if (const std::optional<QString> text = nonFiniteText(value))
        return *text;
    if (value == 0)
        return QStringLiteral("0");
    // "d.ddddddddddddddde+XX": 15 significant digits and the decimal exponent.
    const QString scientific = QString::number(std::fabs(value), 'e', 14);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    const int exponent = scientific.mid(e + 1).toInt();
    QString digits = scientific.left(e).remove(QLatin1Char('.'));
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    if (exponent >= 15 || exponent < -4) {
        QString mantissa = digits.left(1);
        if (digits.size() > 1)
            mantissa += m_decimalSeparator + digits.mid(1);
        return sign + mantissa + QLatin1Char('E') + QString::number(exponent);
    }
    QString whole;
    QString fraction;
    if (exponent >= 0) {
        whole = digits.left(exponent + 1).leftJustified(exponent + 1, QLatin1Char('0'));
        fraction = digits.mid(exponent + 1);
    } else {
        whole = QStringLiteral("0");
        fraction = QString(-exponent - 1, QLatin1Char('0')) + digits;
    }
    return sign + whole + (fraction.isEmpty() ? QString() : m_decimalSeparator + fraction);
}
