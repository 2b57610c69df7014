#pragma once

#include "core/engine/FileCopySpace.h"

#include <QString>
#include <QtGlobal>

// The outcome of a file operation, which the caller acts on.
enum TCopyResult : int {
    cpOk = 0,         // copied and verified, or the access test passed
    cpFailed = 1,     // this file failed; go on with the next one
    cpIgnored = 2,    // Ignore at the access test; next file
    cpSkipFolder = 3, // skip the rest of this folder pair
    cpAbort = 4,      // give up
};

// The stop poll's granularity in bytes on the slowest media. Blocks are longer where the
// medium is fast, so that the poll comes about as often in time (see BlockPacer).
constexpr qint64 CopyBufferSize = 8192;

// Copies one file from the source folder into the target folder (either with or without a
// trailing backslash); size, time and attr (DOS bits) are the source's as listed. The bytes
// go into a temporary file beside the target, which gets the source's time, permissions and
// attributes and then replaces the target in one step: a copy that is stopped or fails
// leaves an existing target exactly as it was. With "Read Only" checked a read-only target
// may be replaced; without it, it may not.
// targetName, when given, is the name the target has (it differs from fileName only in case,
// on a medium that ignores case): the copy replaces the file under that name.
TCopyResult CopyFileToTarget(const QString &fileName, const QString &sourceFolder,
                             const QString &targetFolder, qint64 size, qint32 time, int attr,
                             const QString &targetName = {});

// The access test before a file is used (mode 0 read, 1 write): cpOk, or what the user
// chose at the "File Access Error:" prompt (cpAbort, cpIgnored; cpOk when the prompt was
// closed). The program's own logs and file are answered Ignore without a dialog.
TCopyResult CheckFileAccess(const QString &fileName, int mode);
