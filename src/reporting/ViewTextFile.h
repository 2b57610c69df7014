#pragma once

#include <QString>

// Shows a text file in the desktop's text viewer, or starts it when its path names a program
// (".exe" or ".bat" anywhere in it, in any case). Nothing is said when neither can be done.
bool ViewTextFile(const QString &dosPath);
