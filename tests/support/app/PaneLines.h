#pragma once

#include <QString>
#include <QStringList>

class TFileListBox;

// A line that holds only a name, as a test puts one in a pane.
void AddNamedLine(TFileListBox *pane, const QString &name);
// The names a pane shows, top to bottom.
QStringList PaneNames(const TFileListBox *pane);
