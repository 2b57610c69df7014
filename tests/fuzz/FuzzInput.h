#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

// The fuzz input as a file the reader under test opens, in a folder of this process alone.
inline QString WriteFuzzInputFile(const uint8_t *data, size_t size, const QString &name)
{
    const QString folder =
        QDir::tempPath() + QStringLiteral("/kvfuzz-%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}
