/*
 * Writes dates, times and numbers as text in the manner of a QLocale, and reads dates and
 * date-times back from text. One shared LocaleFormats object holds the formats and separators;
 * load() refills it from the default locale and current() hands it out. Its two LocaleTextFormat
 * members compile a format string into pieces once, test them against QLocale's own texts, and
 * then write straight from the pieces, or through QLocale where the test failed. Reading runs the
 * other way: strToDateTime() splits off a time at the end and gives the rest to strToDate(), which
 * takes the numbers in the order of the short date format or leaves a named month to the locale.
 */
#include "platform/dosfs/LocaleFormats.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// One object for the program's life, so references to current() stay valid across load().
LocaleFormats &loadedFormats()
{
    // Built at the first call from the default QLocale of that moment. A default set later has no
    // effect here until load() runs.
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
        // Quote marks are kept in the result, since the format is parsed again later; a doubled
        // quote flips the state twice and so changes nothing.
        if (!quoted && c == QLatin1Char('t'))
            continue;
        result.append(c);
    }
    // A format such as "HH:mm:ss (t)" has lost its "t" by now; the empty parentheses and the blank
    // before them go too, which leaves "HH:mm:ss".
    result.remove(QLatin1String("()"));
    return result.simplified();
}

// Separators are what is neither a letter, a blank, a quote nor an invisible format mark.
bool isSeparator(QChar c)
{
    // A format mark such as U+200F (right-to-left mark) can stand between a field and its slash;
    // without the category test it would be taken for the separator.
    return !c.isLetterOrNumber() && !c.isSpace() && c != QLatin1Char('\'')
           && c.category() != QChar::Other_Format;
}

// The first separator behind the first of the field letters: "yyyy-MM-dd" gives '-', "d. M. yyyy"
// gives '.'. A format without one, such as "ddMMyyyy", gives the fallback.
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

// A null QChar stands for "none"; callers test it with isNull().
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
    // Fields the format lacks are added at the end, so the result has three different letters
    // whatever the format: "dd.MM." gives "dMy". strToDate() indexes it with up to three numbers
    // and relies on that.
    for (QChar c : QStringLiteral("Mdy")) {
        if (!order.contains(c))
            order.append(c);
    }
    return order;
}

// A run of digits in a date text. The count of digits is kept because "05" and "0005" have the
// same value but are different years to fullYear().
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
            // A fifth digit refuses the whole text, which also keeps the value at 9999 or less.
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
    // A text without digits gives an empty list, not nullopt; strToDate() refuses it by its size.
    return groups;
}

// One or two digits fall into the years 1980 to 2079: 80 is 1980, 79 is 2079, 5 is 2005. Three or
// four digits are taken as they stand.
int fullYear(const NumberGroup &year)
{
    if (year.digits > 2)
        return year.value;
    return year.value >= 80 ? 1900 + year.value : 2000 + year.value;
}

void appendGrouped(QString &text, QStringView digits, QChar separator)
{
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes in front of a digit when a multiple of three digits is left, counting
        // that digit: in "1234567" that is before the 2 (six left) and the 5 (three left), giving
        // "1,234,567". A null separator means no grouping.
        if (i > 0 && (digits.size() - i) % 3 == 0 && !separator.isNull())
            text.append(separator);
        text.append(digits.at(i));
    }
}

// Any decimal digits, also those of other scripts.
int numberValue(const QString &digits)
{
    // Empty text gives 0, which is how strToDateTime() reads a time without seconds.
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

// The number formatters ask this first: QString::number() writes "inf" or "nan", which has no
// decimal point or exponent for them to split at.
std::optional<QString> nonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return std::nullopt;
}

// What a piece of a compiled format writes. compile() settles the width and the clock here once,
// so that appendPieces() need not look at the format again; DayName, MonthName and DayHalf take
// their text from the choices of the piece.
enum TextField : quint8 {
    Literal,
    DayNumber,
    DayNumber2,
    DayName,
    MonthNumber,
    MonthNumber2,
    MonthName,
    Year2,
    Year4,
    Hour,
    Hour2,
    Hour12,
    Hour12Two,
    Minute,
    Minute2,
    Second,
    Second2,
    DayHalf,
};

