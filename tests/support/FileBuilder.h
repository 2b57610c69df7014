#pragma once

#include "platform/dosfs/DosAttributes.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// Callers name only the fields they need ({.size = 10, .attr = 33}); GCC 12 warns about the
// others even though designated initializers leave them to their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

struct FileProperties
{
    qint64 size = 0;
    QByteArray content;         // written instead of 'size' bytes when not empty
    std::optional<qint32> time; // DOS date-time; unset keeps the time of writing
    int attr = DosFs::faArchive;
};

// Makes a file at a DOS path, its folders as needed, with size or content, DOS time and
// attributes in one call; returns its host path (empty, and the test fails, when it could
// not be made).
QString makeFile(const QString &dosPath, const FileProperties &properties = {});

// Makes a file at a host path, its folders as needed, modified at the time given; returns the
// path (the test fails when the file could not be made).
QString writeHostFile(const QString &hostPath, const QByteArray &bytes, const QDateTime &modified);

// A file's bytes at a host path; "<missing>" when it cannot be read.
QByteArray readHostFile(const QString &hostPath);

// Makes a folder and its parents; attributes other than folder only when given.
QString makeFolder(const QString &dosPath, std::optional<int> attr = std::nullopt);
