#pragma once

#include <QByteArray>
#include <QString>

// The password file "Koravine.PWL" in the program's folder: one line, the scrambled password
// and CR LF. A scrambled password holding a byte that a line cannot carry is stored escaped
// (docs/password-storage.md).

// The file's whole content for a scrambled password.
QByteArray PasswordFileBytes(const QByteArray &scrambled);

// The scrambled password that a password file holds. Its first line is read whole, up to the
// first CR, LF or end-of-file mark; false for an escaped line that holds no even run of
// hexadecimal digits.
bool ScrambledPasswordFromFile(const QByteArray &bytes, QByteArray *scrambled);

// The password file's DOS path.
QString PasswordFileName();
