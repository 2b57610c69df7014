#pragma once

#include "platform/dosfs/ProgramFolders.h"

#include <QString>

// "KV30.INI" in the program's folder, as a DOS path.
inline QString SettingsFile()
{
    return DosFs::programFolder() + QStringLiteral("KV30.INI");
}

// Section names of the settings file, spelled as the Windows version's files have them.
namespace SettingsSection {

inline const QString Misc = QStringLiteral("Misc Options");
inline const QString Compression = QStringLiteral("Compression Options");
inline const QString Application = QStringLiteral("Application Options");
inline const QString Report = QStringLiteral("Report Options");
inline const QString File = QStringLiteral("File Options");
inline const QString ExcludeFileList = QStringLiteral("Exclude File List");
inline const QString IncludeFilterList = QStringLiteral("Include Filter List");
inline const QString BatchFileList = QStringLiteral("Batch File List");
inline const QString RecentFolderList = QStringLiteral("Recent Folder List");

} // namespace SettingsSection
