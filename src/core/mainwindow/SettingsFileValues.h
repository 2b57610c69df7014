#pragma once

#include <QDate>
#include <QString>

#include <optional>

class LocaleFormats;
class ProfileFile;

// How the settings file's values read and write, apart from any window.

// 1 January 1980 00:00, the first DOS date-time.
constexpr qint32 kFirstStoredDate = 2162688;

// The key's integer; the default for a missing key, nullopt for a value that is no integer.
std::optional<int> ReadStoredInteger(const ProfileFile &profile, const QString &section,
                                     const QString &key, int defaultValue);

// An index or position: a value outside [low, high] or no integer reads the default.
int ReadIntegerInRange(const ProfileFile &profile, const QString &section, const QString &key,
                       int defaultValue, int low, int high);

// Decimal text of a count (bytes, days): digits only, at most maxValue; anything else is the
// default, so that the filters never meet text they cannot read.
QString StoredCountText(const QString &stored, const QString &defaultValue, qint64 maxValue);

// The day of a stored DOS date-time; nullopt when it is no valid DOS date and time.
std::optional<QDate> DayOfStoredDate(qint32 stamp);

// The stored form of a day at 00:00; 0 for a day outside the years 1980 to 2099.
qint32 StoredDateOfDay(QDate day);

// A date field's text (short date, optionally a time) in its stored form: 0 for a day outside
// the years 1980 to 2099, nullopt for a text that is no date.
std::optional<qint32> StoredDateOfText(const QString &text, const LocaleFormats &formats);

// The warning shown when the stored dates could not be read in "From:" mode.
QString DateResetWarning(const QString &fromText, const QString &toText);
