#pragma once

#include <QString>

class QWidget;

// The application's title, which the minimized program shows, and its help file.
namespace ApplicationObject {

void setMainWindow(QWidget *window);
QString title();
void setTitle(const QString &title);
QString helpFile();
void setHelpFile(const QString &helpFile);

} // namespace ApplicationObject
