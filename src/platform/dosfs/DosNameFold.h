#pragma once

#include <QString>

// The one rule by which names are the same without regard to case: ASCII letters fold, every
// other character stands for itself. DOS and the Windows version matched names this way, and
// every look-up, match, mask and collection must agree on it, or one place keeps a file that
// another deletes.
QChar FoldDosChar(QChar c);
QString FoldDosName(const QString &name);
bool SameDosName(const QString &left, const QString &right);
// Negative, zero or positive, as the folded names order.
int CompareDosNames(const QString &left, const QString &right);
