/*
 * Creates the files and folders a test works on, and turns a failure to make one into a test
 * failure without stopping the test. A DOS path is first resolved to a host path; content goes
 * through Qt to that host path, while time and attributes go through DosFs with the DOS path. The
 * two host-path functions do without DosFs.
 */
#include "support/FileBuilder.h"

#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/DosTime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QByteArray contentOf(const FileProperties &properties)
{
    if (!properties.content.isEmpty())
        return properties.content;
    QByteArray data(properties.size, Qt::Uninitialized);
    // Fills by position, so equal sizes give equal bytes: size 28 gives a to z, then a and b.
    for (qint64 i = 0; i < properties.size; ++i)
        data[i] = char('a' + i % 26);
    return data;
}

} // namespace

QString makeFile(const QString &dosPath, const FileProperties &properties)
{
    const QString path = DosFs::resolveForWrite(dosPath);
    if (path.isEmpty()) {
        ADD_FAILURE() << "no host path for " << dosPath.toStdString();
        return {};
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    const QByteArray data = contentOf(properties);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return {};
    }
    // Closing writes out what Qt still buffers; done after the time was set, it would move the
    // modification time again.
    file.close();
    if (properties.time && !DosFs::fileSetDate(dosPath, *properties.time))
        ADD_FAILURE() << "cannot set the time of " << path.toStdString();
    if (!DosFs::fileSetAttr(dosPath, properties.attr))
        ADD_FAILURE() << "cannot set the attributes of " << path.toStdString();
    return path;
}

QString makeFolder(const QString &dosPath, std::optional<int> attr)
{
    const QString path = DosFs::resolveForWrite(dosPath);
    if (path.isEmpty() || !QDir().mkpath(path)) {
        ADD_FAILURE() << "cannot make the folder " << dosPath.toStdString();
        return {};
    }
    if (attr && !DosFs::fileSetAttr(dosPath, *attr))
        ADD_FAILURE() << "cannot set the attributes of " << path.toStdString();
    return path;
}

QString writeHostFile(const QString &hostPath, const QByteArray &bytes, const QDateTime &modified)
{
    QDir().mkpath(QFileInfo(hostPath).path());
    QFile file(hostPath);
    if (!file.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write " << hostPath.toStdString();
        return hostPath;
    }
    file.write(bytes);
    // The bytes must leave Qt's buffer before the time is set, or the write at closing would
    // replace that time.
    file.flush();
    file.setFileTime(modified, QFileDevice::FileModificationTime);
    return hostPath;
}

QByteArray readHostFile(const QString &hostPath)
{
    QFile file(hostPath);
    // An empty file gives empty bytes, so it stays distinct from one that cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
