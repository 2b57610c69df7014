#pragma once

#include <QString>
#include <QtGlobal>

// Text routines on DOS paths, sizes and attribute sets. None of them shortens a path.

// DOS attribute bits.
enum : int {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faVolumeID = 0x08,
    faDirectory = 0x10,
    faArchive = 0x20,
};

QString AddBackslash(const QString &path);
QString ExtractParentFolder(const QString &path);
QString ExtractUncRoot(const QString &path);
QString LastPathComponent(const QString &path);
QString RemoveSpaces(const QString &text);
QString TrimSpaces(const QString &text);
int DriveNumber(const QString &text);
bool IsFixedDrive(QChar letter);
QString FormatByteSize(qint64 bytes);
QString AttrFlagsToLetters(int value);
int AttrLettersToFlags(const QString &letters);