// The length of the run of equal characters that starts at i, which must be inside the format. It
// is at least 1, so a loop that steps by it moves on.
qsizetype repeatCount(const QString &format, qsizetype i)
{
    qsizetype j = i + 1;
    while (j < format.size() && format.at(j) == format.at(i))
        ++j;
    return j - i;
}

// Quoted text as QLocale reads it: 'text' is the text, '' a quote, also inside quotes.
QString quotedText(const QString &format, qsizetype *index)
{
    // On entry the index is at the opening quote, on return behind the closing one, or at the end
    // of the format when the quote is not closed. In "d 'de' MMM" it goes from 2 to 6 and the text
    // is "de".
    qsizetype &i = *index;
    ++i;
    if (i == format.size())
        return {};
    if (format.at(i) == QLatin1Char('\'')) {
        ++i;
        return QStringLiteral("'");
    }
    QString result;
    while (i < format.size()) {
        if (format.at(i) == QLatin1Char('\'')) {
            if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('\'')) {
                result.append(QLatin1Char('\''));
                i += 2;
                continue;
            }
            break;
        }
        result.append(format.at(i++));
    }
    if (i < format.size())
        ++i;
    return result;
}

// Whether hours are written on the 12-hour clock: an 'a' or 'A' outside quotes anywhere.
bool hasDayHalf(const QString &format)
{
    for (qsizetype i = 0; i < format.size();) {
        if (format.at(i) == QLatin1Char('\'')) {
            // Called only to move the index past the quoted text, so that an 'a' in a quoted word
            // does not switch the clock.
            quotedText(format, &i);
            continue;
        }
        if (format.at(i).toLower() == QLatin1Char('a'))
            return true;
        ++i;
    }
    return false;
}

// Gathers a text in a buffer on the stack and adds it to the QString in one step: a QString
// checks its capacity on every single character.
class TextBuffer
{
public:
    explicit TextBuffer(QString &text) : m_text(text) {}
    // The QString is complete only once the buffer is destroyed; whoever reads it must wait for
    // the end of the buffer's scope.
    ~TextBuffer() { flush(); }

    void append(QStringView part)
    {
        // Flushing comes before the test for an oversized part, so that text already gathered
        // stays in front of a part that is appended directly.
        if (m_used + part.size() > kSize)
            flush();
        if (part.size() > kSize) {
            m_text.append(part);
            return;
        }
        std::copy(part.begin(), part.end(), m_chars + m_used);
        m_used += part.size();
    }

    // At least width digits (up to four), zeros in front.
    void appendDigits(int value, int width)
    {
        // Room for the longest number is made up front; the writes below are not checked again.
        // The value must not be negative, the width must not exceed 4, and of a longer number only
        // the last four digits would be written.
        if (m_used + 4 > kSize)
            flush();
        char16_t digits[4];
        int count = 0;
        // Digits come out lowest first, are padded, and are then copied backwards: 7 with width 2
        // gathers '7', '0' and writes "07". The loop runs at least once, so 0 gives "0".
        do {
            digits[count++] = char16_t(u'0' + value % 10);
            value /= 10;
        } while (value > 0 && count < 4);
        while (count < width)
            digits[count++] = u'0';
        while (count > 0)
            m_chars[m_used++] = QChar(digits[--count]);
    }

private:
    void flush()
    {
        m_text.append(m_chars, m_used);
        m_used = 0;
    }

    static constexpr qsizetype kSize = 64;
    QString &m_text;
    QChar m_chars[kSize];
    qsizetype m_used = 0;
};

