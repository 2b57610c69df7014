#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The command-line grammar. The parameter list holds the program's own path at index 0.

// The number of the first parameter that names the switch, or -1. A word matches without
// regard to ASCII case, with one leading "-" dropped, when it equals the name or its first
// letter; for a name beginning with "D", also any word whose text from its second character
// on is a whole number (D30, -d5).
int FindParamIndex(const QStringList &parameters, const QString &name);

// A whole number in the run time's syntax: optional leading blanks, an optional sign, then
// decimal digits or "$" and hexadecimal digits, nothing after them.
std::optional<int> ParseRunTimeInteger(const QString &text);

// The countdown argument: the "D" parameter cut to its first five characters, "_" when none.
QString DelayArgument(const QStringList &parameters);

struct StartDelay
{
    bool countdown = false;     // a countdown was asked for
    QString secondsText;        // the collected figures, shown as they are ("010")
    std::optional<int> seconds; // empty when secondsText is no whole number
};
// What a countdown argument asks for.
StartDelay ParseStartDelay(const QString &argument);

// An unattended run that stays minimized from its start: AUTORUN and MIN without a countdown
// (the countdown's window shows the main window beside it).
bool StartsMinimizedRun(const QStringList &parameters);

// A first parameter naming a batch list file.
bool IsBatchListParameter(const QString &parameter);

// A folder parameter on the configured network machine read on a folder list's drive:
// \NAME\SHARE\DIR as X:\SHARE\DIR.
QString MapMachinePath(const QString &path, const QString &machineName, QChar listDrive);
