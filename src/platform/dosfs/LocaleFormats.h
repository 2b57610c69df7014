#pragma once

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>

// A date or a time format of a locale, read once. Its texts are those QLocale::toString() makes
// with the same format and locale, made without reading the format again for every file a run
// lists or logs. A format with a field it does not make itself (milliseconds, a time zone), or
// a locale whose texts it does not give alike (digits of another script), is left to QLocale.
class LocaleTextFormat
{
public:
    enum class Kind { Date, Time };

    LocaleTextFormat() = default;
    LocaleTextFormat(const QLocale &locale, const QString &format, Kind kind);

    QString date(QDate date) const;
    QString time(QTime time) const;
    void appendDate(QString &text, QDate date) const;
    void appendTime(QString &text, QTime time) const;

    // Whether the texts are made here rather than by QLocale.
    bool isCompiled() const { return m_compiled; }

private:
    struct Piece
    {
        quint8 field = 0;
        QString text;        // a literal
        QStringList choices; // month, day or AM/PM names
    };

    bool compile();
    void appendPieces(QString &text, QDate date, QTime time) const;

    QLocale m_locale;
    QString m_format;
    Kind m_kind = Kind::Date;
    QList<Piece> m_pieces;
    bool m_compiled = false;
};

// The system's date, time and number formats, taken once at start-up as the program took
// them from the Windows settings. Numbers are written with ASCII digits and the locale's
// separators, grouped by three, as Delphi's formatting did.
class LocaleFormats
{
public:
    explicit LocaleFormats(const QLocale &locale);

    // Takes the formats of QLocale() (the system's locale unless a default was set).
    static void load();
    // The formats taken by the last load(); those of QLocale() at first use before any load().
    static const LocaleFormats &current();

    QString shortDateFormat() const { return m_shortDateFormat; }
    // The locale's long time format without its time-zone part.
    QString longTimeFormat() const { return m_longTimeFormat; }
    QChar dateSeparator() const { return m_dateSeparator; }
    QChar thousandSeparator() const { return m_thousandSeparator; }
    QChar decimalSeparator() const { return m_decimalSeparator; }

    QString dateToStr(QDate date) const;
    QString timeToStr(QTime time) const;
    // The date, a blank and the time; the time is left out at midnight exactly.
    QString dateTimeToStr(const QDateTime &dateTime) const;
    QString dateTimeToStr(QDate date, QTime time) const;

    // Reads a date written in the order of the short date format: day, month and year as
    // numbers with any separators between them; without a year the current year is taken.
    // A year of one or two digits is 1980-2079 (80-99 are 1980-1999, 00-79 are 2000-2079),
    // which keeps every DOS date up to 2079 unambiguous. A format that names the month
    // ("d MMM yyyy") is read with its month names. *ok is false for anything else.
    QDate strToDate(const QString &text, bool *ok = nullptr) const;
    // A date as strToDate() reads it, optionally followed by a blank and a time
    // ("13:05", "1:05:09 PM").
    QDateTime strToDateTime(const QString &text, bool *ok = nullptr) const;

    // An input mask that holds the whole short date ("99/99/9999;_" for "dd/MM/yyyy") when
    // every field of the format has a fixed number of digits; empty otherwise, and the date
    // edits then check what is typed against strToDate() instead.
    QString shortDateMask() const;

    // Two decimals and thousands separators ("1,234.50"), as Format('%.2n').
    QString formatFloat2(double value) const;
    // value / 2^unitBits as formatFloat2(std::ldexp(value, -unitBits)) writes it (byte counts in
    // KB or MB), without a text of the floating-point number in between.
    QString formatUnits2(qint64 value, int unitBits) const;
    // Up to 15 significant digits, no decimal point for a whole number and no thousands
    // separators ("512", "1.5"); scientific ("1E15", "1E-5") from 1E15 on and below 0.0001.
    QString formatGeneral(double value) const;

private:
    QDate namedMonthDate(const QString &text, bool *ok) const;

    QLocale m_locale;
    QString m_shortDateFormat;
    QString m_longTimeFormat;
    LocaleTextFormat m_dateText;
    LocaleTextFormat m_timeText;
    QChar m_dateSeparator;
    QChar m_thousandSeparator;
    QChar m_decimalSeparator;
};
