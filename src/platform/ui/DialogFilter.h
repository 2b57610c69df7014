#pragma once

#include <QString>

// Turns a Delphi-style filter, pairs of description and masks separated by "|"
// ("Koravine Batch Files (*.SNC)|*.SNC|All files (*.*)|*.*"), into a Qt filter
// ("Koravine Batch Files (*.SNC);;All files (*)"). Masks within a pair are separated by ";";
// "*.*" becomes "*", which also matches a name without a dot, as it did on DOS. Qt reads an
// entry's masks from its trailing parentheses: parentheses that list the pair's masks are
// rewritten in Qt's form, any other description gets the masks appended.
QString toQtFilter(const QString &delphiFilter);
