#pragma once

#include <QByteArray>
#include <QString>

// The password file "Koravine.PWL" in the program's folder: one line, the scrambled password
// and CR LF. A scrambled password holding a byte that a line cannot carry is stored escaped
// (docs/password-storage.md). No window here.

// The file's whole content for a scrambled password.
QByteArray PasswordFileBytes(const QByteArray &scrambled);

// The scrambled password that a password file holds. Its first line is read whole, up to the
// first CR, LF or end-of-file mark; false for an escaped line that holds no even run of
// hexadecimal digits.
bool ScrambledPasswordFromFile(const QByteArray &bytes, QByteArray *scrambled);

// The password file's DOS path.
QString PasswordFileName();

// Reads the password file into the password field, as start-up and the settings load do:
// a missing file leaves the password as it is; a file that cannot be read, or holds no
// password the field can take, is reported in the error log and on the Messages page and
// leaves the password as it is. "Save Password" is disabled afterwards in every case.
void LoadPasswordFile();

// Lists a failure of the last password file load on the Messages page once the report window
// exists; start-up calls it after creating its windows.
void ListPasswordFileFailure();
