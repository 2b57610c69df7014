/*
 * Scrambles the archive password, reverses it, and chooses the form in which the result is stored.
 * On the way out, text becomes scrambled bytes under the key from the settings, and
 * StoredPasswordOf then escapes them if needed; on the way back ScrambledPasswordOf comes first
 * and UnscramblePasswordText second. Both ways need the same key, or the text can come back
 * changed.
 */
#include "core/compression/PasswordScramble.h"

#include "core/mainwindow/SettingsFileKeys.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/ProfileFile.h"
#include "platform/dosfs/TextCodec.h"

#include <cctype>

namespace {

quint16 keyPart(const ProfileFile &profile, const char *key, quint16 builtIn)
{
    const QString text =
        profile.readString(QStringLiteral("Password Options"), QString::fromLatin1(key), QString());
    bool ok = false;
    // Base 0 lets the prefix choose the base: "16" and "0x10" are equal, but "010" is 8. An empty
    // text or a value such as 65536 falls back to the built-in one.
    const uint value = text.trimmed().toUInt(&ok, 0);
    return ok && value <= 0xFFFF ? quint16(value) : builtIn;
}

QByteArray scramble(const QByteArray &input, const TScrambleKey &key, bool forward)
{
    QByteArray output(input.size(), Qt::Uninitialized);
    quint32 running = key.Seed;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const auto in = quint8(input[i]);
        const auto out = quint8(in ^ quint8(running >> 8));
        output[i] = char(out);
        // The running value is fed with the scrambled byte in both directions, so both see the
        // same sequence. With Seed 0x0100, A1 0x00C0 and A2 0, the byte 41 becomes 40 and running
        // grows to 0x0200, so a second 41 becomes 43. Feeding the plain byte in one direction
        // would break the way back.
        const quint8 scrambled = forward ? out : in;
        running = running + scrambled + key.A1 + key.A2;
    }
    return output;
}

bool needsEscape(const QByteArray &scrambled)
{
    for (char c : scrambled) {
        if (c == '\t' || c == '\n' || c == '\r' || c == '\x1a')
            return true;
    }
    return false;
}

} // namespace

TScrambleKey BuiltInScrambleKey()
{
    return {0x3A5C, 0x1F3D, 0x2B47};
}

TScrambleKey ScrambleKeyFromSettings()
{
    const TScrambleKey builtIn = BuiltInScrambleKey();
    const ProfileFile profile(DosFs::resolveForRead(SettingsFile()));
    return {keyPart(profile, "Seed", builtIn.Seed), keyPart(profile, "A1", builtIn.A1),
            keyPart(profile, "A2", builtIn.A2)};
}

QByteArray ScramblePassword(const QByteArray &password, const TScrambleKey &key)
{
    return scramble(password, key, true);
}

QByteArray UnscramblePassword(const QByteArray &scrambled, const TScrambleKey &key)
{
    return scramble(scrambled, key, false);
}

QByteArray ScramblePasswordText(const QString &password)
{
    return ScramblePassword(password.toUtf8(), ScrambleKeyFromSettings());
}

QString UnscramblePasswordText(const QByteArray &scrambled)
{
    // The Windows version's passwords are Windows-1252 text.
    return decodeText(UnscramblePassword(scrambled, ScrambleKeyFromSettings()));
}

TStoredPassword StoredPasswordOf(const QByteArray &scrambled)
{
    if (!needsEscape(scrambled))
        return {scrambled, false};
    return {scrambled.toHex().toUpper(), true};
}

bool ScrambledPasswordOf(const TStoredPassword &stored, QByteArray *scrambled)
{
    if (!stored.Escaped) {
        *scrambled = stored.Text;
        return true;
    }
    // fromHex skips characters that are no hexadecimal digits, so without these checks a damaged
    // text would give wrong bytes instead of a failure. An empty text passes and gives an empty
    // password.
    if (stored.Text.size() % 2 != 0)
        return false;
    for (char c : stored.Text) {
        // isxdigit is undefined for negative values, which a plain char above 127 can be, hence
        // the cast.
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    *scrambled = QByteArray::fromHex(stored.Text);
    return true;
}
