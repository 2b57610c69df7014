/*
 * Holds one process-wide hook that can supply an error number for reading a host folder; with no
 * hook set, the answer is 0.
 */
#include "platform/dosfs/FaultInjection.h"

namespace DosFs {

namespace {
FolderReadFault &folderReadHook()
{
    static FolderReadFault hook;
    return hook;
}
} // namespace

void setFolderReadFault(FolderReadFault fault)
{
    folderReadHook() = std::move(fault);
}

int folderReadFault(const QString &hostFolder)
{
    const FolderReadFault &hook = folderReadHook();
    return hook ? hook(hostFolder) : 0;
}

} // namespace DosFs
