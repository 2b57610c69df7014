#pragma once

#include "platform/dosfs/HostFile.h"

namespace DosFs::Host {

// The DOS attributes of a host file from its status (for a link, the target's status) and its
// user.DOSATTRIB; the hidden bit also from the name at the end of the path.
int dosAttributes(const QString &hostPath, const FileStatus &status);

} // namespace DosFs::Host
