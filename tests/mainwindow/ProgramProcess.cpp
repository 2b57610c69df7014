#include "ProgramProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <memory>

#include <unistd.h>

#include <gtest/gtest.h>

ProgramProcess::ProgramProcess() : m_environment(QProcessEnvironment::systemEnvironment())
{
    QDir().mkpath(home());
    QDir().mkpath(bin());
    if (!QFile::copy(QStringLiteral(KORAVINE_BINARY), bin() + QStringLiteral("/koravine")))
        ADD_FAILURE() << "cannot copy the program";
    QFile::setPermissions(bin() + QStringLiteral("/koravine"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_environment.insert(QStringLiteral("HOME"), home());
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/.local/share"));
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
}

void ProgramProcess::writeSettings(const QByteArray &iniText)
{
    QFile settings(bin() + QStringLiteral("/KV30.INI"));
    if (!settings.open(QIODevice::WriteOnly)
        || settings.write(QByteArray(iniText).replace("\n", "\r\n")) < 0)
        ADD_FAILURE() << "cannot write the settings file";
}

void ProgramProcess::setEnvironment(const QString &name, const QString &value)
{
    m_environment.insert(name, value);
}

bool ProgramProcess::runAsNobody()
{
    if (::geteuid() != 0)
        return false;
    const QString base = m_base.path();
    if (QProcess::execute(QStringLiteral("chown"),
                          {QStringLiteral("-R"), QStringLiteral("%1:%1").arg(kNobody), base})
        != 0)
        return false;
    m_asNobody = true;
    return true;
}

QProcess *ProgramProcess::start(const QStringList &arguments)
{
    auto *program = new QProcess;
    program->setProcessEnvironment(m_environment);
    if (m_asNobody) {
        QStringList wrapped{QStringLiteral("--reuid=%1").arg(kNobody),
                            QStringLiteral("--regid=%1").arg(kNobody),
                            QStringLiteral("--clear-groups"), QStringLiteral("--"),
                            bin() + QStringLiteral("/koravine")};
        program->start(QStringLiteral("setpriv"), wrapped + arguments);
    } else {
        program->start(bin() + QStringLiteral("/koravine"), arguments);
    }
    program->waitForStarted();
    return program;
}

ProgramProcess::Result ProgramProcess::run(const QStringList &arguments)
{
    std::unique_ptr<QProcess> program(start(arguments));
    Result result;
    if (!program->waitForFinished(60000)) {
        ADD_FAILURE() << "the program did not end";
        program->kill();
        program->waitForFinished();
    }
    result.crashed = program->exitStatus() != QProcess::NormalExit;
    result.exitCode = program->exitCode();
    result.standardError = program->readAllStandardError();
    return result;
}

QString ProgramProcess::log() const
{
    return QString::fromUtf8(readFile(bin() + QStringLiteral("/Koravine.Log")));
}

QString ProgramProcess::errorLog() const
{
    return QString::fromUtf8(readFile(bin() + QStringLiteral("/KVError.LOG")));
}

void ProgramProcess::writeFile(const QString &path, const QByteArray &bytes, const QDateTime &time)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return;
    }
    file.write(bytes);
    file.flush();
    file.setFileTime(time, QFileDevice::FileModificationTime);
}

QByteArray ProgramProcess::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
