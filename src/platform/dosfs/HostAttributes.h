#pragma once

#include "platform/dosfs/HostFile.h"

#include <QByteArray>

#include <optional>

namespace DosFs::Host {

// The DOS attributes of a host file from its status (for a link, the target's status) and its
// user.DOSATTRIB; the hidden bit also from the name at the end of the path.
int dosAttributes(const QString &hostPath, const FileStatus &status);
// The part of them the status and the name give: folder, read-only, the hidden of a dot-name.
int statusAttributes(const QString &name, const FileStatus &status);
// Hidden, system and archive from a user.DOSATTRIB value (nullopt when there is none).
int keptAttributes(const std::optional<QByteArray> &value, bool isDir);

} // namespace DosFs::Host
