#pragma once

#include <QByteArray>
#include <QString>

// The program's text files are UTF-8; files the Windows version wrote are Windows-1252.

// True when the bytes form valid UTF-8 (a leading byte order mark included).
bool isValidUtf8(const QByteArray &bytes);

// Every byte maps to one character; the five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, as Windows does.
QString decodeWindows1252(const QByteArray &bytes);

// UTF-8 (without a leading byte order mark) when the bytes are valid UTF-8, else Windows-1252.
QString decodeText(const QByteArray &bytes);

// UTF-8 without a byte order mark.
QByteArray encodeText(const QString &text);
