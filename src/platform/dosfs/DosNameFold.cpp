/*
 * Folds and orders names one UTF-16 unit at a time, independent of locale; equality is the
 * comparison giving zero, so the two cannot disagree.
 */
#include "platform/dosfs/DosNameFold.h"

QChar FoldDosChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') ? QChar(char16_t(u + ('a' - 'A'))) : c;
}

QString FoldDosName(const QString &name)
{
    QString folded = name;
    for (QChar &c : folded)
        c = FoldDosChar(c);
    return folded;
}

bool SameDosName(const QString &left, const QString &right)
{
    return CompareDosNames(left, right) == 0;
}

int CompareDosNames(const QString &left, const QString &right)
{
    const qsizetype common = qMin(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t l = FoldDosChar(left.at(i)).unicode();
        const char16_t r = FoldDosChar(right.at(i)).unicode();
        // Letters compare as lower case, so "_" (95) sorts before "B" (folded to 98).
        if (l != r)
            return l < r ? -1 : 1;
    }
    if (left.size() == right.size())
        return 0;
    // A name that begins the other comes first: "AB" before "abc".
    return left.size() < right.size() ? -1 : 1;
}
