#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The built program started as a scheduler starts it, with a home folder and a copy of the
// program of its own, so its settings and logs stay in a temporary folder.
class ProgramProcess
{
public:
    ProgramProcess();

    QString home() const { return m_base.filePath(QStringLiteral("home")); }
    QString bin() const { return m_base.filePath(QStringLiteral("bin")); }
    void writeSettings(const QByteArray &iniText);
    // Sets a variable of the program's environment (LC_ALL, for example).
    void setEnvironment(const QString &name, const QString &value);
    // Runs the program as the unprivileged user "nobody" from now on (permissions do not bind
    // root); the whole folder is given to that user. False when that cannot be done.
    bool runAsNobody();
    static constexpr unsigned kNobody = 65534;

    struct Result
    {
        int exitCode = -1;
        bool crashed = false;
        QByteArray standardError;
    };
    // Starts the program with the arguments and waits for its end.
    Result run(const QStringList &arguments);
    // Starts the program and returns without waiting; the caller owns the process.
    class QProcess *start(const QStringList &arguments);

    // The sync log and the error log of the last runs, as text.
    QString log() const;
    QString errorLog() const;

    static void writeFile(const QString &path, const QByteArray &bytes, const QDateTime &time);
    static QByteArray readFile(const QString &path);

private:
    QTemporaryDir m_base;
    QProcessEnvironment m_environment;
    bool m_asNobody = false;
};