// Dates and times that take every field through its short and long forms: single and double
// digits, each month and weekday, both halves of the day and the hours 0, 12 and 13.
const QList<QDate> &sampleDates()
{
    static const QList<QDate> dates = [] {
        QList<QDate> list;
        for (int month = 1; month <= 12; ++month)
            list.append(QDate(1975 + month * 11, month, month * 2 + 4));
        for (int day = 1; day <= 7; ++day)
            list.append(QDate(2000 + day, 1, day));
        list.append(
            {QDate(1980, 1, 1), QDate(2000, 2, 29), QDate(2009, 10, 31), QDate(2107, 12, 31)});
        return list;
    }();
    return dates;
}

const QList<QTime> &sampleTimes()
{
    // 0:00 and 12:00 are both 12 on the 12-hour clock but lie in different halves of the day;
    // 11:59:58 and 13:05:09 stand on either side of the change.
    static const QList<QTime> times = {
        QTime(0, 0),  QTime(0, 5, 9),   QTime(1, 0, 59), QTime(9, 59, 10),  QTime(11, 59, 58),
        QTime(12, 0), QTime(12, 30, 1), QTime(13, 5, 9), QTime(19, 45, 30), QTime(23, 59, 59)};
    return times;
}

} // namespace

// Members are initialised in the order of their declaration, so the two format strings must be
// declared before the texts and the date separator that are made from them.
LocaleFormats::LocaleFormats(const QLocale &locale)
    : m_locale(locale), m_shortDateFormat(locale.dateFormat(QLocale::ShortFormat)),
      m_longTimeFormat(withoutTimeZone(locale.timeFormat(QLocale::LongFormat))),
      m_dateText(locale, m_shortDateFormat, LocaleTextFormat::Kind::Date),
      m_timeText(locale, m_longTimeFormat, LocaleTextFormat::Kind::Time),
      m_dateSeparator(
          separatorAfterField(m_shortDateFormat, QStringLiteral("dMy"), QLatin1Char('/'))),
      m_thousandSeparator(firstChar(locale.groupSeparator())),
      m_decimalSeparator(firstChar(locale.decimalPoint()))
{
    // The formatters append the decimal separator without a test, so it must not stay null. The
    // thousand separator may: numbers are then written ungrouped.
    if (m_decimalSeparator.isNull())
        m_decimalSeparator = QLatin1Char('.');
}

void LocaleFormats::load()
{
    // The object is assigned in place, so a caller that keeps the reference from current() gets
    // the new formats with its next call.
    loadedFormats() = LocaleFormats(QLocale());
}

const LocaleFormats &LocaleFormats::current()
{
    return loadedFormats();
}

QString LocaleFormats::dateToStr(QDate date) const
{
    return m_dateText.date(date);
}

QString LocaleFormats::timeToStr(QTime time) const
{
    return m_timeText.time(time);
}

QString LocaleFormats::dateTimeToStr(const QDateTime &dateTime) const
{
    return dateTimeToStr(dateTime.date(), dateTime.time());
}

QString LocaleFormats::dateTimeToStr(QDate date, QTime time) const
{
    QString text;
    text.reserve(m_shortDateFormat.size() + m_longTimeFormat.size() + 16);
    m_dateText.appendDate(text, date);
    // Midnight is left out and only the date is written. strToDateTime() reads a date alone as
    // midnight, which matches this.
    if (time == QTime(0, 0))
        return text;
    text.append(QLatin1Char(' '));
    m_timeText.appendTime(text, time);
    return text;
}

