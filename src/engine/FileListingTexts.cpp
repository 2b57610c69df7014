/*
 * Turns DOS date stamps into text in the current locale's formats and changes the case of ASCII
 * letters, keeping no state between calls.
 */
#include "engine/FileListingTexts.h"

#include "platform/DosTime.h"
#include "platform/LocaleFormats.h"

std::optional<QString> StampDateTimeText(qint32 stamp)
{
    const QDateTime dateTime = DosFs::dosToDateTime(stamp);
    // A stamp that gives no valid date yields nullopt, not an empty string, so the caller chooses
    // the fallback.
    if (!dateTime.isValid())
        return std::nullopt;
    return LocaleFormats::current().dateTimeToStr(dateTime);
}

std::optional<QString> StampDateText(qint32 stamp)
{
    const QDateTime dateTime = DosFs::dosToDateTime(stamp);
    if (!dateTime.isValid())
        return std::nullopt;
    return LocaleFormats::current().dateToStr(dateTime.date());
}

std::optional<QString> StampTimeText(qint32 stamp)
{
    const QDateTime dateTime = DosFs::dosToDateTime(stamp);
    if (!dateTime.isValid())
        return std::nullopt;
    return LocaleFormats::current().timeToStr(dateTime.time());
}

QString AsciiUpper(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        // Accented and other non-ASCII letters pass unchanged; 'b' becomes 98 - 97 + 65 = 66,
        // which is 'B'.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return result;
}

QString AsciiLower(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() - 'A' + 'a');
    }
    return result;
}
