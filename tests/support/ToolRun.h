#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// What an outside tool (zip, unzip, zipinfo, python3) answered: its exit code, -1 when it did
// not end normally, and its output and errors together.
struct ToolResult
{
    int exitCode = -1;
    QByteArray output;
};

// Runs the tool to its end, in the folder when one is named.
inline ToolResult runTool(const QString &program, const QStringList &arguments,
                          const QString &folder = {})
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAll()};
}
