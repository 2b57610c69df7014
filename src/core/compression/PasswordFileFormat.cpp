/*
 * Builds and reads the content of the password file, as bytes in memory; PasswordScramble decides
 * when a password is escaped and turns it back.
 */
#include "core/compression/PasswordFileFormat.h"

#include "core/compression/PasswordScramble.h"
#include "platform/dosfs/ProgramFolders.h"

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// Returns the line at from and moves from past its line end, CR LF counting as one, so that the
// next call reads the next line. An end-of-file mark is not stepped over.
QByteArray lineAt(const QByteArray &bytes, qsizetype *from)
{
    qsizetype end = *from;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n' && bytes[end] != '\x1a')
        ++end;
    const QByteArray line = bytes.mid(*from, end - *from);
    if (end < bytes.size() && bytes[end] == '\r')
        ++end;
    if (end < bytes.size() && bytes[end] == '\n')
        ++end;
    *from = end;
    return line;
}

} // namespace

QByteArray PasswordFileBytes(const QByteArray &scrambled)
{
    const TStoredPassword stored = StoredPasswordOf(scrambled);
    QByteArray bytes = stored.Text + kLineEnd;
    // The bytes 0D 41 give the line "0D41" and then the marker line.
    if (stored.Escaped)
        bytes += kEscapedPasswordMarker + kLineEnd;
    return bytes;
}

bool ScrambledPasswordFromFile(const QByteArray &bytes, QByteArray *scrambled)
{
    qsizetype from = 0;
    TStoredPassword stored;
    stored.Text = lineAt(bytes, &from);
    // The Windows version ended its file at the first line end; only this program's escaped
    // form has a second line, and then it is the marker.
    stored.Escaped = from < bytes.size() && bytes[from - 1] != '\x1a'
                     && lineAt(bytes, &from) == kEscapedPasswordMarker;
    // On false, the caller's scrambled bytes are left as they were.
    return ScrambledPasswordOf(stored, scrambled);
}

QString PasswordFileName()
{
    return DosFs::programFolder() + QStringLiteral("Koravine.PWL");
}
