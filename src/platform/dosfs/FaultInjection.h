#pragma once

#include <QString>

#include <functional>

// Hooks through which tests make the host fail where it cannot be made to fail for real
// (root reads every folder, whatever its permission bits).
namespace DosFs {

// Returns the errno with which reading the given host folder fails, 0 to read it.
using FolderReadFault = std::function<int(const QString &hostFolder)>;

void setFolderReadFault(FolderReadFault fault); // an empty function removes the hook
int folderReadFault(const QString &hostFolder);

} // namespace DosFs