QDate LocaleFormats::strToDate(const QString &text, bool *ok) const
{
    // Set first, so that each early return below reports failure.
    if (ok)
        *ok = false;
    const std::optional<QList<NumberGroup>> groups = numberGroups(text);
    // A text with letters may name its month. Too many or too long numbers arrive here as well and
    // fail unless the locale can read them.
    if (!groups)
        return namedMonthDate(text, ok);
    if (groups->size() < 2)
        return {};
    QString order = fieldOrder(m_shortDateFormat);
    // Two numbers are day and month in the order of the locale, in the current year: "3/4" is
    // March 4 with the order "Mdy" and April 3 with "dMy".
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
    // Ranges are not tested before this: QDate turns a month 13 or a February 30 into an invalid
    // date, which is returned as a null one.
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
    // The century the locale chose for a short year is dropped and chosen again by the rule of
    // fullYear(), so named and numeric months agree: a 1905 read from "05" becomes 2005.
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
    // A colon is accepted beside the separator of the locale. Both are escaped because they go
    // into a character class, where a '-' or ']' would have a meaning of its own.
    const QString separators = QRegularExpression::escape(QStringLiteral(":") + timeSeparator);
    const QString dayHalves = QStringLiteral("AM|PM|%1|%2")
                                  .arg(QRegularExpression::escape(m_locale.amText()),
                                       QRegularExpression::escape(m_locale.pmText()));
    // The captures are the date, hour, minute, seconds and half of the day; the last two may be
    // empty. "3/4/2005 2:07 pm" gives "3/4/2005", "2", "07", "" and "pm". The time must end the
    // text and needs a blank and a date before it.
    const QRegularExpression timeTail(
        QStringLiteral("^(.*\\S)\\s+(\\d{1,2})[%1](\\d{1,2})(?:[%1](\\d{1,2}))?(?:\\s*(%2))?$")
            .arg(separators, dayHalves),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);

    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = timeTail.match(trimmed);
    bool dateOk = false;
    // Without a time at the end the whole text must be a date. Any part that looks like a time but
    // does not fit the pattern therefore goes to strToDate() too.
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
            // With a half of the day the hour must be from 1 to 12, so "13:00 pm" is refused
            // instead of being read as 13:00.
            if (hour < 1 || hour > 12)
                return {};
            // The remainder takes 12 to 0 before the half is added: 12 am is 0, 12 pm is 12 and 2
            // pm is 14.
            hour = hour % 12 + (pm ? 12 : 0);
        }
        time = QTime(hour, numberValue(match.captured(3)), numberValue(match.captured(4)));
        // QTime refuses an hour of 24 or a minute of 60; the whole text then fails, even though
        // its date was good.
        if (!time.isValid())
            return {};
    }
    if (ok)
        *ok = true;
    return QDateTime(date, time);
}

// The QLineEdit input mask for the short date format: "dd.MM.yyyy" gives "99.99.9999;_", where the
// part behind the semicolon is the character shown for blanks. Empty when the format has no fixed
// width that digits can fill.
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
            // Letters have returned already, so this escapes digits and mask characters that stand
            // as literals; an unescaped 9 would become an input position.
            if (isMaskMeta(c) || c.isLetterOrNumber())
                mask.append(QLatin1Char('\\'));
            mask.append(c);
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        // A mask position stands for exactly one character, so only dd, MM, yy and yyyy fit.
        // "d/M/yyyy" gives no mask, as its day may take one or two.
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
    // The sign is kept apart, so that the grouping counts digits only: -1234.5 becomes "1234.50"
    // and then "-1,234.50" with English separators.
    const QString fixed = QString::number(std::fabs(value), 'f', 2);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString text;
    text.reserve(fixed.size() + fixed.size() / 3 + 1);
    // A small negative value that rounds to zero, such as -0.001, gets no minus sign.
    if (value < 0 && fixed != QLatin1String("0.00"))
        text.append(QLatin1Char('-'));
    appendGrouped(text, QStringView(fixed).left(point), m_thousandSeparator);
    text.append(m_decimalSeparator);
    text.append(QStringView(fixed).mid(point + 1));
    return text;
}

