/*
 * Adapts the unattended run for tests: settings text becomes a file below bin(), and a finished
 * run's special exit codes become a test failure or a crash flag.
 */
#include "ProgramProcess.h"

#include "support/FileBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

void ProgramProcess::writeSettings(const QByteArray &iniText)
{
    QFile settings(bin() + QStringLiteral("/KV30.INI"));
    // replace() edits in place, hence the copy; text already holding "\r\n" would end up with
    // "\r\r\n".
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || settings.write(QByteArray(iniText).replace("\n", "\r\n")) < 0)
        ADD_FAILURE() << "cannot write the settings file";
}

QProcess *ProgramProcess::start(const QStringList &arguments)
{
    return UnattendedRun::start(arguments).release();
}

ProgramProcess::Result ProgramProcess::run(const QStringList &arguments)
{
    const UnattendedRun::Result ran = UnattendedRun::run(arguments);
    if (ran.exitCode == -1)
        ADD_FAILURE() << "the program did not end";
    Result result;
    // A crash leaves -2 in exitCode as well; -1 does not count as one.
    result.crashed = ran.exitCode == -2;
    result.exitCode = ran.exitCode;
    result.standardError = ran.standardError.toLocal8Bit();
    return result;
}

void ProgramProcess::writeFile(const QString &path, const QByteArray &bytes, const QDateTime &time)
{
    writeHostFile(path, bytes, time);
}

QByteArray ProgramProcess::readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
