#pragma once

#include "UnattendedRun.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class QProcess;

// An unattended run for tests that write the whole settings file themselves, date files to the
// second and start the program without waiting (to signal it).
class ProgramProcess : public UnattendedRun
{
public:
    // The settings file's whole text, "\n" ending each line.
    void writeSettings(const QByteArray &iniText);
    // Runs the program as the unprivileged user "nobody" from now on (permissions do not bind
    // root). False when that cannot be done.
    bool runAsNobody() { return handTo(QStringLiteral("nobody")); }

    struct Result
    {
        int exitCode = -1;
        bool crashed = false;
        QByteArray standardError;
    };
    Result run(const QStringList &arguments);
    // Starts the program and returns without waiting; the caller owns the process.
    QProcess *start(const QStringList &arguments);

    QString log() const { return syncLog(); }

    static void writeFile(const QString &path, const QByteArray &bytes, const QDateTime &time);
    static QByteArray readFile(const QString &path);
};
