/*
 * Checks values from the settings file and converts dates to and from their stored form. A number
 * that fails its check gives the caller's default or, in ReadStoredInteger, nullopt. Dates are
 * stored only for the years kFirstYear to kLastYear; 0 stands for a day outside them.
 */
#include "core/mainwindow/SettingsFileValues.h"

#include "platform/dosfs/DosTime.h"
#include "platform/dosfs/LocaleFormats.h"
#include "platform/dosfs/ProfileFile.h"

namespace {

constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2099;

bool isDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

std::optional<int> ReadStoredInteger(const ProfileFile &profile, const QString &section,
                                     const QString &key, int defaultValue)
{
    if (!profile.valueExists(section, key))
        return defaultValue;
    // Only a value that is an integer reads the same under two different defaults.
    const int value = profile.readInteger(section, key, 0);
    // Text such as abc comes back as 0 and then as 1, while 7 comes back as 7 both times. A
    // missing key was answered above, so nullopt means a value that is present but no integer.
    if (value != profile.readInteger(section, key, 1))
        return std::nullopt;
    return value;
}

int ReadIntegerInRange(const ProfileFile &profile, const QString &section, const QString &key,
                       int defaultValue, int low, int high)
{
    const int value = profile.readInteger(section, key, defaultValue);
    // A value out of range is replaced, not clamped: with 0 to 2 and the default 1, a stored 5
    // gives 1. The default itself is not checked.
    return value < low || value > high ? defaultValue : value;
}

QString StoredCountText(const QString &stored, const QString &defaultValue, qint64 maxValue)
{
    // toULongLong alone would also accept a plus sign or surrounding blanks.
    if (!isDigits(stored))
        return defaultValue;
    bool ok = false;
    const qulonglong value = stored.toULongLong(&ok);
    // maxValue must not be negative, as the cast would make it a huge limit.
    if (!ok || value > qulonglong(maxValue))
        return defaultValue;
    // The text is returned as it stands, so 007 keeps its zeros.
    return stored;
}

std::optional<QDate> DayOfStoredDate(qint32 stamp)
{
    const QDateTime dateTime = DosFs::dosToDateTime(stamp);
    if (!dateTime.isValid())
        return std::nullopt;
    return dateTime.date();
}

qint32 StoredDateOfDay(QDate day)
{
    if (!day.isValid() || day.year() < kFirstYear || day.year() > kLastYear)
        return 0;
    return DosFs::dateTimeToDos(QDateTime(day, QTime(0, 0), Qt::LocalTime));
}

// Gives nullopt for text that is no date, 0 for a year out of range, and otherwise a stamp that,
// unlike StoredDateOfDay's, keeps the time of day.
std::optional<qint32> StoredDateOfText(const QString &text, const LocaleFormats &formats)
{
    bool ok = false;
    const QDateTime dateTime = formats.strToDateTime(text, &ok);
    if (!ok || !dateTime.isValid())
        return std::nullopt;
    const int year = dateTime.date().year();
    if (year < kFirstYear || year > kLastYear)
        return 0;
    return DosFs::dateTimeToDos(dateTime);
}

QString DateResetWarning(const QString &fromText, const QString &toText)
{
    return QStringLiteral("For compatibility reasons, dates are now being stored as integers in "
                          "the INI file.\n\nUpdating To-From dates to: ")
           + fromText + QStringLiteral(" and ") + toText
           + QStringLiteral(" respectively.\n\nPlease verify To-From dates being used in the File "
                            "Options screen.");
}
