#pragma once

#include <QString>
#include <QStringList>

class TFileListBox;

// A line that holds only a name, as a test puts one in a pane.
void AddNamedLine(TFileListBox *pane, const QString &name);
// The names a pane shows, top to bottom.
QStringList PaneNames(const TFileListBox *pane);
// The row of the one line of that name (the test fails unless the pane shows exactly one).
int PaneLine(const TFileListBox *pane, const QString &name);
// Picks the source and the target folder in the main window and lists both panes (the test
// fails when a folder cannot be picked or listed).
void ShowPanes(const QString &source = QStringLiteral("C:\\SRC"),
               const QString &target = QStringLiteral("D:\\DST"));
