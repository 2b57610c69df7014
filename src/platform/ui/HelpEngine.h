#pragma once

#include <QList>
#include <QString>

#include <functional>

class HelpViewer;
class QWidget;

// Shows the program's help file, an HTML document, in the help viewer.
namespace HelpEngine {

struct Request
{
    QString helpFile;
    QString page; // "contents"

    bool operator==(const Request &other) const = default;
};

// Opens the help file at its contents page in the one help viewer, which stays open beside
// the program (not modal). The file is looked up by its exact name first, then by its name
// without regard to letter case in its folder. A file that cannot be read is reported through
// the dialog service: "Unable to open help file " and the path. Returns true when shown.
bool showContents(const QString &helpFileHostPath, QWidget *parent = nullptr);

// The help viewer, once showContents() has created it.
HelpViewer *viewer();

// The exact path when it exists, else the one entry of its folder whose name matches without
// regard to letter case, else the path unchanged.
QString resolveHelpFile(const QString &hostPath);

// While a hook is set, requests go to it instead of the viewer; its answer is returned. An
// empty hook restores the viewer. Tests record requests through it.
using Hook = std::function<bool(const Request &)>;
void setHook(Hook hook);
Hook hook();

} // namespace HelpEngine