// Writes value / 2^unitBits with two decimals. Values or shifts outside the range of the
// whole-number way go through formatFloat2(), which also handles the sign.
QString LocaleFormats::formatUnits2(qint64 value, int unitBits) const
{
    // Below 2^53 the quotient is exact in a double, and its two decimals, halves rounded up, are
    // those of the whole numbers here.
    if (value < 0 || value >= (qint64(1) << 53) || unitBits < 1 || unitBits > 30)
        return formatFloat2(std::ldexp(double(value), -unitBits));
    // Below 2^53 the product stays below 2^60 and cannot overflow. Half a divisor is added before
    // the shift to round: 1536 with 10 bits gives (153600 + 512) >> 10 = 150, written "1.50"; 1
    // with 3 bits gives (100 + 4) >> 3 = 13, written "0.13". The shift by unitBits - 1 is why at
    // least one bit is required.
    const qint64 hundredths = (value * 100 + (qint64(1) << (unitBits - 1))) >> unitBits;
    char16_t whole[20];
    qsizetype count = 0;
    // The test of count makes a value below one write its "0". The digits arrive lowest first and
    // are reversed afterwards.
    for (qint64 rest = hundredths / 100; count == 0 || rest > 0; rest /= 10)
        whole[count++] = char16_t(u'0' + rest % 10);
    std::reverse(whole, whole + count);
    QString text;
    text.reserve(count + count / 3 + 8); // room for a unit after it
    appendGrouped(text, QStringView(whole, count), m_thousandSeparator);
    text.append(m_decimalSeparator);
    text.append(QChar(char16_t(u'0' + hundredths % 100 / 10)));
    text.append(QChar(char16_t(u'0' + hundredths % 10)));
    return text;
}

QString LocaleFormats::formatGeneral(double value) const
{
    if (const std::optional<QString> text = nonFiniteText(value))
        return *text;
    // Negative zero compares equal to 0 as well and so loses its sign.
    if (value == 0)
        return QStringLiteral("0");
    // "d.ddddddddddddddde+XX": 15 significant digits and the decimal exponent.
    const QString scientific = QString::number(std::fabs(value), 'e', 14);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    // The exponent is read after rounding to 15 digits, so a value just below 10^15 that rounds up
    // to it counts as 10^15. For 1234.5 the exponent is 3 and the digits, without their trailing
    // zeros, are "12345".
    const int exponent = scientific.mid(e + 1).toInt();
    QString digits = scientific.left(e).remove(QLatin1Char('.'));
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    // Fixed notation covers exponents from -4 to 14: 0.0001 is written out, 0.00001 becomes "1E-5"
    // and 1.5e20 becomes "1.5E20". No thousand separators are used in either form.
    if (exponent >= 15 || exponent < -4) {
        QString mantissa = digits.left(1);
        if (digits.size() > 1)
            mantissa += m_decimalSeparator + digits.mid(1);
        return sign + mantissa + QLatin1Char('E') + QString::number(exponent);
    }
    QString whole;
    QString fraction;
    if (exponent >= 0) {
        // Trailing zeros cut off above are put back where they belong to the whole part: 1200 has
        // the digits "12" and exponent 3, and is padded to "1200".
        whole = digits.left(exponent + 1).leftJustified(exponent + 1, QLatin1Char('0'));
        fraction = digits.mid(exponent + 1);
    } else {
        whole = QStringLiteral("0");
        // Zeros between the point and the first digit: 0.05 has the digit "5" and exponent -2, so
        // one zero goes in front.
        fraction = QString(-exponent - 1, QLatin1Char('0')) + digits;
    }
    return sign + whole + (fraction.isEmpty() ? QString() : m_decimalSeparator + fraction);
}

LocaleTextFormat::LocaleTextFormat(const QLocale &locale, const QString &format, Kind kind)
    : m_locale(locale), m_format(format), m_kind(kind)
{
    m_compiled = compile();
    // What is made here must be what QLocale makes; a locale that writes a field otherwise
    // (other digits, other names) keeps QLocale's texts.
    if (m_compiled && m_kind == Kind::Date) {
        for (const QDate &sample : sampleDates()) {
            QString text;
            appendPieces(text, sample, QTime());
            m_compiled = m_compiled && text == m_locale.toString(sample, m_format);
        }
    }
    if (m_compiled && m_kind == Kind::Time) {
        for (const QTime &sample : sampleTimes()) {
            QString text;
            appendPieces(text, QDate(), sample);
            m_compiled = m_compiled && text == m_locale.toString(sample, m_format);
        }
    }
    // compile() may give up halfway and leave pieces behind. With m_compiled false, appendDate()
    // and appendTime() go to QLocale each time.
    if (!m_compiled)
        m_pieces.clear();
}

