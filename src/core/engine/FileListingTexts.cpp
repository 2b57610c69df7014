/*
 * Turns DOS stamps into date and time texts, changes the case of ASCII letters, and completes
 * attribute letters that a listing left pending. The stamp functions decode first and format only
 * when that succeeds; ReportStampText alone replaces a failure with a blank.
 */
#include "core/engine/FileListingTexts.h"

#include "core/engine/FileData.h"
#include "core/engine/PathRoutines.h"
#include "platform/dosfs/DosAttributes.h"

#include "platform/dosfs/DosNameFold.h"
#include "platform/dosfs/DosTime.h"
#include "platform/dosfs/LocaleFormats.h"

std::optional<QString> StampDateTimeText(qint32 stamp)
{
    QDate date;
    QTime time;
    if (!DosFs::dosToDateAndTime(stamp, &date, &time))
        return std::nullopt;
    return LocaleFormats::current().dateTimeToStr(date, time);
}

QString ReportStampText(qint32 stamp)
{
    return StampDateTimeText(stamp).value_or(QStringLiteral(" "));
}

std::optional<QString> StampDateText(qint32 stamp)
{
    QDate date;
    QTime time;
    if (!DosFs::dosToDateAndTime(stamp, &date, &time))
        return std::nullopt;
    return LocaleFormats::current().dateToStr(date);
}

std::optional<QString> StampTimeText(qint32 stamp)
{
    QDate date;
    QTime time;
    if (!DosFs::dosToDateAndTime(stamp, &date, &time))
        return std::nullopt;
    return LocaleFormats::current().timeToStr(time);
}

QString AsciiUpper(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        // Letters outside a to z stay as they are and the length never changes, whereas
        // QString::toUpper would turn one sharp s into two letters.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return result;
}

QString AsciiLower(const QString &text)
{
    return FoldDosName(text);
}

QString TFileData::attrLetters() const
{
    if (!AttrPending)
        return Attr;
    // AttrLettersToFlags ignores 'd', so the folder bit is added here: "dr" gives 1 | 16 = 17.
    const int known =
        AttrLettersToFlags(Attr) | (Attr.contains(QLatin1Char('d')) ? int(DosFs::faDirectory) : 0);
    return AttrFlagsToLetters(DosFs::completeAttributes(Path + FileName, known));
}
