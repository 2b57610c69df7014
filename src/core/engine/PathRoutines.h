#pragma once

#include "platform/dosfs/DosAttributes.h"

#include <QString>
#include <QtGlobal>

// Text routines on DOS paths, sizes and attribute sets. None of them shortens a path.

// DOS attribute bits, as the file system reports them.
using DosFs::faArchive;
using DosFs::faDirectory;
using DosFs::faHidden;
using DosFs::faReadOnly;
using DosFs::faSystem;
using DosFs::faVolumeId;

QString AddBackslash(const QString &path);
QString ExtractParentFolder(const QString &path);
// The path up to and including its last backslash; "X:" for a drive-relative "X:NAME". A colon
// below the root is part of a name, never a drive.
QString FolderPartOf(const QString &path);
// The folder a creation works on: one backslash of a doubled pair after the drive's colon
// removed, and a trailing backslash dropped (a drive root keeps its own).
QString FolderToCreate(const QString &path);
QString ExtractUncRoot(const QString &path);
QString LastPathComponent(const QString &path);
QString RemoveSpaces(const QString &text);
QString TrimSpaces(const QString &text);
int DriveNumber(const QString &text);
bool IsFixedDrive(QChar letter);
QString FormatByteSize(qint64 bytes);
QString AttrFlagsToLetters(int value);
int AttrLettersToFlags(const QString &letters);