// Reads the format as QLocale::toString() does: runs of one letter are a field, quoted text
// and every other character are written as they stand. Date formats know d, M and y, time
// formats h, H, m, s and the AM/PM marks; the letters of the other kind are literals there.
bool LocaleTextFormat::compile()
{
    // TextBuffer writes the digits 0 to 9 only, so a locale with other digits is left to QLocale.
    if (m_locale.zeroDigit() != QLatin1String("0"))
        return false;
    // Decided from the whole format before the first field, because an AM/PM mark behind the hour
    // changes the hour too.
    const bool twelveHours = m_kind == Kind::Time && hasDayHalf(m_format);
    auto add = [this](TextField field) {
        m_pieces.append(Piece{field, {}, {}});
    };
    auto addText = [this](const QString &text) {
        if (text.isEmpty())
            return;
        // Neighbouring literals are joined, so the ". " of "d. M" is one piece and not two.
        if (!m_pieces.isEmpty() && m_pieces.last().field == Literal)
            m_pieces.last().text.append(text);
        else
            m_pieces.append(Piece{Literal, text, {}});
    };
    for (qsizetype i = 0; i < m_format.size();) {
        const QChar c = m_format.at(i);
        if (c == QLatin1Char('\'')) {
            addText(quotedText(m_format, &i));
            continue;
        }
        qsizetype repeat = repeatCount(m_format, i);
        bool used = false;
        if (m_kind == Kind::Date) {
            switch (c.unicode()) {
            case 'y':
                // A single y is no field and is written as a letter. A run of three gives Year2
                // and a run of five Year4; the y left over is met again in the next round and
                // becomes a literal.
                if (repeat >= 2) {
                    used = true;
                    repeat = repeat >= 4 ? 4 : 2;
                    add(repeat == 4 ? Year4 : Year2);
                }
                break;
            case 'M':
            case 'd': {
                used = true;
                // A longer run is cut to four letters; the rest is read as a new field in the next
                // round.
                repeat = qMin<qsizetype>(repeat, 4);
                const bool month = c == QLatin1Char('M');
                if (repeat <= 2) {
                    add(TextField(month ? (repeat == 1 ? MonthNumber : MonthNumber2)
                                        : (repeat == 1 ? DayNumber : DayNumber2)));
                    break;
                }
                // Names as QLocale writes them for this field alone.
                const QString field(repeat, c);
                QStringList names;
                // January 1, 2001 was a Monday, so day n of that month has weekday n, and the
                // names lie in the order in which appendPieces() looks them up with dayOfWeek() -
                // 1.
                for (int n = 1; n <= (month ? 12 : 7); ++n) {
                    names.append(month ? m_locale.toString(QDate(2001, n, 1), field)
                                       : m_locale.toString(QDate(2001, 1, n), field));
                }
                m_pieces.append(Piece{DayName, {}, names});
                if (month)
                    m_pieces.last().field = MonthName;
                break;
            }
            default:
                break;
            }
        } else {
            switch (c.unicode()) {
            case 'h':
            case 'H':
            case 'm':
            case 's': {
                used = true;
                repeat = qMin<qsizetype>(repeat, 2);
                const bool two = repeat == 2;
                if (c == QLatin1Char('h') && twelveHours)
                    add(two ? Hour12Two : Hour12);
                else if (c == QLatin1Char('h') || c == QLatin1Char('H'))
                    add(two ? Hour2 : Hour);
                else if (c == QLatin1Char('m'))
                    add(two ? Minute2 : Minute);
                else
                    add(two ? Second2 : Second);
                break;
            }
            case 'a':
            case 'A': {
                // "AP" and "A" in capitals, "ap" and "a" in small letters, "Ap" and "aP" as the
                // locale writes them.
                used = true;
                const bool pair =
                    i + 1 < m_format.size() && m_format.at(i + 1).toLower() == QLatin1Char('p');
                repeat = pair ? 2 : 1;
                const bool upper = c == QLatin1Char('A');
                const bool asWritten = pair && m_format.at(i + 1).isUpper() != upper;
                const QString am = m_locale.amText();
                const QString pm = m_locale.pmText();
                QStringList names{am, pm};
                if (!asWritten)
                    names = upper ? QStringList{am.toUpper(), pm.toUpper()}
                                  : QStringList{am.toLower(), pm.toLower()};
                m_pieces.append(Piece{DayHalf, {}, names});
                break;
            }
            case 'z':
            case 't':
                // Milliseconds and time zones have no piece, so one such letter outside quotes
                // leaves the whole format to QLocale.
                return false;
            default:
                break;
            }
        }
        if (!used)
            addText(QString(repeat, c));
        // By now repeat is the length actually used, which may be shorter than the run.
        i += repeat;
    }
    return true;
}

