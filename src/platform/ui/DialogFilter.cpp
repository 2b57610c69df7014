/*
 * Splits the filter at each bar, turns every pair of description and masks into one Qt entry and
 * joins the entries with two semicolons.
 */
#include "platform/ui/DialogFilter.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Masks separated by ";" (DOS) or blanks (Qt); "*.*" becomes "*".
QStringList masksOf(const QString &maskList)
{
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    QStringList masks;
    for (const QString &mask : maskList.split(separators, Qt::SkipEmptyParts))
        masks.append(mask == QLatin1String("*.*") ? QStringLiteral("*") : mask);
    return masks;
}

// Qt takes an entry's masks from its trailing parentheses, so they must show the masks.
QString qtEntry(const QString &description, const QString &maskList)
{
    const QStringList masks = masksOf(maskList);
    QString base = description.trimmed();
    if (masks.isEmpty())
        return base;
    const qsizetype open = base.lastIndexOf(QLatin1Char('('));
    // The parentheses are cut only if they list the same masks in the same order. With the mask
    // *.SNC, "Batch (*.SNC)" shrinks to "Batch" and gets its masks back below, while "Batch (old)"
    // becomes "Batch (old) (*.SNC)".
    if (base.endsWith(QLatin1Char(')')) && open >= 0
        && masksOf(base.mid(open + 1, base.size() - open - 2)) == masks)
        base = base.left(open).trimmed();
    const QString shownMasks = QLatin1Char('(') + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
    return base.isEmpty() ? shownMasks : base + QLatin1Char(' ') + shownMasks;
}

} // namespace

QString toQtFilter(const QString &delphiFilter)
{
    const QStringList parts = delphiFilter.split(QLatin1Char('|'));
    QStringList entries;
    // A last description without a mask part is left out: three parts give one entry, and an empty
    // filter gives none.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries.append(qtEntry(parts.at(i), parts.at(i + 1)));
    return entries.join(QLatin1String(";;"));
}
