#pragma once

#include <QString>

namespace DosFs {

// A DOS file mask, without regard to case: "*" any run, "?" one character. A mask ending
// in ".*" also matches a name without that dot ("*.*" matches every name, "A*.*" also "ABC");
// a mask ending in a single "." matches only names without a dot ("*." the names without an
// extension).
bool matchesMask(const QString &name, const QString &mask);

} // namespace DosFs