void LocaleTextFormat::appendPieces(QString &text, QDate date, QTime time) const
{
    // Callers pass an empty date for a time format and an empty time for a date format. That is
    // harmless because compile() makes only pieces of its own kind, so the fields of the empty one
    // are not written.
    int year = 0;
    int month = 0;
    int day = 0;
    if (date.isValid())
        date.getDate(&year, &month, &day);
    const int hour = time.hour();
    TextBuffer buffer(text);
    for (const Piece &piece : m_pieces) {
        switch (piece.field) {
        case Literal:
            buffer.append(piece.text);
            break;
        case DayNumber:
        case DayNumber2:
            buffer.appendDigits(day, piece.field == DayNumber2 ? 2 : 1);
            break;
        case DayName:
            buffer.append(piece.choices.at(date.dayOfWeek() - 1));
            break;
        case MonthNumber:
        case MonthNumber2:
            buffer.appendDigits(month, piece.field == MonthNumber2 ? 2 : 1);
            break;
        case MonthName:
            buffer.append(piece.choices.at(month - 1));
            break;
        case Year2:
            buffer.appendDigits(year % 100, 2);
            break;
        case Year4:
            buffer.appendDigits(year, 4);
            break;
        case Hour:
        case Hour2:
            buffer.appendDigits(hour, piece.field == Hour2 ? 2 : 1);
            break;
        case Hour12:
        case Hour12Two: {
            // Hour 0 is written as 12, 12 stays 12 and 13 becomes 1.
            const int twelve = hour > 12 ? hour - 12 : (hour == 0 ? 12 : hour);
            buffer.appendDigits(twelve, piece.field == Hour12Two ? 2 : 1);
            break;
        }
        case Minute:
        case Minute2:
            buffer.appendDigits(time.minute(), piece.field == Minute2 ? 2 : 1);
            break;
        case Second:
        case Second2:
            buffer.appendDigits(time.second(), piece.field == Second2 ? 2 : 1);
            break;
        case DayHalf:
            buffer.append(piece.choices.at(hour < 12 ? 0 : 1));
            break;
        default:
            break;
        }
    }
}

void LocaleTextFormat::appendDate(QString &text, QDate date) const
{
    // Years of other than four digits are written by QLocale (signs, widths).
    if (m_compiled && date.isValid() && date.year() >= 1000 && date.year() <= 9999)
        appendPieces(text, date, QTime());
    else
        text.append(m_locale.toString(date, m_format));
}

void LocaleTextFormat::appendTime(QString &text, QTime time) const
{
    // An invalid time has -1 for its hour, which appendDigits() cannot write.
    if (m_compiled && time.isValid())
        appendPieces(text, QDate(), time);
    else
        text.append(m_locale.toString(time, m_format));
}

QString LocaleTextFormat::date(QDate date) const
{
    QString text;
    text.reserve(m_format.size() + 16);
    appendDate(text, date);
    return text;
}

QString LocaleTextFormat::time(QTime time) const
{
    QString text;
    text.reserve(m_format.size() + 16);
    appendTime(text, time);
    return text;
}
