/*
 * Tries a name against the whole mask first; only when that fails is a mask ending in ".*" or "."
 * tried again with that ending cut off.
 */
#include "platform/dosfs/DosMask.h"

#include "platform/dosfs/DosNameFold.h"

namespace DosFs {

namespace {

bool sameLetter(QChar a, QChar b)
{
    return FoldDosChar(a) == FoldDosChar(b);
}

// Wildcard matching with backtracking to the last "*".
bool matchesWildcards(QStringView name, QStringView mask)
{
    qsizetype n = 0;
    qsizetype m = 0;
    qsizetype starMask = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask.at(m) == QLatin1Char('*')) {
            starMask = m++;
            starName = n;
        } else if (m < mask.size()
                   && (mask.at(m) == QLatin1Char('?') || sameLetter(mask.at(m), name.at(n)))) {
            ++m;
            ++n;
        } else if (starMask >= 0) {
            // The last "*" takes in one more character: for "*AB" and "AAB", B fails on the second
            // A, so "*" takes the first.
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // With the name used up, only "*" can still match nothing: "AB?" refuses "AB".
    while (m < mask.size() && mask.at(m) == QLatin1Char('*'))
        ++m;
    return m == mask.size();
}

} // namespace

bool matchesMask(const QString &name, const QString &mask)
{
    // Every listing of a run asks with these, once for each name.
    if (mask == QLatin1String("*.*") || mask == QLatin1String("*"))
        return true;
    if (matchesWildcards(name, mask))
        return true;
    if (mask.endsWith(QLatin1String(".*")))
        return matchesWildcards(name, QStringView(mask).chopped(2));
    // The "*" left of "*." would also take "A.TXT", so a name with a dot is refused first.
    if (mask.endsWith(QLatin1Char('.')) && !mask.endsWith(QLatin1String("..")))
        return !name.contains(QLatin1Char('.'))
               && matchesWildcards(name, QStringView(mask).chopped(1));
    return false;
}

} // namespace DosFs
