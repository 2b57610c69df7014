#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// DOS attributes on the host: read-only is the owner's missing write permission; hidden,
// system and archive live in the extended attribute user.DOSATTRIB as Samba keeps them.
namespace DosFs {

enum DosAttribute : int {
    faReadOnly = 1,
    faHidden = 2,
    faSystem = 4,
    faVolumeId = 8,
    faDirectory = 16,
    faArchive = 32,
    faAnyFile = 63,
};

// The attributes of a file or folder (a link is read as its target); -1 on failure.
// Without user.DOSATTRIB a file reads as archive, a folder as folder only; a name that
// begins with "." always reads as hidden.
int fileGetAttr(const QString &dosPath);

// The attributes of what a DOS path names, from those a search found without reading
// user.DOSATTRIB (folder, read-only, the hidden of a name that begins with "."): hidden, system
// and archive are read now.
int completeAttributes(const QString &dosPath, int statusAttr);

// Sets read-only, hidden, system and archive of the file or folder named exactly.
// A symbolic link is left alone (true): its target is never changed through it.
// Fails when the file system keeps no extended attributes and the attributes asked for
// differ from what a file there reads as.
bool fileSetAttr(const QString &dosPath, int attr);

// The attribute value of a user.DOSATTRIB value: the text "0x21", alone (older Samba) or at
// the head of the binary record that newer Samba writes; nullopt when it holds none.
std::optional<int> parseDosAttribXattr(const QByteArray &value);
QByteArray formatDosAttribXattr(int attr);

} // namespace DosFs
