#pragma once

#include <QString>
#include <QtGlobal>

// Whether the target lacks room for a file: never when the free space is unknown (-1). The
// new file is written whole before it replaces an old one, so it needs room for all of it.
bool NeedsFreeSpacePrompt(qint64 size, qint64 freeSpace);
// The bytes an ordinary user may still write on the file system of a host folder (the target
// folder's own, which may be another than its drive root's); -1 when it cannot be measured.
qint64 FreeSpaceOfFolder(const QString &hostFolder);
