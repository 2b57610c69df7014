#include "support/app/PaneLines.h"

#include "engine/FileListingEntries.h"

void AddNamedLine(TFileListBox *pane, const QString &name)
{
    AppendFileEntry(pane, std::make_unique<TFileData>(name, 0, 0, -1, QString(), QString(),
                                                      QString()));
}

QStringList PaneNames(const TFileListBox *pane)
{
    QStringList names;
    for (int row = 0; row < pane->count(); ++row)
        names.append(pane->lineName(row));
    return names;
}
