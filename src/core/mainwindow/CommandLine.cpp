/*
 * Interprets the program's parameters: finds switches, reads whole numbers strictly and works out
 * a start delay. StartsMinimizedRun joins the pieces: FindParamIndex locates the words,
 * DelayArgument picks the countdown word and ParseStartDelay decides whether it asks for a
 * countdown. The results depend on the arguments alone.
 */
#include "core/mainwindow/CommandLine.h"

#include <limits>

namespace {

QString dropLeadingDash(const QString &word)
{
    return word.startsWith(QLatin1Char('-')) ? word.mid(1) : word;
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool matchesSwitch(const QString &parameter, const QString &name)
{
    const QString word = dropLeadingDash(parameter);
    if (word.compare(name, Qt::CaseInsensitive) == 0)
        return true;
    // For the name MIN, both m and -Min match, but mi does not.
    if (!name.isEmpty() && word.compare(name.left(1), Qt::CaseInsensitive) == 0)
        return true;
    return name.startsWith(QLatin1Char('D'), Qt::CaseInsensitive)
           && ParseRunTimeInteger(word.mid(1)).has_value();
}

} // namespace

int FindParamIndex(const QStringList &parameters, const QString &name)
{
    // The search starts past the program's path, so a found index is at least 1 and callers can
    // test for > 0.
    for (int i = 1; i < parameters.size(); ++i) {
        if (matchesSwitch(parameters[i], name))
            return i;
    }
    return -1;
}

std::optional<int> ParseRunTimeInteger(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    }
    const QString digits = text.mid(i);
    if (digits.isEmpty())
        return std::nullopt;
    for (QChar c : digits) {
        // isDigit also accepts digits of other scripts, hence the limit to ASCII. Checking each
        // character also keeps toLongLong from accepting a second sign or a 0x prefix.
        const bool ok = base == 10 ? c.isDigit() && c.unicode() < 128
                                   : QStringLiteral("0123456789abcdefABCDEF").contains(c);
        if (!ok)
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    // The sign is applied before the range check, so -$80000000 gives the lowest int while
    // $80000000 is refused.
    const qlonglong signedValue = negative ? -value : value;
    if (signedValue < std::numeric_limits<int>::min()
        || signedValue > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(signedValue);
}

QString DelayArgument(const QStringList &parameters)
{
    const int index = FindParamIndex(parameters, QStringLiteral("D"));
    // "_" does not begin with D, so ParseStartDelay takes it as no countdown.
    return index > 0 ? parameters[index].left(5) : QStringLiteral("_");
}

bool StartsMinimizedRun(const QStringList &parameters)
{
    return FindParamIndex(parameters, QStringLiteral("AUTORUN")) > 0
           && FindParamIndex(parameters, QStringLiteral("MIN")) > 0
           && !ParseStartDelay(DelayArgument(parameters)).countdown;
}

StartDelay ParseStartDelay(const QString &argument)
{
    StartDelay delay;
    const QString word = dropLeadingDash(argument);
    if (word.isEmpty() || word[0].toUpper() != QLatin1Char('D'))
        return delay;
    delay.countdown = true;
    // Letters are skipped and at most five other characters kept: D010 gives the text 010 and 10
    // seconds, while a bare D is a countdown without seconds.
    for (qsizetype i = 1; i < word.size() && delay.secondsText.size() < 5; ++i) {
        if (!isAsciiLetter(word[i]) && !word[i].isLetter())
            delay.secondsText += word[i];
    }
    delay.seconds = ParseRunTimeInteger(delay.secondsText);
    return delay;
}

bool IsBatchListParameter(const QString &parameter)
{
    return parameter.contains(QLatin1String(".SNC"), Qt::CaseInsensitive);
}

QString MapMachinePath(const QString &path, const QString &machineName, QChar listDrive)
{
    // The name must first occur at index 1, in the same case. For \NAME\SHARE\DIR and NAME, mid(5)
    // leaves \SHARE\DIR to follow the drive.
    if (machineName.isEmpty() || path.indexOf(machineName) != 1)
        return path;
    return QString(listDrive) + QLatin1Char(':') + path.mid(1 + machineName.size());
}
