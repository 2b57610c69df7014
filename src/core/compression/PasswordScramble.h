#pragma once

#include <QByteArray>
#include <QString>

// The scrambler that keeps the archive password unreadable at a glance in the password file
// and in batch lists. It is no encryption: the key is only a setting.

struct TScrambleKey
{
    quint16 Seed = 0;
    quint16 A1 = 0;
    quint16 A2 = 0;
};

// The built-in key, which files written by earlier versions were scrambled with.
TScrambleKey BuiltInScrambleKey();
// The key as the settings file gives it ("Password Options": "Seed", "A1", "A2"); each value
// missing or unreadable is the built-in one. The settings are never written with it.
TScrambleKey ScrambleKeyFromSettings();

// One byte out for each byte in; Unscramble(Scramble(s)) == s for every s.
QByteArray ScramblePassword(const QByteArray &password, const TScrambleKey &key);
QByteArray UnscramblePassword(const QByteArray &scrambled, const TScrambleKey &key);

// The password as text: its UTF-8 bytes are scrambled (ASCII passwords are unchanged).
QByteArray ScramblePasswordText(const QString &password);
// Read as UTF-8, else as Windows-1252, the Windows version's passwords.
QString UnscramblePasswordText(const QByteArray &scrambled);

// A scrambled password is stored as it stands unless it holds a byte that ends a line or a
// field of the files that keep it (9, 10, 13, 26); such a password is stored as hexadecimal
// digits, with kEscapedPasswordMarker beside it (see docs/password-storage.md).
inline const QByteArray kEscapedPasswordMarker = QByteArrayLiteral("KV-HEX");

struct TStoredPassword
{
    QByteArray Text;
    bool Escaped = false;
};

TStoredPassword StoredPasswordOf(const QByteArray &scrambled);
// The scrambled bytes back; false when an escaped text is no even run of hexadecimal digits.
bool ScrambledPasswordOf(const TStoredPassword &stored, QByteArray *scrambled);
